/*
 * Tests report global, which writes an asset's depreciation plan year by year as CSV or PDF. The
 * fixture sets up fiscal year 2024, running from April to March, and a milling machine with its
 * plan determined and two months written off, so each expected row can be traced to the figures in
 * the class comment. ok prefixes only the firm, so every call names the year itself. csvLines
 * reads a written CSV back as CRLF-separated lines, skipping its first three bytes.
 */
#include "CliRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// A milling machine of 12 000,00 at 20 % (book, linear, monthly) in a firm whose fiscal year
// 2024 runs from 1 April 2024 to 31 March 2025. Accepted on 10 April, it is depreciated from
// May: the plan of 2024 is 12 000,00 x 20 % x 11/12 = 2 200,00, 200,00 a month from May to
// March, and May and June are written off (400,00).
//   Fiscal years: 2024 2 200,00 leaving 9 800,00; 2025 .. 2028 (12-month years continuing
//   the table) 2 400,00 each, leaving 7 400,00, 5 000,00, 2 600,00 and 200,00; 2029 the last
//   200,00, in April 2029.
//   The depreciation made: 2024 400,00 written off, 9 800,00 + (2 200,00 - 400,00) left.
class GlobalPlansReportCliTest : public ::testing::Test
{
protected:
    GlobalPlansReportCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Frezy Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        // The fiscal year runs from 1 April to 31 March, so the report's fiscal-year rows and
        // calendar-year rows come out different.
        ok({"year", "add", "--rok", "2024", "--start", "01-04-2024", "--end", "31-03-2025"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        const ToolResult added =
            ok({"--year", "2024", "--json", "asset", "add"},
               R"({"OKRESLENIE": "Frezarka", "NUMER_EWID": "ST/7", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 20, "DATA_NABYCIA": "2024-04-10",
                "DATA_PRZYJ": "2024-04-10", "POCZ_AMORTYZACJI": "2024-05-01",
                "POCZ_AMORT_R": "2024-05-01"})");
        id =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"--year", "2024", "asset", "accept", id});
        ok({"--year", "2024", "plan", "determine", id});
        // These two calls write off May and June, 200,00 each.
        for (int month = 5; month <= 6; ++month)
            ok({"--year", "2024", "writeoff", "--all"});
    }

    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }

    QStringList csvLines(const QString& name) const
    {
        QFile f(tool.dir() + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll().mid(3))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    AdminTool tool;
    QString id;
};

TEST_F(GlobalPlansReportCliTest, TheYearsOfThePlanAndOfTheDepreciationMadeAsCsv)
{
    // head holds the columns shared by every row: name, inventory number, 12000,00 twice and 0,00.
    const QString head = QStringLiteral("Frezarka;ST/7;12000,00;12000,00;0,00;");
    const QString method = QStringLiteral(";Liniowa;20,00;1,00;");
    // By default the rows follow fiscal years, each giving its plan and the value left at its end.
    // For example, 12 000,00 - 2 200,00 = 9 800,00, then 2 400,00 a year until the last 200,00 in
    // 2029.
    const struct
    {
        QStringList options;
        QStringList rows; // after the asset's values
    } cases[] = {
        {{},
         {"2024;01-04-2024;31-03-2025" + method + "2200,00;9800,00",
          "2025;01-04-2025;31-03-2026" + method + "2400,00;7400,00",
          "2026;01-04-2026;31-03-2027" + method + "2400,00;5000,00",
          "2027;01-04-2027;31-03-2028" + method + "2400,00;2600,00",
          "2028;01-04-2028;31-03-2029" + method + "2400,00;200,00",
          "2029;01-04-2029;31-03-2030" + method + "200,00;0,00"}},
        // Calendar 2024 holds May .. December: 1 600,00 planned, 10 400,00 left, 400,00
        // written off; 2029 January .. April: the last 800,00.
        {{"--years", "calendar", "--made"},
         {"2024;01-01-2024;31-12-2024" + method + "400,00;11600,00",
          "2025;01-01-2025;31-12-2025" + method + "0,00;10400,00",
          "2026;01-01-2026;31-12-2026" + method + "0,00;8000,00",
          "2027;01-01-2027;31-12-2027" + method + "0,00;5600,00",
          "2028;01-01-2028;31-12-2028" + method + "0,00;3200,00",
          "2029;01-01-2029;31-12-2029" + method + "0,00;800,00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString csv = tool.dir() + QStringLiteral("/plany.csv");
        // Every case writes to the same plany.csv and reads it back before the next case
        // overwrites it.
        const ToolResult r =
            ok(QStringList{"--year", "2024", "report", "global", id, "--kind", "B", "--csv", csv} +
               c.options);
        EXPECT_TRUE(r.out.contains(QStringLiteral("liczba środków: 1"))) << r.out.toStdString();
        const QStringList lines = csvLines(QStringLiteral("plany.csv"));
        // The file holds one header line plus one line per year.
        ASSERT_EQ(lines.size(), c.rows.size() + 1);
        for (int i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(lines[i + 1], head + c.rows[i]);
    }
}

TEST_F(GlobalPlansReportCliTest, ThePagesAsPdfAndWhatItRefuses)
{
    const QString pdf = tool.dir() + QStringLiteral("/plany.pdf");
    ok({"--year", "2024", "report", "global", id, "--kind", "B", "--pdf", pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Only the PDF signature and a size above 1000 bytes are checked.
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 1000);

    const QString out = tool.dir() + QStringLiteral("/x.csv");
    // Exit code 1 is the asset's own refusal, here the lack of a tax method. Exit code 2 covers
    // the argument errors: an unknown --years value, no output file, and a nonexistent asset ID.
    const struct
    {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        // No tax method: the current asset's refusal is its one message.
        {{id, "--kind", "P", "--csv", out}, 1, "Brak amortyzacji podatkowej."},
        {{id, "--kind", "B", "--years", "fiskalne", "--csv", out}, 2, "--years"},
        {{id, "--kind", "B"}, 2, "podaj plik wyniku"},
        {{"9", "--kind", "B", "--csv", out}, 2, "Nie ma środka o identyfikatorze 9."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // These cases call RunCli directly, because ok would expect exit code 0.
        const ToolResult r =
            RunCli(tool, QStringList{"--firm", "1", "--year", "2024", "report", "global"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // None of the refused cases may leave x.csv behind.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
