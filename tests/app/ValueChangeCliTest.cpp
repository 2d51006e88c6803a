#include "CliRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// A lathe of 10 000,00 depreciated from 1 January 2024, book 14 % (116,67 a month), tax 20 %
// (166,67 a month), January to March written off.
class ValueChangeCliTest : public ::testing::Test
{
protected:
    ValueChangeCliTest()
    {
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
        lathe =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"asset", "accept", lathe, "--date", "01-01-2024"});
        ok({"plan", "determine", lathe});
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
    std::vector<double> plan(const char* kind) const
    {
        std::vector<double> out;
        for (const Row& r : tool.firm(1)->rows(
                 QStringLiteral("SELECT KWOTA FROM F00006ST WHERE RODZAJ_AMORT = :k AND "
                                "ROK = 2024 ORDER BY MIESIAC"),
                 {{QStringLiteral("k"), QString::fromLatin1(kind)}}))
            out.push_back(r.num(QStringLiteral("KWOTA")));
        return out;
    }
    double assetValue(const char* column) const
    {
        return tool.firm(1)
            ->scalar(QStringLiteral("SELECT %1 FROM F00004ST").arg(QString::fromLatin1(column)))
            .toDouble();
    }

    AdminTool tool;
    QString lathe;
};

// 2 000,00 more on both sides from 10 April. Book: the year was 1 400,00, now 1 680,00 from
// April, 140,00 a month; what the written months took over the old twelfth (3 x 116,67 =
// 350,01 against 350,00) comes off December: 139,99. Tax: 2 400,00 a year, 200,00 a month,
// December 199,99 the same way.
TEST_F(ValueChangeCliTest, ImprovementRaisesTheValuesAndThePlansFromItsMonth)
{
    const ToolResult r = ok({"asset", "change-value", lathe, "--date", "10-04-2024", "--book",
                             "2000", "--tax", "2000,00"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Dokonano zmiany wartości"))) << r.out.toStdString();
    EXPECT_DOUBLE_EQ(assetValue("WART_ZAKT"), 12000.0);
    EXPECT_DOUBLE_EQ(assetValue("WARTOSC_POCZ"), 12000.0);
    EXPECT_DOUBLE_EQ(assetValue("POD_WARTOSC_ZAKT"), 12000.0);
    const std::vector<double> book{116.67, 116.67, 116.67, 140, 140, 140,
                                   140,    140,    140,    140, 140, 139.99};
    const std::vector<double> tax{166.67, 166.67, 166.67, 200, 200, 200,
                                  200,    200,    200,    200, 200, 199.99};
    EXPECT_EQ(plan("B"), book);
    EXPECT_EQ(plan("P"), tax);
}

TEST_F(ValueChangeCliTest, RefusalsChangeNothing)
{
    const struct
    {
        QStringList args;
        int exitCode;
        QString told;
    } cases[] = {
        {{"--date", "10-04-2024"}, 2, QStringLiteral("--book lub --tax")},
        {{"--date", "10-04-2024", "--book", "12,345"}, 2, QStringLiteral("--book")},
        {{"--book", "100"}, 2, QStringLiteral("--date")},
        // Net value 10 000,00 - 350,01 = 9 649,99.
        {{"--date", "10-04-2024", "--book", "-9650"},
         1,
         QStringLiteral("Wartość netto środka wynosi 9 649,99 PLN")},
        {{"--date", "10-03-2024", "--book", "100"},
         1,
         QStringLiteral("Data zmiany wartości poprzedza daty kolejnych wydarzeń.")},
        {{"--date", "10-04-2024", "--book", "0", "--tax", "0"},
         1,
         QStringLiteral("Nie zmieniono żadnego z parametrów zmiany wartości.")},
    };
    for (const auto& c : cases) {
        const ToolResult r = cli(QStringList{"asset", "change-value", lathe} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
    }
    EXPECT_DOUBLE_EQ(assetValue("WART_ZAKT"), 10000.0);
    EXPECT_EQ(
        tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 7")).toInt(),
        0);
}

// Fiscal years from April to March: a lathe planned and written off through the year 2023/24,
// the year 2024/25 not planned yet. A change is allowed only in that year's first month,
// April 2024; January 2025 comes after it although its month number is lower than April's.
TEST(ValueChangeFiscalYearCliTest, WithoutThisYearsPlanOnlyTheYearsFirstMonth)
{
    AdminTool tool;
    tool.ok({"init", tool.root()});
    tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
    tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
    tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
    const auto run = [&](const QString& year, const QStringList& args,
                         const QByteArray& input = {}) {
        return RunCli(tool, QStringList{"--firm", "1", "--year", year} + args, input);
    };
    const auto ok = [&](const QString& year, const QStringList& args,
                        const QByteArray& input = {}) {
        const ToolResult r = run(year, args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    };
    ok("2023", {"year", "add", "--rok", "2023", "--start", "01-04-2023", "--end", "31-03-2024"});
    ok("2023", {"year", "add", "--rok", "2024", "--end", "31-03-2025"});
    ok("2023", {"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
    ok("2023", {"asset", "add"},
       QByteArray(R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "T1", "KRST": "809", "IDUZYT": 1,
           "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 10, "DATA_NABYCIA": "2023-03-10",
           "DATA_PRZYJ": "2023-03-10", "POCZ_AMORTYZACJI": "2023-04-01",
           "POCZ_AMORT_R": "2023-04-01", "POD_METODA_AMORT": "L", "POD_STAWKA": 20,
           "POD_WSPOLCZYNNIK": 1, "POD_WARTOSC_POCZ": 12000, "POD_POCZ_AMORT": "2023-04-01",
           "POD_POCZ_AMORT_R": "2023-04-01"})"));
    ok("2023", {"asset", "accept", "1", "--date", "01-04-2023"});
    ok("2023", {"plan", "determine", "1"});
    for (int month = 1; month <= 12; ++month)
        ok("2023", {"writeoff", "--all"});
    const ToolResult january = run("2024", {"asset", "change-value", "1", "--date", "10-01-2025",
                                            "--book", "100", "--tax", "100"});
    EXPECT_EQ(january.exitCode, 1);
    EXPECT_TRUE(january.err.contains(QStringLiteral(
                    "Data zmiany wartości przekracza datę końca\r\npierwszego miesiąca "
                    "wybranego roku obrachunkowego.")) ||
                january.err.contains(QStringLiteral("Data zmiany wartości przekracza datę końca")))
        << january.err.toStdString();
    ok("2024",
       {"asset", "change-value", "1", "--date", "10-04-2024", "--book", "100", "--tax", "100"});
}

// Other assets of 2024, each on a fresh firm: the asset's JSON, the months written off before
// the changes, the changes, and the plans of the year after them.
struct ChangeCase
{
    const char* name;
    const char* asset;                                // fields of the asset beside the common ones
    int writtenBefore;                                // write-offs before the first change
    std::vector<std::pair<QStringList, int>> changes; // change-value arguments, write-offs after
    std::vector<double> book;
    std::vector<double> tax; // empty: the tax plan not looked at
};

class ValueChangeCases : public ::testing::TestWithParam<ChangeCase>
{
protected:
    ToolResult cli(const QStringList& args) const
    {
        return RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, {});
    }
    void ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r =
            RunCli(tool, QStringList{"--firm", "1", "--year", "2024"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
    std::vector<double> plan(const char* kind) const
    {
        std::vector<double> out;
        for (const Row& r : tool.firm(1)->rows(
                 QStringLiteral("SELECT KWOTA FROM F00006ST WHERE RODZAJ_AMORT = :k AND "
                                "ROK = 2024 ORDER BY MIESIAC"),
                 {{QStringLiteral("k"), QString::fromLatin1(kind)}}))
            out.push_back(r.num(QStringLiteral("KWOTA")));
        return out;
    }

    AdminTool tool;
};

TEST_P(ValueChangeCases, PlansOfTheYearFollowTheChanges)
{
    const ChangeCase& c = GetParam();
    tool.ok({"init", tool.root()});
    tool.ok({"firm", "add", "1", "Tokarnia Sp. z o.o."});
    tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
    tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
    ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
    ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
    ok({"asset", "add"},
       QByteArray(R"({"OKRESLENIE": "Maszyna", "NUMER_EWID": "M1", "KRST": "809", "IDUZYT": 1,
           "IDRODZ": 1, "DATA_NABYCIA": "2023-12-10", "DATA_PRZYJ": "2023-12-10",
           "POCZ_AMORTYZACJI": "2024-01-01", "POCZ_AMORT_R": "2024-01-01",
           "POD_METODA_AMORT": "L", "POD_POCZ_AMORT": "2024-01-01",
           "POD_POCZ_AMORT_R": "2024-01-01", )") +
           c.asset + "}");
    ok({"asset", "accept", "1", "--date", "01-01-2024"});
    ok({"plan", "determine", "1"});
    for (int i = 0; i < c.writtenBefore; ++i)
        ok({"writeoff", "--all"});
    for (const auto& [args, after] : c.changes) {
        ok(QStringList{"asset", "change-value", "1"} + args);
        for (int i = 0; i < after; ++i)
            ok({"writeoff", "--all"});
    }
    EXPECT_EQ(plan("B"), c.book);
    if (!c.tax.empty()) {
        EXPECT_EQ(plan("P"), c.tax);
    }
    const double planned = [&] {
        double sum = 0;
        for (double a : plan("B"))
            sum += a;
        return sum;
    }();
    // What the year plans never exceeds what is left to depreciate.
    EXPECT_LE(planned,
              tool.firm(1)->scalar(QStringLiteral("SELECT WART_ZAKT FROM F00004ST")).toDouble());
}

std::vector<ChangeCase> ChangeCases()
{
    return {
        // Quarterly, 12 000,00 at 10 % (book) and 20 % (tax), the first quarter written off
        // (300,00 and 600,00); 6 000,00 more from 10 April. The year's three quarters left take
        // 18 000 x 10 % / 4 = 450,00 (tax 900,00): the year 300 + 1 350 = 1 650,00 =
        // 1 200 x 3/12 + 1 800 x 9/12.
        {"QuarterlyFromApril",
         R"("WARTOSC_POCZ": 12000, "STAWKA": 10, "CZESTOTL_ODPISOW": "K", "POD_STAWKA": 20,
            "POD_WARTOSC_POCZ": 12000, "POD_CZEST_ODPISOW": "K")",
         1,
         {{{"--date", "10-04-2024", "--book", "6000", "--tax", "6000"}, 0}},
         {0, 0, 300, 0, 0, 450, 0, 0, 450, 0, 0, 450},
         {0, 0, 600, 0, 0, 900, 0, 0, 900, 0, 0, 900}},
        // Degressive 20 % x 2 on 10 000,00: 4 000,00 a year (333,33 a month, December 333,37);
        // January-June written off (1 999,98). 5 000,00 more from 10 July: the degressive
        // amount of the new value is 15 000 x 40 % = 6 000,00, 500,00 a month; what the old
        // twelfths left over (4 000 - 12 x 333,33 = 0,04, half of it for the half year
        // written) goes to December: 500,02. The year: 1 999,98 + 3 000,02 = 5 000,00.
        // Tax linear 20 %: 166,67 a month, then 15 000 x 20 % / 12 = 250,00; December gives
        // back the grosz the written months took over (6 x 166,67 = 1 000,02): 249,98.
        {"DegressiveFromJuly",
         R"("WARTOSC_POCZ": 10000, "METODA_AMORT": "D", "STAWKA": 20, "WSPOLCZYNNIK": 2,
            "POD_STAWKA": 20, "POD_WSPOLCZYNNIK": 1, "POD_WARTOSC_POCZ": 10000)",
         6,
         {{{"--date", "10-07-2024", "--book", "5000", "--tax", "5000"}, 0}},
         {333.33, 333.33, 333.33, 333.33, 333.33, 333.33, 500, 500, 500, 500, 500, 500.02},
         {166.67, 166.67, 166.67, 166.67, 166.67, 166.67, 250, 250, 250, 250, 250, 249.98}},
        // 12 000,00 at 10 %, January-June written off (600,00): a decrease of the whole net
        // value, 11 400,00, leaves nothing for July-December.
        {"DecreaseUsingUpTheRest",
         R"("WARTOSC_POCZ": 12000, "STAWKA": 10, "POD_STAWKA": 20, "POD_WARTOSC_POCZ": 12000)",
         6,
         {{{"--date", "10-07-2024", "--book", "-11400"}, 0}},
         {100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0},
         {}},
        // 12 000,00 at 10 %: 2 400,00 more from 10 April (14 400 x 10 % / 12 = 120,00 a month),
        // April-June written off at it, then 2 400,00 more from 10 July (16 800 x 10 % / 12 =
        // 140,00). The year: 300 + 360 + 840 = 1 500,00.
        {"TwoChangesInOneYear",
         R"("WARTOSC_POCZ": 12000, "STAWKA": 10, "POD_STAWKA": 20, "POD_WARTOSC_POCZ": 12000)",
         3,
         {{{"--date", "10-04-2024", "--book", "2400"}, 3},
          {{"--date", "10-07-2024", "--book", "2400"}, 0}},
         {100, 100, 100, 120, 120, 120, 140, 140, 140, 140, 140, 140},
         {}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueChangeCases, ::testing::ValuesIn(ChangeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
