/*
 * Drives vornst-cli "asset revalue" on a firm built from scratch through the CLI itself. The setup
 * creates a user with rights, year 2024 and a place node. It then adds two assets from JSON,
 * accepts them, determines their plans and writes them off three times. Last it adds an index
 * table GUS with one coefficient. Commands go through cli, which pins --firm 1 and --year 2024,
 * and ok also expects exit 0 without stopping the test. The tests then read the firm database
 * directly: plan gives the monthly rows of one depreciation kind, value gives one asset column,
 * and revaluations counts TYP 6 rows.
 */
#include "CliRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// A lathe (KŚT "809") and a drill (KŚT "801") of 10 000,00 each, bought 10 December 2023 and
// depreciated from 1 January 2024, book 14 % (116,67 a month), tax 20 % (166,67 a month),
// January to March written off. The index table "GUS" covers purchases of 2023 with
// coefficient 1,10 for symbols beginning with "809".
class RevaluationCliTest : public ::testing::Test
{
protected:
    RevaluationCliTest()
    {
        // tool.ok runs without the firm and year prefix, so it serves the installation-level
        // steps. The rest go through ok, which adds --firm 1 --year 2024.
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        lathe = add("Tokarka", "T1", "809");
        drill = add("Wiertarka", "W1", "801");
        ok({"asset", "accept", lathe, drill, "--date", "01-01-2024"});
        ok({"plan", "determine", lathe, drill});
        // Three runs of writeoff --all. The tests expect the first three monthly amounts (116,67
        // book, 166,67 tax) to stay as planned after an April revaluation, and a revaluation dated
        // 31 March to be refused.
        for (int month = 1; month <= 3; ++month)
            ok({"writeoff", "--all"});
        ok({"revaluation-table", "add", "GUS"});
        ok({"revaluation-table", "period-add", "GUS", "--from", "01-01-2023", "--to",
            "31-12-2023"});
        // Only the date 10-12-2023 and symbol 809 are given. The lathe, bought that day with KŚT
        // 809, matches; the drill's 801 does not.
        ok({"revaluation-table", "coefficient-add", "GUS", "--date", "10-12-2023", "--krst", "809",
            "--coefficient", "1,10"});
    }

    QString add(const char* name, const char* number, const char* krst)
    {
        // Book and tax sides share the 10 000 starting value and the 2024-01-01 start, and differ
        // only in rate. 10 000 × 14 % / 12 = 116,67 and 10 000 × 20 % / 12 = 166,67 a month.
        const QString json =
            QStringLiteral(R"({"OKRESLENIE": "%1", "NUMER_EWID": "%2", "KRST": "%3",
                "IDUZYT": 1, "IDRODZ": 1, "WARTOSC_POCZ": 10000, "STAWKA": 14,
                "DATA_NABYCIA": "2023-12-10", "DATA_PRZYJ": "2023-12-10",
                "POCZ_AMORTYZACJI": "2024-01-01", "POCZ_AMORT_R": "2024-01-01",
                "POD_METODA_AMORT": "L", "POD_STAWKA": 20, "POD_WARTOSC_POCZ": 10000,
                "POD_POCZ_AMORT": "2024-01-01", "POD_POCZ_AMORT_R": "2024-01-01"})")
                .arg(QString::fromUtf8(name), QString::fromUtf8(number), QString::fromUtf8(krst));
        // The JSON goes in on standard input. --json makes the reply a JSON object whose ID
        // becomes the asset's identifier for later arguments, or "0" if the reply has none.
        const ToolResult added = ok({"--json", "asset", "add"}, json.toUtf8());
        return QString::number(
            QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
    }
    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
    }
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = cli(args, input);
        // EXPECT, not ASSERT: a failed step is reported with its arguments and stderr, and the
        // result is still returned so the caller can inspect it.
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    std::vector<double> plan(const QString& asset, const char* kind) const
    {
        std::vector<double> out;
        // Rows are ordered by MIESIAC, so index 0 is January; with one row per month the vector
        // has twelve entries.
        for (const Row& r : tool.firm(1)->rows(
                 QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID_SRODKA = :a AND "
                                "RODZAJ_AMORT = :k AND ROK = 2024 ORDER BY MIESIAC"),
                 {{QStringLiteral("a"), asset.toLongLong()},
                  {QStringLiteral("k"), QString::fromLatin1(kind)}}))
            out.push_back(r.num(QStringLiteral("KWOTA")));
        return out;
    }
    double value(const QString& asset, const char* column) const
    {
        // The column name is formatted into the query text while the id is bound. The result is
        // read as a double, so a null column reads as 0.
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT %1 FROM F00004ST WHERE ID = :a")
                         .arg(QString::fromLatin1(column)),
                     {{QStringLiteral("a"), asset.toLongLong()}})
            .toDouble();
    }
    int revaluations() const
    {
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 6"))
            .toInt();
    }

    AdminTool tool;
    QString lathe;
    QString drill;
};

