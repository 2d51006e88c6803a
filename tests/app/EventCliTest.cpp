/*
 * Tests event list on the demo installation. The fixture backdates three assets and accepts them,
 * which creates three acceptance events. The tests list those events filtered by asset, date range
 * and type, and check that bad filters are refused. assets runs the JSON listing and reduces it to
 * the asset IDs in printed order, so each case compares a single ordered list. Every date is built
 * from rok, the current calendar year, which the demo uses as its year.
 */
#include "CliRun.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The demo installation with assets 2 and 3 accepted on 1 February and 4 on 10 June of the
// demo's year: three acceptance events, IDs in that order.
class EventCliTest : public ::testing::Test
{
protected:
    // rok is declared before tool, so it is already set when the constructor body builds dates
    // from it.
    EventCliTest() : rok(QDate::currentDate().year())
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        auto firm = tool.firm(1);
        // The acquisition, acceptance and depreciation start dates are written straight into the
        // database, matching the days of the accept calls below: 1 February for assets 2 and 3, 10
        // June for asset 4.
        for (const auto& [id, inUse] :
             {std::pair{2, QDate(rok, 2, 1)}, {3, QDate(rok, 2, 1)}, {4, QDate(rok, 6, 10)}})
            firm->exec(QStringLiteral("UPDATE F00004ST SET DATA_NABYCIA = :d, DATA_PRZYJ = :d, "
                                      "POCZ_AMORTYZACJI = :d, POD_POCZ_AMORT = :d WHERE ID = :id"),
                       {{QStringLiteral("d"), inUse}, {QStringLiteral("id"), id}});
        // Asset 3 is accepted before asset 2, so the listing in the order written (3, 2, 4)
        // differs from ordering by asset ID.
        accept(QStringLiteral("3"), date(2, 1));
        accept(QStringLiteral("2"), date(2, 1));
        accept(QStringLiteral("4"), date(6, 10));
    }

    void accept(const QString& id, const QString& day) const
    {
        const ToolResult r = cli(
            {QStringLiteral("asset"), QStringLiteral("accept"), id, QStringLiteral("--date"), day});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    ToolResult cli(const QStringList& args) const { return RunCli(tool, args); }

    QString date(int month, int day) const
    {
        // Dates are passed to the tool as dd-MM-yyyy; month 2, day 1 becomes 01-02- followed by
        // rok.
        return QDate(rok, month, day).toString(QStringLiteral("dd-MM-yyyy"));
    }

    // The assets of the events listed, in the order listed.
    QList<int> assets(const QStringList& args) const
    {
        const ToolResult r = cli(
            QStringList{QStringLiteral("--json"), QStringLiteral("event"), QStringLiteral("list")} +
            args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QList<int> out;
        // Output that is not a JSON array yields an empty list, and the comparison then fails.
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            out << v.toObject().value(QStringLiteral("ID_SRODKA")).toInt();
        return out;
    }

    int rok;
    AdminTool tool;
};

TEST_F(EventCliTest, ListsTheFirmsEventsOrOneAssetsWithinDatesAndType)
{
    struct Case
    {
        const char* name;
        QStringList args;
        QList<int> expected;
    };
    // From 2 February on, both February acceptances drop out and only asset 4 remains. Asset 4,
    // accepted on 10 June, falls outside 1 January to 31 May. Type 1 keeps all three acceptances,
    // type 0 means any type, and type 2 matches none.
    const QList<Case> cases{
        {"the firm's, in the order written", {}, {3, 2, 4}},
        {"one asset", {"2"}, {2}},
        {"both days inclusive", {"--from", date(2, 1), "--to", date(6, 10)}, {3, 2, 4}},
        {"from the day after", {"--from", date(2, 2), "--to", date(12, 31)}, {4}},
        {"asset and dates", {"4", "--from", date(1, 1), "--to", date(5, 31)}, {}},
        {"acceptances", {"--type", "1"}, {3, 2, 4}},
        {"any type", {"--type", "0"}, {3, 2, 4}},
        {"plans: none", {"--type", "2"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assets(c.args), c.expected) << c.name;

    const ToolResult json = cli({QStringLiteral("--json"), QStringLiteral("event"),
                                 QStringLiteral("list"), QStringLiteral("2")});
    const QJsonObject e = QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject();
    EXPECT_EQ(e.value(QStringLiteral("OKRESLENIE")).toString(),
              QStringLiteral("Kserokopiarka wielofunkcyjna"));
    EXPECT_EQ(e.value(QStringLiteral("TYP_WYDARZENIA")).toString(),
              QStringLiteral("Przyjęcie środka trwałego do programu"));
    EXPECT_EQ(e.value(QStringLiteral("DATA1")).toString(), QDate(rok, 2, 1).toString(Qt::ISODate));
    // For these acceptance events PK comes out as JSON null.
    EXPECT_TRUE(e.value(QStringLiteral("PK")).isNull());

    const ToolResult text = cli({QStringLiteral("event"), QStringLiteral("list")});
    // In the text form the columns are tab-separated, so the empty field between the event type
    // and the asset's name shows as two tabs.
    EXPECT_TRUE(text.out.contains(QStringLiteral("\tPrzyjęcie środka trwałego do programu\t\t"
                                                 "Kserokopiarka wielofunkcyjna\t")))
        << text.out.toStdString();
}

TEST_F(EventCliTest, RefusesTheFilterTheWindowWouldRefuse)
{
    struct Case
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // --from and --to must be given together and in order. A date that cannot exist, such as
    // 31-02-2020, and type 16 are argument errors with exit code 2. An unknown asset gives exit
    // code 1.
    const QList<Case> cases{
        {"from without to", {"--from", date(2, 1)}, 2, "Błędna data."},
        {"to without from", {"--to", date(2, 1)}, 2, "Błędna data."},
        {"inverted dates",
         {"--from", date(3, 1), "--to", date(2, 1)},
         2,
         "Niepoprawny przedział dat wydarzeń."},
        {"not a date", {"--from", "31-02-2020", "--to", date(2, 1)}, 2, "niepoprawna data"},
        {"no such type", {"--type", "16"}, 2, "--type"},
        {"no such asset", {"999"}, 1, "o identyfikatorze 999"},
    };
    for (const Case& c : cases) {
        const ToolResult r =
            cli(QStringList{QStringLiteral("event"), QStringLiteral("list")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << r.err.toStdString();
    }
}

} // namespace
