/*
 * Drives the command-line tool through disposing of an asset: the fixture builds a firm, a user
 * with all rights, fiscal year 2024 and a depreciated lathe, and each test then liquidates or
 * sells it and checks the output, the exit code and what was stored. Every firm-scoped call goes
 * through cli, which prefixes firm 1 and year 2024. ok adds the expectation of exit code 0 but
 * still returns the result, so a test can read the output. stored reads one column from the first
 * row of F00004ST, which here holds only the lathe.
 */
#include "CliRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A lathe of 10 000,00 depreciated from 1 January 2024, book 14 %, tax 20 %, January to
// March written off; liquidation documents numbered "$$$$/@@/%%/LT/####" by month.
class DisposalCliTest : public ::testing::Test
{
protected:
    DisposalCliTest()
    {
        // These four calls go through AdminTool's own ok, without the firm and year arguments that
        // cli adds.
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
        // The new asset's ID is read from the JSON object that --json asset add prints. It is kept
        // as text because every later command takes it as an argument.
        lathe =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"asset", "accept", lathe, "--date", "01-01-2024"});
        ok({"plan", "determine", lathe});
        // Each call writes off one month, so three calls cover January to March and leave the end
        // of April as the next planned write-off.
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
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    QString stored(const char* column) const
    {
        return tool.firm(1)
            ->rows(QStringLiteral("SELECT %1 FROM F00004ST").arg(QLatin1String(column)))
            .value(0)
            .str(QLatin1String(column));
    }

    AdminTool tool;
    QString lathe;
};

TEST_F(DisposalCliTest, LiquidationGivesTheFirstNumberAndEndsTheAssetsOperations)
{
    // 15 April falls before the April write-off, so the liquidation is accepted. The mask fills
    // year, month and day, giving 2024/04/15/LT/0001 as the first number of the month.
    const ToolResult r = ok({"--json", "asset", "liquidate", lathe, "--date", "15-04-2024"});
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(QString::number(o["ID"].toInteger()), lathe) << r.out.toStdString();
    EXPECT_EQ(o["NUMERDOK"].toString(), QStringLiteral("2024/04/15/LT/0001"));
    EXPECT_EQ(stored("KOD"), QStringLiteral("L"));
    // Once the lathe is liquidated, selling it is refused with exit code 1.
    EXPECT_EQ(cli({"asset", "sell", lathe, "--date", "20-04-2024"}).exitCode, 1);
}

TEST_F(DisposalCliTest, LiquidationAfterAprilsWriteOffIsRefused)
{
    // March is the last month written off, so the next planned write-off is 30-04-2024. 15 May
    // lies past it, so the refusal quotes that date and KOD stays P.
    const ToolResult r = cli({"asset", "liquidate", lathe, "--date", "15-05-2024"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Data likwidacji przekracza datę kolejnego planowanego umorzenia.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("30-04-2024"))) << r.err.toStdString();
    EXPECT_EQ(stored("KOD"), QStringLiteral("P"));
}

TEST_F(DisposalCliTest, SaleKeepsTheInvoiceNumber)
{
    // The sale date, 10 April, falls before the next planned write-off at the end of April.
    ok({"asset", "sell", lathe, "--date", "10-04-2024", "--invoice", "FV 7/2024"});
    EXPECT_EQ(stored("KOD"), QStringLiteral("S"));
    // The text passed with --invoice ends up as DOKUMENT of the event of TYP 10.
    EXPECT_EQ(tool.firm(1)
                  ->rows(QStringLiteral("SELECT DOKUMENT FROM F00007ST WHERE TYP = 10"))
                  .value(0)
                  .str(QStringLiteral("DOKUMENT")),
              QStringLiteral("FV 7/2024"));
}

} // namespace
