#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A firm of one fiscal year, 2024, with a lathe depreciated from 1 January and written off
// for January to March from the command line.
class MonthCliTest : public ::testing::Test
{
protected:
    MonthCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
    }

    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
    }
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = cli(args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    QString addAsset(const QString& name, const QString& bought, const QString& from) const
    {
        const ToolResult added = ok(
            {"--json", "asset", "add"},
            QStringLiteral(R"({"OKRESLENIE": "%1", "NUMER_EWID": "%1", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14, "DATA_NABYCIA": "%2",
                "DATA_PRZYJ": "%2", "POCZ_AMORTYZACJI": "%3", "POCZ_AMORT_R": "%3",
                "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WARTOSC_POCZ": 10000,
                "POD_POCZ_AMORT": "%3", "POD_POCZ_AMORT_R": "%3"})")
                .arg(name, bought, from)
                .toUtf8());
        return QString::number(
            QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
    }
    // The Z column of `month list --json`, one letter a month.
    QString closedFlags() const
    {
        QString flags;
        const QJsonArray months =
            QJsonDocument::fromJson(ok({"--json", "month", "list"}).out.toUtf8()).array();
        for (const QJsonValue& m : months)
            flags += m.toObject()["Z"].toString();
        return flags;
    }

    AdminTool tool;
};

TEST_F(MonthCliTest, ClosesJanuaryToMarchRefusesFebruaryAndReopensMarch)
{
    ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
    ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
    const QString lathe = addAsset("Tokarka", "2023-12-10", "2024-01-01");
    ok({"asset", "accept", lathe, "--date", "01-01-2024"});
    ok({"plan", "determine", lathe});
    EXPECT_EQ(closedFlags(), "NNNNNNNNNNNN");

    // January cannot be closed before its write-off.
    const ToolResult early = cli({"month", "close", "--yes"});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_TRUE(early.err.contains(QStringLiteral("Nie wszystkie operacje zaplanowane")))
        << early.err.toStdString();

    for (int month = 1; month <= 3; ++month)
        ok({"writeoff", "--all"});
    // A drill bought in February, entered but not yet accepted.
    const QString drill = addAsset("Wiertarka", "2024-02-10", "2024-04-01");
    // Without --yes the question is answered No and nothing is closed.
    EXPECT_EQ(cli({"month", "close"}).exitCode, 1);
    EXPECT_EQ(closedFlags(), "NNNNNNNNNNNN");

    ok({"month", "close", "--yes"});
    ok({"month", "close", "--yes", "--date", "29-02-2024"});
    // A date must be the last day of the first month still open.
    const ToolResult skipped = cli({"month", "close", "--yes", "--date", "30-04-2024"});
    EXPECT_EQ(skipped.exitCode, 1);
    EXPECT_TRUE(skipped.err.contains(QStringLiteral("Nie jest to pierwszy niezamknięty miesiąc.")))
        << skipped.err.toStdString();
    const ToolResult march = ok({"month", "close", "--yes", "--date", "31-03-2024"});
    EXPECT_TRUE(march.err.contains(QStringLiteral("Wybrany miesiąc został zamknięty.")));
    EXPECT_EQ(closedFlags(), "TTTNNNNNNNNN");

    // Nothing may now be dated in February.
    const ToolResult accept = cli({"asset", "accept", drill, "--date", "15-02-2024"});
    EXPECT_EQ(accept.exitCode, 1);
    EXPECT_TRUE(accept.err.contains(QStringLiteral("Data z zamkniętego miesiąca.")))
        << accept.err.toStdString();

    EXPECT_EQ(cli({"month", "reopen"}).exitCode, 1); // not without --yes
    const ToolResult reopened = ok({"month", "reopen", "--yes"});
    EXPECT_TRUE(
        reopened.err.contains(QStringLiteral("Miesiąc \"Marzec\" dla 2024 roku został otworzony.")))
        << reopened.err.toStdString();
    EXPECT_EQ(closedFlags(), "TTNNNNNNNNNN");
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

} // namespace
