/*
 * Runs asset write-down and its reversal through the command-line tool against one lathe, then
 * checks what lands in the firm's tables. The constructor builds the installation step by step.
 * Each test then calls cli or ok, which prefix firm 1 and year 2024, and reads results back with
 * stored (a column of the asset table) and with eventType and eventId (the event that a --json
 * command reports). The fixture holds a single asset, so stored reads the lathe's row.
 */
#include "CliRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A lathe of 10 000,00 depreciated from 1 January 2024, book 14 %, tax 20 %, January to
// March written off.
class WriteDownCliTest : public ::testing::Test
{
protected:
    WriteDownCliTest()
    {
        // Installation-level commands go through tool.ok without firm or year options; from the
        // year on, the fixture's ok adds --firm 1 --year 2024.
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        const ToolResult added =
            ok({"--json", "asset", "add"},
               QByteArray(R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "T1", "KRST": "809",
                "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14,
                "DATA_NABYCIA": "2023-12-10", "DATA_PRZYJ": "2023-12-10",
                "POCZ_AMORTYZACJI": "2024-01-01", "POCZ_AMORT_R": "2024-01-01",
                "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WARTOSC_POCZ": 10000,
                "POD_POCZ_AMORT": "2024-01-01", "POD_POCZ_AMORT_R": "2024-01-01"})"));
        // The ID comes from the --json output of the add; every later command names the lathe by
        // this string.
        lathe =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"asset", "accept", lathe, "--date", "01-01-2024"});
        ok({"plan", "determine", lathe});
        // The loop variable only counts runs: each writeoff --all is expected to write the next
        // month, so three runs cover January to March.
        for (int month = 1; month <= 3; ++month)
            ok({"writeoff", "--all"});
    }

    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
    }
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = cli(args, input);
        // EXPECT rather than ASSERT: a failed command is reported with its arguments and stderr,
        // yet its result is still returned and the test goes on.
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    double stored(const char* column) const
    {
        return tool.firm(1)
            ->rows(QStringLiteral("SELECT %1 FROM F00004ST").arg(QLatin1String(column)))
            .value(0)
            .num(QLatin1String(column));
    }
    qint64 eventType(qint64 id) const
    {
        return tool.firm(1)
            ->rows(QStringLiteral("SELECT TYP FROM F00007ST WHERE ID = :e"),
                   {{QStringLiteral("e"), id}})
            .value(0)
            .integer(QStringLiteral("TYP"));
    }
    qint64 eventId(const ToolResult& r) const
    {
        return QJsonDocument::fromJson(r.out.toUtf8()).object()["ID"].toInteger();
    }

    AdminTool tool;
    QString lathe;
};

// Without amounts the write-down takes everything left and the reversal gives back the last
// write-down; a second reversal then has nothing to give back.
TEST_F(WriteDownCliTest, DefaultAmountsTakeWhatIsLeftAndGiveItBack)
{
    const ToolResult down = ok({"--json", "asset", "write-down", lathe, "--date", "15-04-2024"});
    EXPECT_EQ(eventType(eventId(down)), 14) << down.out.toStdString();
    // Accumulated depreciation plus the write-down must make up the full 10 000,00, whatever the
    // three months accumulated; at 116,67 a month, for instance, the write-down would be 10 000 −
    // 350,01 = 9 649,99.
    EXPECT_NEAR(stored("ZAKTUAL_UMORZ") + stored("ODPISY_AKT"), 10000.0, 0.001);
    EXPECT_NEAR(stored("POD_ZAKTUAL_UMORZ") + stored("POD_ODPISY_AKT"), 10000.0, 0.001);

    const ToolResult back =
        ok({"--json", "asset", "reverse-write-down", lathe, "--date", "15-04-2024"});
    EXPECT_EQ(eventType(eventId(back)), 15) << back.out.toStdString();
    EXPECT_EQ(stored("ODPISY_AKT"), 0.0);
    EXPECT_EQ(stored("POD_ODPISY_AKT"), 0.0);

    // This uses cli, not ok, because the call is expected to fail: with nothing written down the
    // default amount is zero, and the command is refused with exit code 1.
    const ToolResult again = cli({"asset", "reverse-write-down", lathe, "--date", "15-04-2024"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Kwota odpisu nie może być zerowa.")))
        << again.err.toStdString();
}

TEST_F(WriteDownCliTest, TypedAmountsAreKeptAndCheckedAgainstTheLimit)
{
    ok({"asset", "write-down", lathe, "--date", "15-04-2024", "--book", "1000", "--tax", "500"});
    EXPECT_EQ(stored("ODPISY_AKT"), 1000.0);
    EXPECT_EQ(stored("POD_ODPISY_AKT"), 500.0);
    // The book amount asked back is 0,01 more than the 1 000,00 written down; the command is
    // refused, the error names 1 000,00, and the stored write-down stays untouched.
    const ToolResult r = cli({"asset", "reverse-write-down", lathe, "--date", "16-04-2024",
                              "--book", "1000.01", "--tax", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Różnica wynosi 1 000,00 PLN")))
        << r.err.toStdString();
    EXPECT_EQ(stored("ODPISY_AKT"), 1000.0);
}

} // namespace
