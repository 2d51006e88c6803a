#include "register/RegisterFile.h"

namespace vorn {

namespace {

// Windows-1250 from 0x80 on; U+FFFD where the code page has no character.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

} // namespace

namespace {

bool continuation(const QByteArray& bytes, qsizetype i)
{
    return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at i; 0 when the byte there starts none.
int sequenceAt(const QByteArray& bytes, qsizetype i)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = b == 0xED ? 0x9F : 0xBF; // no surrogate halves
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + 1 >= bytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (!continuation(bytes, i + k))
            return 0;
    return length;
}

// A UTF-8 letter of the Latin alphabets (U+0080 to U+017F: every Polish letter, the no-break
// space) or a punctuation mark (U+2000 to U+20BF: dashes, quotation marks, the euro). Polish
// text in Windows-1250 makes none of them: their first bytes are the rare letters Â, Ă, Ä, Ĺ
// and â, followed by a second byte they are never followed by.
bool utf8Sign(const QByteArray& bytes, qsizetype i, int length)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (length == 2)
        return b >= 0xC2 && b <= 0xC5;
    return length == 3 && b == 0xE2 && static_cast<unsigned char>(bytes[i + 1]) <= 0x82;
}

QString fromWindows1250(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b < 0x80 ? QChar(b) : QChar(kCp1250High[b - 0x80]));
    }
    return text;
}

} // namespace

RegisterText DecodeRegisterText(const QByteArray& bytes)
{
    RegisterText out;
    qsizetype stray = -1;
    bool signs = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceAt(bytes, i);
        if (length == 0) {
            if (stray < 0)
                stray = i;
            ++i;
            continue;
        }
        signs = signs || utf8Sign(bytes, i, length);
        i += length;
    }
    if (stray < 0) {
        out.text = QString::fromUtf8(bytes);
        if (out.text.startsWith(QChar(0xFEFF)))
            out.text.remove(0, 1);
        return out;
    }
    if (!signs) {
        out.encoding = RegisterEncoding::Windows1250;
        out.text = fromWindows1250(bytes);
        return out;
    }
    out.strayLine = static_cast<int>(bytes.left(stray).count('\n')) + 1;
    out.strayByte = static_cast<unsigned char>(bytes[stray]);
    return out;
}

QList<FileRecord> SplitRecords(const QString& text)
{
    QList<FileRecord> records;
    FileRecord record;
    QString field;
    bool quoted = false;
    bool any = false; // the record has anything but a line break
    int line = 1;
    record.line = 1;
    const auto endField = [&] {
        record.fields << field;
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        if (any)
            records << record;
        record = FileRecord{};
        record.line = line;
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(';')) {
            endField();
            any = true;
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else if (c != QLatin1Char('\r')) {
            field += c;
            any = any || !c.isSpace();
        }
    }
    record.openQuote = quoted;
    endRecord();
    return records;
}

} // namespace vorn