// 1,2 from 10 April, tax too. Book: 12 000,00 and 350,01 x 1,2 = 420,01; the year was
// 1 400,00, now 1 680,00, 140,00 a month from April; what the written months took over the old
// twelfth (3 x 116,67 = 350,01 against 350,00) comes off December: 139,99. Tax: 500,01 x 1,2 =
// 600,01; 2 400,00 a year, 200,00 a month, December 199,99.
TEST_F(RevaluationCliTest, CoefficientRevaluesTheValuesAndThePlansFromTheDate)
{
    const ToolResult r = ok({"asset", "revalue", lathe, "--date", "10-04-2024", "--coefficient",
                             "1,2", "--tax-revaluation"});
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Dokonano aktualizacji."))) << r.out.toStdString();
    // Only the revalued value changes; WARTOSC_POCZ keeps the purchase price of 10 000.
    EXPECT_DOUBLE_EQ(value(lathe, "WART_ZAKT"), 12000.0);
    EXPECT_DOUBLE_EQ(value(lathe, "ZAKTUAL_UMORZ"), 420.01);
    EXPECT_DOUBLE_EQ(value(lathe, "WARTOSC_POCZ"), 10000.0);
    EXPECT_DOUBLE_EQ(value(lathe, "POD_WARTOSC_ZAKT"), 12000.0);
    EXPECT_DOUBLE_EQ(value(lathe, "POD_ZAKTUAL_UMORZ"), 600.01);
    // January to March keep the old twelfth because they were written off before the revaluation
    // date.
    EXPECT_EQ(plan(lathe, "B"), (std::vector<double>{116.67, 116.67, 116.67, 140, 140, 140, 140,
                                                     140, 140, 140, 140, 139.99}));
    EXPECT_EQ(plan(lathe, "P"), (std::vector<double>{166.67, 166.67, 166.67, 200, 200, 200, 200,
                                                     200, 200, 200, 200, 199.99}));
    // DATA2 of the TYP 6 row is compared on its first ten characters, the ISO date, so anything
    // stored after the date is ignored.
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT DATA2 FROM F00007ST WHERE TYP = 6"))
                  .toString()
                  .left(10),
              QStringLiteral("2024-04-10"));
}

// Both assets by the table: the lathe ("809") takes 1,10, the drill ("801") matches no
// symbol and is listed; the lathe is saved.
TEST_F(RevaluationCliTest, MarkedAssetsByTableListTheRefusedOnes)
{
    // Exit 0 is expected even though the drill is refused: the lathe is still revalued and saved.
    const ToolResult r = ok({"asset", "revalue", lathe, drill, "--date", "10-04-2024",
                             "--revaluation-date", "31-03-2024", "--table", "GUS"});
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Wiertarka - KŚT lub data nabycia środka nie pasuje do wybranej tabeli")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Środek %1: wydarzenie").arg(lathe)))
        << r.out.toStdString();
    // 10 000 × 1,10 = 11 000 for the lathe, while the drill keeps 10 000.
    EXPECT_DOUBLE_EQ(value(lathe, "WART_ZAKT"), 11000.0);
    EXPECT_DOUBLE_EQ(value(drill, "WART_ZAKT"), 10000.0);
    // Without "--tax-revaluation" the tax values stay.
    EXPECT_DOUBLE_EQ(value(lathe, "POD_WARTOSC_ZAKT"), 10000.0);
    // One TYP 6 row: the refused drill adds none.
    EXPECT_EQ(revaluations(), 1);
}

TEST_F(RevaluationCliTest, RefusalsChangeNothing)
{
    // The exit-2 cases name the offending option in stderr: no coefficient source, both a table
    // and a coefficient, --new-value with two assets, no --date, and a coefficient that is not a
    // number. The exit-1 cases are rule refusals: an unknown table, a zero coefficient, a date
    // before later events, a date in the written month, and an asset that no table row fits. The
    // last message is matched only by its start.
    const struct
    {
        QStringList args;
        int exitCode;
        QString told;
    } cases[] = {
        {{lathe, "--date", "10-04-2024"}, 2, QStringLiteral("--table")},
        {{lathe, "--date", "10-04-2024", "--table", "GUS", "--coefficient", "1,1"},
         2,
         QStringLiteral("--coefficient")},
        {{lathe, drill, "--date", "10-04-2024", "--new-value", "12000"},
         2,
         QStringLiteral("--new-value")},
        {{lathe, "--coefficient", "1,1"}, 2, QStringLiteral("--date")},
        {{lathe, "--date", "10-04-2024", "--coefficient", "x"}, 2, QStringLiteral("--coefficient")},
        {{lathe, "--date", "10-04-2024", "--table", "NBP"},
         1,
         QStringLiteral("Błędna nazwa tabeli.")},
        {{lathe, "--date", "10-04-2024", "--coefficient", "0"},
         1,
         QStringLiteral("Współczynnik aktualizacji musi być większy od zera.")},
        {{lathe, "--date", "10-03-2024", "--coefficient", "1,1"},
         1,
         QStringLiteral("Data operacji poprzedza daty kolejnych wydarzeń.")},
        {{lathe, "--date", "31-03-2024", "--coefficient", "1,1"},
         1,
         QStringLiteral("Nie można dokonać aktualizacji w miesiącu,")},
        {{drill, "--date", "10-04-2024", "--table", "GUS"},
         1,
         QStringLiteral("KŚT lub data nabycia środka")},
    };
    for (const auto& c : cases) {
        const ToolResult r = cli(QStringList{"asset", "revalue"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
    }
    // Every case was refused, so both values stay at 10 000 and no TYP 6 row exists.
    EXPECT_DOUBLE_EQ(value(lathe, "WART_ZAKT"), 10000.0);
    EXPECT_DOUBLE_EQ(value(drill, "WART_ZAKT"), 10000.0);
    EXPECT_EQ(revaluations(), 0);
}

TEST_F(RevaluationCliTest, HelpTellsTheSourcesOfTheCoefficient)
{
    // --help exits 0, and its usage must name each coefficient source and the tax option.
    const ToolResult r = cli({"asset", "revalue", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--table NAZWA", "--coefficient K", "--new-value KWOTA", "--tax-revaluation"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(option))) << r.out.toStdString();
}

} // namespace
