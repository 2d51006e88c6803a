/*
 * Converts text to and from a single-byte code page through one 128-entry table for bytes
 * 0x80..0xFF. ASCII passes through unchanged in both directions, and the encoder uses a reverse
 * hash built once from the table. SpreadsheetText guards a cell against being read as a formula.
 * TabSeparatedText builds a whole export: each value is guarded and followed by a tab, lines end
 * with CR LF, and the text is then encoded.
 */
#include "common/TextExport.h"

#include "common/Money.h"

#include <QHash>

namespace vorn {

namespace {

// Unicode of the bytes 0x80..0xFF; 0 where the code page has no character.
constexpr char16_t kUpperHalf[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const QHash<char16_t, char>& reverseTable()
{
    // Built on first use as a function-local static, which C++ initialises once even across
    // threads. Entries of 0 are skipped, so a character with no byte falls to '?' in the encoder.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            if (kUpperHalf[i] != 0)
                t.insert(kUpperHalf[i], char(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

QByteArray EncodeWindows1250(const QString& text)
{
    QByteArray out;
    // Each UTF-16 unit yields exactly one byte, so this reservation is exact.
    out.reserve(text.size());
    const auto& table = reverseTable();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out.append(char(u));
        else
            out.append(table.value(u, '?'));
    }
    return out;
}

QString DecodeWindows1250(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else
            out.append(kUpperHalf[u - 0x80] ? QChar(kUpperHalf[u - 0x80]) : QChar(0xFFFD));
    }
    return out;
}

QString SpreadsheetText(const QString& value)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character decides; empty text and text starting any other way pass unchanged.
    if (value.isEmpty() || !formulaStarts.contains(value.front()))
        return value;
    double number = 0;
    // A value that parses as an amount, such as "-12,50" or "+5", stays a number. "-" alone or
    // "=SUM(A1)" does not parse and gets the apostrophe.
    if (ParseAmount(value, &number))
        return value;
    return QLatin1Char('\'') + value;
}

QByteArray TabSeparatedText(const QStringList& titles, const QList<QStringList>& rows)
{
    QString text;
    auto line = [&text](const QStringList& values) {
        // Every value, the last one included, is followed by a tab, so each line ends with a tab
        // before CR LF.
        for (const QString& v : values)
            text += SpreadsheetText(v) + QLatin1Char('\t');
        text += QStringLiteral("\r\n");
    };
    line(titles);
    for (const QStringList& row : rows)
        line(row);
    return EncodeWindows1250(text);
}

} // namespace vorn
