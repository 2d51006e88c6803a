#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// vornst-cli on the demo installation: firm 1 with four assets of this year, entered and not
// accepted: 1 "Budynek biurowy" (KŚT 105, bought 10 January), 2 "Kserokopiarka" (803,
// 20 January), 3 "Centrala telefoniczna" (62, 25 January), 4 "Regały magazynowe" (809,
// 9 February); groups BIURO 1 (assets 2, 3), MAGAZYN 2 (asset 4), NIERUCHOMOŚCI 3 (asset 1).
class BrowserCliTest : public ::testing::Test
{
protected:
    BrowserCliTest() { tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")}); }

    ToolResult cli(const QStringList& args) const { return RunCli(tool, args); }

    // The IDs `asset list --json` gives with the options, in its order.
    QList<qint64> listed(const QStringList& options) const
    {
        const ToolResult r = cli(QStringList{"asset", "list", "--json"} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QList<qint64> ids;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            ids << v.toObject()["ID"].toInteger();
        return ids;
    }

    int count(const QString& sql) const { return tool.firm(1)->scalar(sql).toInt(); }

    static QString year() { return QString::number(QDate::currentDate().year()); }

    AdminTool tool;
};

// Symbols and dates full of SQL and LIKE syntax select exactly the assets whose values are
// those characters, and change nothing in the firm.
TEST_F(BrowserCliTest, HostileFilterTextIsOnlyAValue)
{
    auto firm = tool.firm(1);
    firm->exec("UPDATE F00004ST SET KRST = '8_3' WHERE ID = 3");
    // KRST holds four characters on every engine.
    firm->exec("UPDATE F00004ST SET KRST = '1'';' WHERE ID = 1");
    struct
    {
        QStringList options;
        QList<qint64> expected;
    } cases[] = {
        {{"--symbol", "80", "--subgroups"}, {2, 4}},
        {{"--symbol", "8_", "--subgroups"}, {3}},
        {{"--symbol", "8%", "--subgroups"}, {}},
        {{"--symbol", "1'; --"}, {}},
        {{"--symbol", "1';"}, {1}},
        {{"--symbol", "1'", "--subgroups"}, {1}},
        {{"--symbol", "x' OR '1'='1"}, {}},
        {{"--symbol", "'); DELETE FROM F00004ST; --", "--subgroups"}, {}},
        {{"--from", "20-01-" + year(), "--to", "25-01-" + year()}, {3, 2}},
        {{"--group", "1"}, {3, 2}},
        {{"--kind", "1", "--subtree"}, {1, 3, 2, 4}},
        {{"--kind", "1"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.options), c.expected) << c.options.join(' ').toStdString();
    for (const QString& bad :
         {QStringLiteral("01-01-2026'; --"), QStringLiteral("31-02-2026"), QStringLiteral("%_;")}) {
        const ToolResult r = cli({"asset", "list", "--from", bad});
        EXPECT_EQ(r.exitCode, 2) << bad.toStdString();
        EXPECT_TRUE(r.err.contains("--from: Błędna data.")) << r.err.toStdString();
    }
    // Which of the two dates is wrong.
    const ToolResult badEnd =
        cli({"asset", "list", "--from", "01-01-" + year(), "--to", "2026-02-01"});
    EXPECT_EQ(badEnd.exitCode, 2);
    EXPECT_TRUE(badEnd.err.contains("--to: Błędna data.")) << badEnd.err.toStdString();
    const ToolResult reversed =
        cli({"asset", "list", "--from", "02-02-" + year(), "--to", "01-02-" + year()});
    EXPECT_EQ(reversed.exitCode, 1);
    EXPECT_TRUE(reversed.err.contains("Błędny przedział dat.")) << reversed.err.toStdString();
    const ToolResult unsortable = cli({"asset", "list", "--sort", "STAN"});
    EXPECT_EQ(unsortable.exitCode, 1);
    EXPECT_TRUE(unsortable.err.contains("Sortowanie według tej kolumny jest niemożliwe."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST"), 4);
}

// Deleting needs --yes; an accepted asset is listed as refused and the others go with their
// memberships.
TEST_F(BrowserCliTest, DeleteRefusesAcceptedAssets)
{
    tool.firm(1)->exec("INSERT INTO F00007ST (ID, ID_SRODKA, TYP) VALUES (1, 3, 1)");
    ToolResult r = cli({"asset", "delete", "2", "3"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST"), 4);
    r = cli({"asset", "delete", "2", "3", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "2\n");
    EXPECT_TRUE(r.err.contains("Centrala telefoniczna - kartoteka wydarzeń dla tego środka nie "
                               "jest pusta"))
        << r.err.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST WHERE ID = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00005ST WHERE ID_S = 2"), 0);
    r = cli({"asset", "delete", "3", "--yes"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Kartoteka wydarzeń dla tego środka nie jest pusta."));
}

// Attaching refuses an asset already in the group's line, one line per asset; detaching
// from every group leaves the asset in none.
TEST_F(BrowserCliTest, GroupAttachAndDetach)
{
    tool.firm(1)->exec("INSERT INTO F00002ST (ID, ID_PARENT, NAZWA) VALUES (9, 1, 'Pokój 1')");
    ToolResult r = cli({"group", "attach", "9", "2", "4"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "4\n");
    EXPECT_TRUE(r.err.contains("Kserokopiarka wielofunkcyjna- środek istnieje w grupie "
                               "podrzędnej lub nadrzędnej"))
        << r.err.toStdString();
    r = cli({"group", "attach", "0", "1"});
    EXPECT_EQ(r.exitCode, 1);
    r = cli({"group", "detach", "9", "4", "--all-groups"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00005ST WHERE ID_S = 4"), 0);
    // An identifier of no asset is named, whether alone or among others; nothing is attached.
    for (const QStringList& ids : {QStringList{"99999"}, QStringList{"4", "99999"}}) {
        r = cli(QStringList{"group", "attach", "9"} + ids);
        EXPECT_EQ(r.exitCode, 1) << ids.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("99999")) << r.err.toStdString();
        EXPECT_EQ(cli(QStringList{"group", "detach", "9"} + ids).exitCode, 1);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00005ST WHERE ID_S = 4"), 0);
    EXPECT_EQ(cli({"group", "attach", "9"}).exitCode, 2);
}

// Text output shows amounts as the windows do, grouped by spaces with a decimal comma; JSON
// keeps plain numbers. The office building is set to 1 200 000,00 with 37 500,50 written off.
TEST_F(BrowserCliTest, TextOutputShowsAmountsInPolishForm)
{
    tool.firm(1)->exec("UPDATE F00004ST SET WART_ZAKT = 1200000, ZAKTUAL_UMORZ = 37500.5 "
                       "WHERE ID = 1");
    const ToolResult list = cli({"asset", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const ToolResult show = cli({"asset", "show", "1"});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    struct
    {
        const char* what;
        QString output;
        QString expected;
    } cases[] = {
        {"list", list.out, "\t1 200 000,00\t37 500,50"},
        {"show value", show.out, "WART_ZAKT: 1 200 000,00\n"},
        {"show depreciation", show.out, "ZAKTUAL_UMORZ: 37 500,50\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.output.contains(c.expected)) << c.what << ":\n" << c.output.toStdString();
        EXPECT_FALSE(c.output.contains("1200000")) << c.what;
    }
    const QJsonArray json =
        QJsonDocument::fromJson(cli({"asset", "list", "--json"}).out.toUtf8()).array();
    for (const QJsonValue& v : json) {
        if (v.toObject()["ID"].toInteger() == 1) {
            EXPECT_EQ(v.toObject()["WART_ZAKT"].toDouble(), 1200000.0);
        }
    }
}

} // namespace
