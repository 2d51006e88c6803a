/*
 * Drives the command-line tool through a firm whose fiscal year 2024 runs from July to June, with
 * one asset that is added, accepted, planned and written off twice, then checks the plan and the
 * register reports as CSV and PDF, and the refusals. The constructor builds this state step by
 * step, and each step needs the one before it: accept, plan and writeoff take the ID that the add
 * returned. ok() runs a command as firm 1 and flags a non-zero exit. csvLines() reads a written
 * report back as its lines.
 */
#include "CliRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// A milling machine (ST/7, KŚT 809) of 12 000,00 at 20 % (book, linear, monthly) in a firm
// whose fiscal year 2024 runs from 1 July 2024 to 30 June 2025. Accepted on 10 July, it is
// depreciated from August: 12 000,00 x 20 % / 12 = 200,00 a month, August to June, 2 200,00
// in the year; August and September are written off (400,00). Its tax kind is not depreciated.
class AnnualPlanReportCliTest : public ::testing::Test
{
protected:
    AnnualPlanReportCliTest()
    {
        // These first four calls use tool.ok rather than the fixture's ok(), because ok() adds
        // --firm 1, and firm 1 does not exist until the second call.
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Frezy Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        // The year's bounds set the report's period columns, 7/2024 through 6/2025.
        ok({"year", "add", "--rok", "2024", "--start", "01-07-2024", "--end", "30-06-2025"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        // The card is read as JSON from standard input, and --json makes the reply a JSON object
        // carrying the new ID. No POD_METODA_AMORT is given, which is why the tax variants are
        // refused later.
        const ToolResult added =
            ok({"--year", "2024", "--json", "asset", "add"},
               R"({"OKRESLENIE": "Frezarka", "NUMER_EWID": "ST/7", "KRST": "809", "IDUZYT": 1,
                "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 20, "DATA_NABYCIA": "2024-07-10",
                "DOWOD_NABYCIA": "FV 7/2024", "DATA_PRZYJ": "2024-07-10",
                "POCZ_AMORTYZACJI": "2024-08-01", "POCZ_AMORT_R": "2024-08-01"})");
        // ID arrives as a JSON integer and is kept as text, because every later command takes it
        // as an argument.
        id =
            QString::number(QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger());
        ok({"--year", "2024", "asset", "accept", id});
        ok({"--year", "2024", "plan", "determine", id});
        // The loop variable is not passed to the command. The reports expect 400,00 written off (2
        // x 200,00) after these two runs.
        for (int month = 8; month <= 9; ++month)
            ok({"--year", "2024", "writeoff", "--all"});
    }

    // Uses EXPECT rather than ASSERT, so a failed command is reported with its arguments and
    // stderr, and the test still goes on with the returned result.
    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }

    // Returns an empty list when the file is missing, so a size assertion fails instead of an
    // index going out of range. It drops three leading bytes, the length of a UTF-8 byte order
    // mark. SkipEmptyParts keeps the trailing CRLF from adding an empty line.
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

TEST_F(AnnualPlanReportCliTest, ThePlanAndTheDepreciationMadeAsCsv)
{
    // The header's last twelve columns are the fiscal year's months, written without a leading
    // zero.
    const QString periods = QStringLiteral(
        "7/2024;8/2024;9/2024;10/2024;11/2024;12/2024;1/2025;2/2025;3/2025;4/2025;5/2025;6/2025");
    // The date is written DD-MM-YYYY and amounts use a decimal comma with no thousands separator.
    // L stands for the linear method.
    const QString head = QStringLiteral("Frezarka;ST/7;10-07-2024;809;20,00;1,00;L;12000,00;");
    const struct
    {
        const char* variant;
        QString row; // after the asset's values
    } cases[] = {
        {"plan-B",
         "400,00;2200,00;0,00;200,00;200,00;200,00;200,00;200,00;200,00;200,00;200,00;200,00;"
         "200,00;200,00"},
        {"made-B", "400,00;400,00;0,00;200,00;200,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00"},
    };
    // Both variants write the same file, so each run's check reads only that run's output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const QString csv = tool.dir() + QStringLiteral("/plan.csv");
        const ToolResult r =
            ok({"--year", "2024", "report", "plan", id, "--variant", c.variant, "--csv", csv});
        EXPECT_TRUE(r.out.contains(QStringLiteral("liczba środków: 1"))) << r.out.toStdString();
        const QStringList lines = csvLines(QStringLiteral("plan.csv"));
        // A header line plus one row for the single asset.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(periods)) << lines[0].toStdString();
        // In plan-B, 2200,00 is 11 x 200,00, and the twelve months read 0,00 for July and then
        // 200,00 eleven times. In made-B, only August and September carry 200,00.
        EXPECT_EQ(lines[1], head + c.row);
    }
}

TEST_F(AnnualPlanReportCliTest, TheKpirRegisterAsCsv)
{
    const QString csv = tool.dir() + QStringLiteral("/kpir.csv");
    const ToolResult r = ok({"--year", "2024", "report", "kpir", id, "--kind", "B", "--csv", csv});
    EXPECT_TRUE(r.out.contains(QStringLiteral("liczba środków: 1"))) << r.out.toStdString();
    const QStringList lines = csvLines(QStringLiteral("kpir.csv"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("10-07-2024;10-07-2024;Frezarka;FV 7/2024;809;20,00;1,00;"
                                       "12000,00;12000,00;400,00;400,00;;"));
}

TEST_F(AnnualPlanReportCliTest, ThePagesAsPdfAndWhatItRefuses)
{
    // The PDF is deleted first, so a file left by the previous iteration cannot pass the %PDF
    // check.
    for (const QStringList& args :
         {QStringList{"report", "plan", id, "--variant", "plan-B", "--totals-each-page"},
          QStringList{"report", "kpir", id, "--kind", "B"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QString pdf = tool.dir() + QStringLiteral("/wydruk.pdf");
        QFile::remove(pdf);
        ok(QStringList{"--year", "2024"} + args + QStringList{"--pdf", pdf});
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    }

    const QString out = tool.dir() + QStringLiteral("/x.csv");
    const struct
    {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        // No tax method: the current asset's refusal is its one message.
        {{"plan", id, "--variant", "plan-P", "--csv", out}, 1, "Brak amortyzacji podatkowej."},
        {{"kpir", id, "--kind", "P", "--csv", out}, 1, "Brak amortyzacji podatkowej."},
        {{"plan", id, "--variant", "plan-X", "--csv", out}, 2, "--variant"},
        {{"plan", id, "--variant", "plan-B"}, 2, "podaj plik wyniku"},
        {{"kpir", "9", "--kind", "B", "--csv", out}, 2, "Nie ma środka o identyfikatorze 9."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Calls RunCli directly because ok() would flag the non-zero exits these cases expect.
        // Exit 1 is a refusal by the asset's rules; exit 2 is input the command cannot take.
        const ToolResult r =
            RunCli(tool, QStringList{"--firm", "1", "--year", "2024", "report"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // No failing case creates the output file, even the ones that name it with --csv.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
