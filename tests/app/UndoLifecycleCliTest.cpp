/*
 * These tests check that undoing an asset's events from the command line puts the firm back
 * exactly as it was. The fixture builds firm 1 with a 2024 year, two places, an index table and
 * one press, and keeps the press's ID as a string for later commands. UndoYearCliTest runs a year
 * of operations that ends with a liquidation or a sale. It then deletes the newest event, or the
 * newest book-and-tax pair found by newestStep, again and again until none is left, and compares a
 * dump of the firm with the one taken just after the asset was added. The other tests check that a
 * write-off pair must be deleted together and that refused deletions change no rows.
 */
#include "CliRun.h"

#include "store/Database.h"
#include "support/FirmDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// This order scheme name is passed to every command that takes --order-scheme, so all documents go
// through the same scheme.
const QString kPlan = QStringLiteral("PODSTAWOWY");

// Firm 1 with the year 2024, two places, "Hala" (1) and "Magazyn" (2), an index table raising
// the group 8 by a quarter, and a press of 12 000 added in the hall on 15 January 2024,
// written off from February at 10% book and 20% tax.
class UndoLifecycleCliTest : public ::testing::Test
{
protected:
    // Commands that set up the installation, the firm and the user go through tool.ok without a
    // firm or year; the later ones go through ok, which adds --firm 1 --year 2024.
    UndoLifecycleCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Magazyn", "--analytic", "2"});
        ok({"revaluation-table", "add", "GUS2024"});
        ok({"revaluation-table", "period-add", "GUS2024", "--from", "01-01-2000", "--to",
            "31-12-2024"});
        // The coefficient is written with a decimal comma, "1,25", and applies to KRST group 80.
        ok({"revaluation-table", "coefficient-add", "GUS2024", "--date", "01-01-2020", "--krst",
            "80", "--coefficient", "1,25"});
        // The asset's fields are passed as JSON on standard input; --json makes the command print
        // the new record so its ID can be read.
        const ToolResult added =
            ok({"--json", "asset", "add"},
               R"({"OKRESLENIE": "Prasa", "NUMER_EWID": "ST/1", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 10, "WSPOLCZYNNIK": 1,
                "DATA_NABYCIA": "2024-01-15", "DATA_PRZYJ": "2024-01-15",
                "POCZ_AMORTYZACJI": "2024-02-01", "POCZ_AMORT_R": "2024-02-01",
                "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1,
                "POD_WARTOSC_POCZ": 12000, "POD_POCZ_AMORT": "2024-02-01",
                "POD_POCZ_AMORT_R": "2024-02-01"})");
        press =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
    }
    // The exit code is not checked here, for commands that are expected to be refused.
    ToolResult cli(const QStringList& args) const
    {
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args);
    }
    // A failed command is recorded as a non-fatal failure together with its arguments and stderr,
    // and the result is still returned to the caller.
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r =
            RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    // Each call writes off one more month, which adds a book event (4) and a tax event (5) for the
    // press; the year test counts eight such pairs after eight calls.
    void writeOff() { ok({"writeoff", "--all", "--order-scheme", kPlan}); }
    void accept()
    {
        ok({"asset", "accept", press, "--date", "15-01-2024", "--order-scheme", kPlan, "--yes"});
    }
    // The press's events, oldest first: (ID, TYP, DATA1).
    QList<QJsonObject> events() const
    {
        QList<QJsonObject> list;
        // The events are sorted by ID so that the oldest comes first whatever order the command
        // prints them in.
        const ToolResult r = ok({"--json", "event", "list", press});
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            list << v.toObject();
        std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a["ID"].toInteger() < b["ID"].toInteger();
        });
        return list;
    }
    // The dump of firm 1's rows is compared line by line with DumpDifference.
    QStringList dump() const { return DumpFirm(*tool.firm(1)); }

    AdminTool tool;
    QString press;
};

// A tax write-off (5) goes with the book write-off (4) of its month written just before it, a
// tax plan (3) with the book plan (2) just before it: such a pair is named together.
QStringList newestStep(const QList<QJsonObject>& events)
{
    // The caller must pass a non-empty list; the undo loop only calls this while events are left.
    const QJsonObject& last = events.last();
    const QString id = QString::number(last["ID"].toInteger());
    if (events.size() < 2)
        return {id};
    const QJsonObject& before = events.at(events.size() - 2);
    const int type = last["TYP"].toInt(), prior = before["TYP"].toInt();
    // Months are compared by the first seven characters of DATA1, so "2024-03-01" and "2024-03-31"
    // both give "2024-03".
    const bool pair = (type == 5 && prior == 4 &&
                       last["DATA1"].toString().left(7) == before["DATA1"].toString().left(7)) ||
                      (type == 3 && prior == 2);
    // A pair is returned book first and tax second, the order the delete command is given them.
    return pair ? QStringList{QString::number(before["ID"].toInteger()), id} : QStringList{id};
}

// A year of the press's operations ended by `disposal`, then every event undone newest first
// through the command line: the firm must be row by row as right after the asset was added.
class UndoYearCliTest : public UndoLifecycleCliTest,
                        public ::testing::WithParamInterface<std::pair<const char*, QStringList>>
{
};

