/*
 * Edits a date field one keystroke at a time and reads its text back as a date. TypeIntoDate
 * clamps the caret, then sends digits to typeDigit and separators to typeSeparator, which pads a
 * finished day or month through endSection. No state is kept between calls.
 */
#include "common/DateTyping.h"

#include <QRegularExpression>

namespace vorn {

namespace {

constexpr int kDateLength = 10; // "dd-mm-yyyy"

bool isSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('.');
}

DateTyping typeDigit(QString text, int caret, QChar digit)
{
    // The digit steps over a separator first. Typing '5' into "12-0" at caret 2 writes over the
    // '0', giving "12-5" with caret 4.
    if (caret < text.size() && isSeparator(text.at(caret)))
        ++caret;
    if (caret < text.size())
        text[caret] = digit;
    else if (text.size() < kDateLength)
        text.append(digit);
    else
        return {text, caret};
    return {text, caret + 1};
}

// The section of the text that holds the caret ends at the caret: what was typed of it is
// right-aligned with zeros and the caret goes past its separator.
DateTyping endSection(QString text, int caret)
{
    int start = caret;
    while (start > 0 && !isSeparator(text.at(start - 1)))
        --start;
    int end = caret;
    while (end < text.size() && !isSeparator(text.at(end)))
        ++end;
    if (end == text.size() || caret == start)
        return {text, caret}; // the year, or nothing typed of the section yet
    // Example: "11-03-2024" with caret 1 gives start 0, end 2 and typed "1". That is padded to
    // "01-03-2024" with caret 3.
    const QString typed = text.mid(start, caret - start);
    text.replace(start, end - start, typed.rightJustified(end - start, QLatin1Char('0')));
    return {text, end + 1};
}

DateTyping typeSeparator(QString text, int caret, QChar separator)
{
    if (caret < text.size())
        return isSeparator(text.at(caret)) ? DateTyping{text, caret + 1} : endSection(text, caret);
    // Nothing is appended to an empty or full text, and no second separator goes after one.
    if (text.isEmpty() || text.size() >= kDateLength || isSeparator(text.back()))
        return {text, caret};
    text.append(separator);
    return {text, caret + 1};
}

} // namespace

QDate ParseTypedDate(const QString& text)
{
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[-.](\\d{1,2})[-.](\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch m = separated.match(trimmed);
    if (!m.hasMatch())
        m = digits.match(trimmed);
    if (!m.hasMatch())
        return {};
    // An out-of-range day or month, such as "31.02.2024", yields an invalid QDate from the
    // constructor.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

DateTyping TypeIntoDate(const QString& text, int caret, QChar typed)
{
    caret = qBound(0, caret, int(text.size()));
    // The code-point check keeps non-ASCII Unicode digits out, so only 0-9 reach the text.
    if (typed.isDigit() && typed.unicode() < 128)
        return typeDigit(text, caret, typed);
    if (isSeparator(typed))
        return typeSeparator(text, caret, typed);
    return {text, caret};
}

} // namespace vorn
