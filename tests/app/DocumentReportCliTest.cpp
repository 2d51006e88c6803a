/*
 * Tests report document, which writes the acceptance document or the change-of-place protocol for
 * asset events as CSV or PDF. The fixture builds a firm, year 2024, two places and a lathe that is
 * accepted and then moved, so event 1 is the acceptance and event 2 is the move. document runs
 * report document for firm 1 and year 2024 and leaves the exit-code check to each test. writeFile
 * lays down the JSON of extra details passed with --details, and csvLines reads a written CSV back
 * as lines.
 */
#include "CliRun.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// A lathe of 12 000,00 (book 10 %, linear) bought and accepted on 15 January 2024 in "Hala"
// (acceptance event 1, document 2024/01/15/OT/0001 of the default mask), then moved to
// "Magazyn" on 25 January (event 2).
class DocumentReportCliTest : public ::testing::Test
{
protected:
    DocumentReportCliTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Frezy Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
        ok({"year", "add", "--rok", "2024", "--start", "01-01-2024", "--end", "31-12-2024"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Hala", "--analytic", "1"});
        ok({"tree", "add", "places", "--parent", "0", "--name", "Magazyn", "--analytic", "2"});
        // The year is passed here explicitly, because this fixture's ok prefixes only the firm.
        ok({"--year", "2024", "asset", "add"},
           R"({"OKRESLENIE": "Tokarka", "NUMER_EWID": "ST/1", "KRST": "809", "IDUZYT": 1,
               "IDRODZ": 1, "WARTOSC_POCZ": 12000, "STAWKA": 10, "WSPOLCZYNNIK": 1,
               "DOWOD_NABYCIA": "FV 1/2024", "DATA_NABYCIA": "2024-01-15",
               "DATA_PRZYJ": "2024-01-15", "POCZ_AMORTYZACJI": "2024-02-01",
               "POCZ_AMORT_R": "2024-02-01"})");
        ok({"--year", "2024", "asset", "accept", "1", "--date", "15-01-2024"});
        ok({"--year", "2024", "asset", "move", "1", "--place", "2", "--date", "25-01-2024"});
    }

    ToolResult ok(const QStringList& args, const QByteArray& input = {}) const
    {
        const ToolResult r = RunCli(tool, QStringList{"--firm", "1"} + args, input);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        return r;
    }
    ToolResult document(const QStringList& args) const
    {
        return RunCli(tool,
                      QStringList{"--firm", "1", "--year", "2024", "report", "document"} + args);
    }
    QString path(const QString& name) const { return tool.dir() + QLatin1Char('/') + name; }
    QStringList csvLines(const QString& name) const
    {
        QFile f(path(name));
        // A missing file gives an empty list, which then fails the size assertion instead of
        // crashing the test.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The first three bytes are dropped before the header line, then the text is split on CRLF
        // with empty parts skipped. A file with a header and one record therefore gives two lines.
        return QString::fromUtf8(f.readAll().mid(3))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    AdminTool tool;
};

TEST_F(DocumentReportCliTest, DetailsGivenOnceArePrintedAgainWithoutThem)
{
    writeFile("ot.json", R"({"ROK_PROD": "2019", "OSOBA": "Anna Lis", "CHARAKT": "Tokarka CNC"})");
    const ToolResult first =
        document({"acceptance", "1", "--details", path("ot.json"), "--csv", path("ot.csv")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("liczba dokumentów: 1")) << first.out.toStdString();
    // The place column already shows Magazyn, where the lathe stands after the move. The document
    // number is still the acceptance's own 2024/01/15/OT/0001, and 2019, Anna Lis and Tokarka CNC
    // come from ot.json.
    const QString row = "Tokarka;809;ST/1;FV 1/2024;15-01-2024;Magazyn;12000,00;15-01-2024;"
                        "15-01-2024;2024/01/15/OT/0001;Liniowa;10,00;1,00;2019;;Anna Lis;;"
                        "Tokarka CNC;";
    QStringList lines = csvLines("ot.csv");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].toStdString(), row.toStdString());

    // This second run has no --details, yet it must produce the same row. The details given the
    // first time are kept and printed again.
    ASSERT_EQ(document({"acceptance", "1", "--csv", path("ot2.csv")}).exitCode, 0);
    lines = csvLines("ot2.csv");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].toStdString(), row.toStdString());

    const QString pdf = path("ot.pdf");
    ASSERT_EQ(document({"acceptance", "1", "--pdf", pdf}).exitCode, 0);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the PDF signature at the start of the file is checked, not its pages.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(DocumentReportCliTest, ProtocolOfTheChangesOfPlaceAmongTheEvents)
{
    writeFile("zo.json", R"({"NUMER": "ZO/1", "DATA_PRZYJM": "2024-03-02"})");
    // Both events are named, but only the move belongs in a protocol of place changes.
    const ToolResult r =
        document({"protocol", "1", "2", "--details", path("zo.json"), "--csv", path("zo.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The acceptance among the events is listed, and left out.
    EXPECT_TRUE(r.err.contains("Tokarka - ")) << r.err.toStdString();
    // The acceptance is reported on stderr with the asset's name and the type-mismatch text, and
    // the command still exits with 0.
    EXPECT_TRUE(r.err.contains(" - typ wydarzenia niezgodny z operacją")) << r.err.toStdString();
    const QStringList lines = csvLines("zo.csv");
    ASSERT_EQ(lines.size(), 2);
    // The row shows the move from Hala to Magazyn on 25-01-2024. ZO/1 and 2024-03-02 come from
    // zo.json, the date printed as 02-03-2024.
    EXPECT_EQ(lines[1], "Tokarka;809;ST/1;15-01-2024;15-01-2024;12000,00;25-01-2024;Hala;"
                        "Magazyn;;;ZO/1;;02-03-2024;;;");
}

TEST_F(DocumentReportCliTest, WhatItRefuses)
{
    const QString out = path("x.csv");
    writeFile("bad.json", R"({"NUMER": "ZO/1"})");
    // Exit code 1 marks a refusal of the event itself: a protocol without a move, a liquidation
    // asked of an acceptance, or an unknown event. Exit code 2 marks bad arguments: a details file
    // whose NUMER key the acceptance refuses, or no output file.
    const struct
    {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{"protocol", "1", "--csv", out},
         1,
         "Wystawienie protokołu zdawczo-odbiorczego nie jest możliwe"},
        {{"liquidation", "1", "--csv", out}, 1, "innego typu"},
        {{"acceptance", "9", "--csv", out}, 1, "Nie ma wydarzenia o identyfikatorze 9."},
        {{"acceptance", "1", "--details", path("bad.json"), "--csv", out}, 2, "NUMER"},
        {{"acceptance", "1"}, 2, "podaj plik wyniku"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = document(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // None of the refused cases may leave x.csv behind.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
