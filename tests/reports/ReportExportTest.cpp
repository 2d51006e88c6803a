/*
 * Checks the export of one sample ReportTable to CSV, plain text, HTML and files. Each block's
 * header values are repeated on every row of that block. A block without rows still gives one line
 * with empty row cells. The CSV uses semicolons, CRLF line ends, comma decimals and ungrouped
 * amounts, while text and HTML group thousands with spaces. ExportReport writes each format to a
 * path and throws DataError when the file cannot be created.
 */
#include "reports/ReportExport.h"

#include "common/Errors.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace vorn {
namespace {

// Two blocks: one with two rows, one without rows.
ReportTable sampleTable()
{
    ReportTable t;
    t.title = QStringLiteral("KARTA ŚRODKA TRWAŁEGO");
    t.subtitles << QStringLiteral("Amortyzacja księgowa");
    t.headerColumns = {{QStringLiteral("Określenie")}, {QStringLiteral("Data"), CellKind::Date}};
    t.columns = {{QStringLiteral("Rok"), CellKind::Integer},
                 {QStringLiteral("Stawka"), CellKind::Number, 2},
                 {QStringLiteral("Kwota"), CellKind::Amount}};
    // The first header holds the separator and quotes so that quoting is exercised, and the second
    // puts text into a Date column.
    t.blocks << ReportBlock{{QStringLiteral("Żuraw; \"duży\""), QDate(2024, 1, 5)},
                            {{2024, 10.0, 1234567.5}, {2025, 10.0, -0.5}}}
             << ReportBlock{{QStringLiteral("Łódź"), QStringLiteral("BRAK")}, {}};
    return t;
}

TEST(ReportExportTest, CsvIsSemicolonSeparatedUtf8WithByteOrderMark)
{
    const QByteArray csv = CsvBytes(sampleTable());
    // The file starts with the UTF-8 byte order mark.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // Amounts without grouping so a spreadsheet reads them as numbers; a value holding the
    // separator or a quote is quoted, its quotes doubled; a block without rows keeps its line.
    const QString expected =
        QStringLiteral("Określenie;Data;Rok;Stawka;Kwota\r\n"
                       "\"Żuraw; \"\"duży\"\"\";05-01-2024;2024;10,00;1234567,50\r\n"
                       "\"Żuraw; \"\"duży\"\"\";05-01-2024;2025;10,00;-0,50\r\n"
                       "Łódź;BRAK;;;\r\n");
    // mid(3) drops the three bytes of the byte order mark before the text is compared.
    EXPECT_EQ(QString::fromUtf8(csv.mid(3)), expected);
}

// A name a spreadsheet would take for a formula is written as text; negative amounts stay
// numbers.
TEST(ReportExportTest, CsvTextCellsNeverStartAFormula)
{
    // Only header cells are changed: both start with a character a spreadsheet reads as a formula.
    ReportTable t = sampleTable();
    t.blocks[0].header[0] = QStringLiteral("=1+1");
    t.blocks[1].header[0] = QStringLiteral("@SUMA(A1)");
    const QString expected = QStringLiteral("Określenie;Data;Rok;Stawka;Kwota\r\n"
                                            "'=1+1;05-01-2024;2024;10,00;1234567,50\r\n"
                                            "'=1+1;05-01-2024;2025;10,00;-0,50\r\n"
                                            "'@SUMA(A1);BRAK;;;\r\n");
    EXPECT_EQ(QString::fromUtf8(CsvBytes(t).mid(3)), expected);
}

TEST(ReportExportTest, TextAndHtmlCarryTheSameValues)
{
    const QString text = PlainText(sampleTable());
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("KARTA ŚRODKA TRWAŁEGO"));
    EXPECT_EQ(lines[1], QStringLiteral("Amortyzacja księgowa"));
    // Amounts stand right-aligned under their title, in the printed form.
    const qsizetype column = lines[3].indexOf(QStringLiteral("Kwota"));
    // The column title must not stand at the start of the line.
    ASSERT_GT(column, 0);
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("1 234 567,50")));
    // Equal lengths show that the shorter amount is padded on the left.
    EXPECT_EQ(lines[5].size(), lines[6].size());
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("-0,50")));

    const QString html = HtmlText(sampleTable());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Quotes are escaped as &quot;, and the separator stays as it is.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Żuraw; &quot;duży&quot;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"n\">1 234 567,50</td>")));
}

TEST(ReportExportTest, EveryFormatWritesItsFileAndRefusesAnUnwritableOne)
{
    const QString dir = test::FreshDir(QStringLiteral("report-export"));
    const struct
    {
        ExportFormat format;
        const char* file;
        QByteArray start;
    } cases[] = {{ExportFormat::Csv, "a.csv", "\xEF\xBB\xBF"},
                 {ExportFormat::Xlsx, "a.xlsx", "PK"},
                 {ExportFormat::Html, "a.html", "<!DOCTYPE html>"},
                 {ExportFormat::Text, "a.txt", "KARTA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(c.file);
        // Each format is written into the fresh directory, then its first bytes are checked.
        ExportReport(sampleTable(), c.format, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.start));
        // The missing subdirectory is not created, so writing fails with DataError.
        EXPECT_THROW(ExportReport(sampleTable(), c.format,
                                  dir + QStringLiteral("/missing/") + QString::fromLatin1(c.file)),
                     DataError);
    }
}

} // namespace
} // namespace vorn
