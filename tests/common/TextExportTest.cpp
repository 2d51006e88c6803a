/*
 * Tests the text export helpers: Windows-1250 encoding and decoding, tab-separated export with CR
 * LF line ends, and the guard that keeps spreadsheet cells from being read as formulas.
 */
#include "common/TextExport.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(TextExport, PolishLettersInTheSingleByteCodePage)
{
    const QString polish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    const QByteArray bytes = EncodeWindows1250(polish);
    EXPECT_EQ(
        bytes,
        QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"));
    // Decoding the encoded bytes must give back the same string, so both directions agree on every
    // Polish letter.
    EXPECT_EQ(DecodeWindows1250(bytes), polish);
    // A character with no place in the code page comes out as a question mark, one byte for one
    // character.
    EXPECT_EQ(EncodeWindows1250(QStringLiteral("€ 中")), QByteArray("\x80 ?"));
}

TEST(TextExport, TabAfterEveryValueAndCrLfLines)
{
    // Every value is followed by a tab, the last one too, and every line ends in CR LF, so an
    // empty row still gives one tab per column. The header text goes through the same code page.
    const QByteArray text = TabSeparatedText(
        {QStringLiteral("NUMER ROKU"), QStringLiteral("POCZĄTEK ROKU")},
        {{QStringLiteral("2010"), QStringLiteral("01-01-2010")}, {QString(), QString()}});
    EXPECT_EQ(text, QByteArray("NUMER ROKU\tPOCZ\xA5TEK ROKU\t\r\n2010\t01-01-2010\t\r\n\t\t\r\n"));
}

// A spreadsheet opening the file reads a cell that begins with "=", "+", "-" or "@" as a
// formula; such a text is kept as text by an apostrophe, a number stays a number.
TEST(TextExport, TextThatWouldStartAFormulaStaysText)
{
    // A leading tab before "=" is still guarded. Signed numbers with a decimal comma or a space
    // between thousands stay unprefixed, and an empty value stays empty.
    const struct
    {
        const char* value;
        const char* exported;
    } cases[] = {
        {"=HYPERLINK(\"http://x\";\"Kliknij\")", "'=HYPERLINK(\"http://x\";\"Kliknij\")"},
        {"+48 PLN", "'+48 PLN"},
        {"-Regał", "'-Regał"},
        {"@SUMA(A1:A9)", "'@SUMA(A1:A9)"},
        {"\t=1+1", "'\t=1+1"},
        {"-1 234,50", "-1 234,50"},
        {"+5", "+5"},
        {"-0,50", "-0,50"},
        {"Regał = 2 m", "Regał = 2 m"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpreadsheetText(QString::fromUtf8(c.value)), QString::fromUtf8(c.exported))
            << c.value;
    // The header and every cell pass through the formula guard, so "-1" stays as it is while
    // "=NAZWA" and "=1+1" gain the apostrophe.
    EXPECT_EQ(TabSeparatedText({QStringLiteral("=NAZWA")},
                               {{QStringLiteral("-1")}, {QStringLiteral("=1+1")}}),
              QByteArray("'=NAZWA\t\r\n-1\t\r\n'=1+1\t\r\n"));
}

} // namespace