TEST_P(UndoYearCliTest, UndoneNewestFirstLeavesTheFirmAsAfterTheAssetWasAdded)
{
    // The snapshot is taken before the acceptance, so every later event must be undone to match
    // it.
    const QStringList afterAdding = dump();
    accept();
    ok({"plan", "determine", press});
    writeOff();
    writeOff();
    ok({"plan", "correct", press, "--kind", "B", "--set", "4=150"});
    writeOff();
    ok({"asset", "write-down", press, "--date", "10-05-2024", "--book", "1000", "--tax", "1000"});
    writeOff();
    ok({"asset", "reverse-write-down", press, "--date", "10-06-2024", "--book", "500", "--tax",
        "500"});
    writeOff();
    ok({"asset", "change-value", press, "--date", "10-07-2024", "--book", "600", "--tax", "600",
        "--order-scheme", kPlan});
    writeOff();
    ok({"asset", "revalue", press, "--date", "10-08-2024", "--table", "GUS2024",
        "--tax-revaluation", "--order-scheme", kPlan});
    ok({"asset", "move", press, "--place", "2", "--date", "15-08-2024", "--order-scheme", kPlan});
    writeOff();
    writeOff();
    // The first word of the parameter is the subcommand; the rest, such as the invoice of a sale,
    // follows the common options.
    const QStringList& disposal = GetParam().second;
    ok(QStringList{"asset", disposal.first(), press, "--date", "30-09-2024", "--order-scheme",
                   kPlan} +
       disposal.mid(1));
    // Accepted, both plans, a correction, eight months of pairs and six operations.
    ASSERT_EQ(events().size(), 1 + 2 + 1 + 16 + 6);

    // The events are read again after each delete; ASSERT stops at the first refusal, since the
    // same step would otherwise be tried forever.
    for (QList<QJsonObject> left = events(); !left.isEmpty(); left = events()) {
        const QStringList step = newestStep(left);
        const ToolResult r = cli(QStringList{"event", "delete"} + step + QStringList{"--yes"});
        ASSERT_EQ(r.exitCode, 0) << step.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
    // An empty difference means every row is as it was after adding.
    EXPECT_EQ(DumpDifference(afterAdding, dump()).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Undo, UndoYearCliTest,
                         ::testing::Values(std::pair<const char*, QStringList>{"Liquidation",
                                                                               {"liquidate"}},
                                           std::pair<const char*, QStringList>{
                                               "Sale", {"sell", "--invoice", "FV 17/2024"}}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(UndoLifecycleCliTest, AWriteOffPairGoesOnlyWhenBothAreNamed)
{
    accept();
    ok({"plan", "determine", press});
    writeOff();
    const QList<QJsonObject> list = events();
    // The five events are the acceptance, the book and tax plans, and the book (index 3) and tax
    // (index 4) write-offs of one month.
    ASSERT_EQ(list.size(), 5);
    const QString book = QString::number(list[3]["ID"].toInteger());
    const QString tax = QString::number(list[4]["ID"].toInteger());
    const ToolResult alone = cli({"event", "delete", tax, "--yes"});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.contains(
        QStringLiteral("Należy usunąć również umorzenie księgowe dla tego miesiąca.")))
        << alone.err.toStdString();
    // Without --yes even the full pair is refused and nothing is deleted.
    EXPECT_EQ(cli({"event", "delete", book, tax}).exitCode, 1);
    EXPECT_EQ(events().size(), 5);
    ok({"event", "delete", book, tax, "--yes"});
    // The pair goes as one step and leaves the acceptance and the two plans.
    EXPECT_EQ(events().size(), 3);
}

struct Refusal
{
    const char* name;
    bool closeJanuary;
    int event; // index among the press's events, oldest first
    const char* text;
};

class UndoRefusalCliTest : public UndoLifecycleCliTest,
                           public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(UndoRefusalCliTest, IsToldAndChangesNothing)
{
    // The acceptance (index 0) and the move (index 1) are the press's only events, so NotTheNewest
    // tries to delete the acceptance while the later move stays, and ClosedMonth tries to delete
    // the newest event after January is closed.
    accept();
    ok({"asset", "move", press, "--place", "2", "--date", "20-01-2024"});
    if (GetParam().closeJanuary)
        ok({"month", "close", "--yes"});
    // The snapshot is taken after the setup, so any row the refused delete touched would show up
    // in the difference.
    const QStringList before = dump();
    const QString id = QString::number(events().at(GetParam().event)["ID"].toInteger());
    const ToolResult r = cli({"event", "delete", id, "--yes"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().text))) << r.err.toStdString();
    EXPECT_EQ(DumpDifference(before, dump()).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Undo, UndoRefusalCliTest,
    ::testing::Values(Refusal{"NotTheNewest", false, 0,
                              "Data wydarzenia poprzedza daty kolejnych wydarzeń.\n"
                              "Data ostatniego wydarzenia: 20-01-2024"},
                      Refusal{"ClosedMonth", true, 1, "Wydarzenie z zamkniętego miesiąca."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
