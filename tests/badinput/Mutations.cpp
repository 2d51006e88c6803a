/*
 * Produces text that typed fields, JSON imports and CSV imports must refuse. Mutator::fixed
 * returns a fixed table for each FieldKind. value mixes that table with random compositions for
 * dates, amounts and lookup names. json and csv take one valid record and break it in one randomly
 * chosen way, returning the broken text with the word the refusal is expected to contain. Every
 * random choice goes through below and pick on the seeded m_random, so the same seed and the same
 * order of calls give the same values, and any added draw shifts everything drawn after it.
 */
#include "Mutations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::test {

namespace {

// Used for the over-long mask and name entries, where spelling out dozens of characters would hide
// their length.
QString repeated(QChar c, int n)
{
    return QString(n, c);
}

} // namespace

// Static and draws nothing, so each call returns the same list in the same order, which lets a
// table test every entry; a kind missing from the switch gets the empty list at the end.
QStringList Mutator::fixed(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Date:
        // 29-02-2025 fails only because 2025 is not a multiple of four, while 31-04-2026 fails
        // because April has 30 days; the other entries break the dd-mm-yyyy shape through order,
        // separators, extra characters, digits from other Unicode scripts or SQL punctuation.
        return {QStringLiteral("31-02-2025"),
                QStringLiteral("2025-01-31"),
                QStringLiteral("29-02-2025"),
                QStringLiteral("00-01-2026"),
                QStringLiteral("32-01-2026"),
                QStringLiteral("15-13-2026"),
                QStringLiteral("15-00-2026"),
                QStringLiteral("31-04-2026"),
                QStringLiteral("01/02/2026"),
                QStringLiteral("01.02.2026"),
                QStringLiteral("01 02 2026"),
                QStringLiteral("01--02-2026"),
                QStringLiteral("01-02-20266"),
                QStringLiteral("01-02-2026x"),
                QStringLiteral("x01-02-2026"),
                QStringLiteral("dd-mm-rrrr"),
                QStringLiteral("01-02-"),
                QStringLiteral("2026"),
                QStringLiteral(""),
                QStringLiteral("%"),
                QStringLiteral("'; --"),
                QStringLiteral("01-02-2026'--"),
                QString::fromUtf8("０１-０２-２０２６"),
                QString::fromUtf8("٠١-٠٢-٢٠٢٦"),
                QStringLiteral("99-99-9999"),
                QStringLiteral("01-02-0000")};
    case FieldKind::Amount:
        // Covers exponent, NaN and infinity spellings, more than two decimals (1.234, 0,001, 1
        // 000,005), foreign grouping, hex, doubled signs and separators, a currency suffix, a
        // negative value and sums beyond twelve whole digits.
        return {QStringLiteral("abc"),
                QStringLiteral("1e5"),
                QStringLiteral("1E-2"),
                QStringLiteral("nan"),
                QStringLiteral("NaN"),
                QStringLiteral("inf"),
                QStringLiteral("-inf"),
                QStringLiteral("Infinity"),
                QStringLiteral("1.234"),
                QStringLiteral("0,001"),
                QStringLiteral("1 000,005"),
                QStringLiteral("12,345.67"),
                QStringLiteral("1'000"),
                QStringLiteral("0x10"),
                QStringLiteral("1..2"),
                QStringLiteral("1,,2"),
                QStringLiteral("--1"),
                QStringLiteral("+-1"),
                QStringLiteral("1-"),
                QStringLiteral("12%"),
                QString::fromUtf8("5 zł"),
                QString::fromUtf8("１２"),
                QStringLiteral(""),
                QStringLiteral("99999999999999999999"),
                QStringLiteral("1000000000000"),
                QStringLiteral("-5"),
                QStringLiteral("1;2"),
                QStringLiteral("' OR 1=1 --"),
                QStringLiteral("\\")};
    case FieldKind::Rate:
        return {QStringLiteral("abc"),    QStringLiteral("nan"),   QStringLiteral("inf"),
                QStringLiteral("-inf"),   QStringLiteral("-1"),    QStringLiteral(""),
                QStringLiteral("12,3,4"), QStringLiteral("0x5"),   QStringLiteral("%"),
                QStringLiteral("1..2"),   QStringLiteral("1e400"), QStringLiteral("' OR 1=1")};
    case FieldKind::Id:
        // 2147483648 is one more than the largest signed 32-bit integer, so a parser holding ids
        // in an int overflows on it.
        return {QStringLiteral("abc"),        QStringLiteral("-1"),
                QStringLiteral("1.5"),        QStringLiteral("1e3"),
                QStringLiteral(""),           QStringLiteral("0x1"),
                QString::fromUtf8("１"),      QStringLiteral("1;2"),
                QStringLiteral("1 OR 1=1"),   QStringLiteral("%"),
                QStringLiteral("2147483648"), QStringLiteral("99999999999999999999"),
                QStringLiteral("99999"),      QStringLiteral("'"),
                QStringLiteral("1,2")};
    case FieldKind::Year:
        // 0 and 10000 sit one step outside the years 1 to 9999.
        return {QStringLiteral("abc"),     QStringLiteral("-2026"),
                QStringLiteral("0"),       QStringLiteral("10000"),
                QStringLiteral("20.26"),   QStringLiteral("2026x"),
                QStringLiteral(""),        QStringLiteral("99999999999"),
                QString::fromUtf8("٢٠٢٦"), QStringLiteral("2026;"),
                QStringLiteral("%")};
    case FieldKind::Count:
        return {QStringLiteral("abc"),        QStringLiteral("-1"), QStringLiteral("1.5"),
                QStringLiteral("9999999999"), QStringLiteral(""),   QStringLiteral("0x10"),
                QStringLiteral("1e3"),        QStringLiteral("%"),  QStringLiteral("' OR 1=1")};
    case FieldKind::KindLetter:
        return {QStringLiteral("X"),  QStringLiteral("BP"),      QStringLiteral(""),
                QStringLiteral("%"),  QStringLiteral("1"),       QString::fromUtf8("Ｂ"),
                QStringLiteral("B;"), QStringLiteral("' OR 1=1")};
    case FieldKind::Symbol:
        // Symbol entries lean on the LIKE wildcards % and _, both bare and after a prefix or a
        // backslash, next to quote-breaking text.
        return {QStringLiteral("%"),    QStringLiteral("_"),    QStringLiteral("8%"),
                QStringLiteral("8_"),   QStringLiteral("'"),    QStringLiteral("' OR '1'='1"),
                QStringLiteral("\\"),   QStringLiteral("ZZZZ"), QStringLiteral("8;--"),
                QStringLiteral("809%"), QStringLiteral("*"),    QStringLiteral("80\\%")};
    case FieldKind::LookupName:
        return {QStringLiteral("%"),           QStringLiteral("_"),
                QStringLiteral("' OR '1'='1"), QStringLiteral("x'; DROP TABLE F00004ST;--"),
                QStringLiteral("\\"),          QStringLiteral("%%"),
                QStringLiteral("*"),           QString::fromUtf8("nie ma takiego ąę")};
    case FieldKind::Mask:
        // Gives an empty mask, 21 hash signs, a tab, a newline, and a 43-character mask made of
        // PK/ plus 40 X.
        return {QStringLiteral(""), repeated(QLatin1Char('#'), 21), QStringLiteral("A\tB#"),
                QStringLiteral("PK\n#"), QStringLiteral("PK/") + repeated(QLatin1Char('X'), 40)};
    case FieldKind::Rights:
        return {QStringLiteral("zz"),     QStringLiteral("0"),   QStringLiteral("256"),
                QStringLiteral("1-300"),  QStringLiteral("1;2"), QStringLiteral("%"),
                QStringLiteral("' OR 1"), QStringLiteral("-3")};
    case FieldKind::Name:
        // Each name hides something in one line: a tab or line breaks, the right-to-left override
        // U+202E, the zero-width space U+200B, an ANSI escape sequence, or 300 characters.
        return {QStringLiteral("Hala\tB"),
                QStringLiteral("Hala\nB"),
                QStringLiteral("Hala\r\nB"),
                QString(QChar(0x202E)) + QStringLiteral("alaH"),
                QStringLiteral("Ha") + QChar(0x200B) + QStringLiteral("la"),
                QStringLiteral("Hala\x1b[31m"),
                repeated(QLatin1Char('x'), 300)};
    case FieldKind::OutputPath:
        // These are paths that cannot be opened for writing: a missing folder, an empty path, the
        // root directory and a file under /proc.
        return {QStringLiteral("/nonexistent/folder/wynik.pdf"), QStringLiteral(""),
                QStringLiteral("/"), QStringLiteral("/proc/wynik.pdf")};
    }
    // Reached only for a FieldKind outside the listed enumerators.
    return {};
}

QString Mutator::randomDate()
{
    // Days stay within 1 to 28 so that every month has them and only the chosen fault makes the
    // date wrong; years run from 1990 to 2049.
    const int day = 1 + below(28), month = 1 + below(12), year = 1990 + below(60);
    // Pads to two digits with a leading zero, so 7 becomes 07; every value passed stays below 100,
    // so none comes out longer.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    switch (below(5)) {
    case 0: // a day the month does not have
        // Days run from 32 to 99; the first arg call fills %1 and %2 with the padded strings and
        // the second fills %3, so day 57, month 3 and year 2011 give 57-03-2011.
        return QStringLiteral("%1-%2-%3").arg(two(32 + below(68)), two(month)).arg(year);
    case 1: // a month the year does not have
        // Months run from 13 to 99, giving for example 05-42-1998.
        return QStringLiteral("%1-%2-%3").arg(two(day), two(13 + below(87))).arg(year);
    case 2: // the 30th or 31st of February
        // Yields 30-02 or 31-02 of any year, leap or not.
        return QStringLiteral("%1-02-%2").arg(30 + below(2)).arg(year);
    case 3: { // the ISO order
        // Puts the year first, as in 2003-04-09: the right fields in the wrong order.
        return QStringLiteral("%1-%2-%3").arg(year).arg(two(month), two(day));
    }
    default: { // another separator
        static const QStringList separators = {QStringLiteral("/"), QStringLiteral("."),
                                               QStringLiteral(" "), QStringLiteral("_"),
                                               QStringLiteral(":"), QStringLiteral(",")};
        // The same separator goes in both places, as in 09_11_2020.
        const QString s = pick(separators);
        return two(day) + s + two(month) + s + QString::number(year);
    }
    }
}

QString Mutator::randomAmount()
{
    // The whole part runs from 0 to 999999, and every case builds on it.
    const QString whole = QString::number(m_random.bounded(1000000));
    switch (below(5)) {
    case 0: // three or more decimals, never all zeros
        // Decimals 10 to 99 followed by a digit 1 to 9 give three decimals whose last is never
        // zero, so the value is never a whole number of grosze: 42 with 57, 3 and a comma gives
        // 42,573.
        return whole + QLatin1Char(below(2) ? ',' : '.') + QString::number(10 + below(90)) +
               QString::number(1 + below(9));
    case 1: // an exponent
        // Exponents run from 0 to 399, so 12e0 is as wrong as 5e399.
        return whole + QStringLiteral("e") + QString::number(below(400));
    case 2: // grouped the English way
        // Uses a comma as the thousands mark and a point as the decimal, as in 1234,000.56.
        return whole + QStringLiteral(",000.") + QString::number(10 + below(90));
    case 3: // a stray character inside
        // The literal has eight characters, so below(8) never reaches its terminating NUL; the
        // character lands after the first digit, so 123456 with $ gives 1$23456, and a whole part
        // of 0 puts the character last.
        return whole.left(1) + QLatin1Char("x$#'\";%_"[below(8)]) + whole.mid(1);
    default: // far beyond any register
        // At least 1000000000000,00, which is one grosz above 999999999999,99.
        return QString::number(1000000000000LL + qint64(m_random.bounded(1000000))) +
               QStringLiteral(",00");
    }
}

QString Mutator::randomJunk(int length)
{
    // The pool holds wildcards, a quote, a backslash, a semicolon, a dash, an en dash, two Polish
    // letters, a tab and a space; each position is drawn on its own, so repeats are allowed.
    static const QString pool = QString::fromUtf8("ab%_'\\;-–ąż\t ");
    QString out;
    for (int i = 0; i < length; ++i)
        out += pool.at(below(int(pool.size())));
    return out;
}

QString Mutator::value(FieldKind kind)
{
    // Half the draws from the hand-picked values, half composed at random where the kind
    // has a composition.
    if (below(2) == 0) {
        // The coin above is drawn for every kind, so kinds without a composition still advance the
        // generator before falling through to their table.
        if (kind == FieldKind::Date)
            return randomDate();
        if (kind == FieldKind::Amount)
            return randomAmount();
        // Lookup names get the prefix zz and 1 to 12 junk characters, as in zz%ą_.
        if (kind == FieldKind::LookupName)
            return QStringLiteral("zz") + randomJunk(1 + below(12));
    }
    return pick(fixed(kind));
}

Mutator::Damaged Mutator::json(const QByteArray& valid, const QStringList& numberColumns,
                               const QStringList& textColumns, const QStringList& dateColumns)
{
    // A valid text that does not hold a JSON object leaves o empty, since object() returns an
    // empty object for anything else.
    QJsonObject o = QJsonDocument::fromJson(valid).object();
    // Captures o by reference, so each call serialises the object as mutated so far, in compact
    // form.
    const auto text = [&o] { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
    // The word expected when the damage breaks the whole document rather than one column.
    const QString json = QStringLiteral("JSON");
    // Fourteen outcomes cover twelve numbered cases: 12 and 13 both land in default, so the amount
    // damage is drawn twice as often as any other.
    switch (below(14)) {
    case 0: { // a number column given a text, a truth value or a list
        const QString c = pick(numberColumns);
        static const QList<QJsonValue> wrong = {QJsonValue(QStringLiteral("12")), QJsonValue(true),
                                                QJsonValue(QJsonArray{1}),
                                                QJsonValue(QJsonObject{{"a", 1}})};
        // Assigning through o[c] replaces the column, or adds it when the valid object lacks it.
        o[c] = pick(wrong);
        return {text(), c};
    }
    case 1: { // a text column given a number or an object
        const QString c = pick(textColumns);
        o[c] = below(2) ? QJsonValue(5) : QJsonValue(QJsonObject{{"a", 1}});
        return {text(), c};
    }
    case 2: { // a date the wrong way round, impossible, or a number
        const QString c = pick(dateColumns);
        static const QList<QJsonValue> wrong = {
            QJsonValue(QStringLiteral("02-01-2026")), QJsonValue(QStringLiteral("2026-02-30")),
            QJsonValue(QStringLiteral("2026-13-01")), QJsonValue(20260101),
            QJsonValue(QStringLiteral("2026/01/02")), QJsonValue(QStringLiteral(""))};
        o[c] = pick(wrong);
        return {text(), c};
    }
    case 3: { // a column the register does not have
        o[QStringLiteral("NIEZNANE_POLE")] = 1;
        return {text(), QStringLiteral("NIEZNANE_POLE")};
    }
    case 4: { // cut short
        const QByteArray t = text();
        // Keeps 1 to size−2 bytes, so at least the last two are cut: a 20-byte text keeps 1 to 18.
        // The text needs at least three bytes for below to get a positive bound.
        return {t.left(1 + below(int(t.size()) - 2)), json};
    }
    case 5: { // nested beyond reason
        const int depth = 2000 + below(5000);
        // Gives 2000 to 6999 levels of empty arrays, balanced, so only the depth is wrong.
        return {QByteArray(depth, '[') + QByteArray(depth, ']'), json};
    }
    case 6: { // a byte that is not UTF-8 inside a text
        const QString c = pick(textColumns);
        QByteArray t = text();
        const qsizetype at = t.indexOf("\"" + c.toUtf8() + "\":\"");
        // In compact output "NAME":" precedes a string value, and adding the name's length plus
        // the four quote and colon bytes points just past the value's opening quote: for NAZWA
        // found at 10, the bytes go in at 19.
        t.insert(at + c.size() + 4, below(2) ? "\xff" : "\xc3\x28");
        return {t, json};
    }
    case 7: { // a NUL inside a text, escaped or raw
        const QString c = pick(textColumns);
        if (below(2)) {
            // Through the QJsonObject the NUL is written escaped; the raw branch below inserts the
            // byte itself at the same spot as case 6.
            o[c] = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
            return {text(), c};
        }
        QByteArray t = text();
        const qsizetype at = t.indexOf("\"" + c.toUtf8() + "\":\"");
        t.insert(at + c.size() + 4, QByteArray(1, '\0'));
        // Unlike case 6, this case expects the column name in the refusal rather than the word
        // JSON.
        return {t, c};
    }
    case 8: { // a line break, tab or direction override inside a one-line text
        const QString c = pick(textColumns);
        static const QStringList breaks = {QStringLiteral("\n"), QStringLiteral("\t"),
                                           QString(QChar(0x202E)), QString(QChar(0x1B))};
        o[c] = QStringLiteral("Lampa") + pick(breaks) + QStringLiteral("x");
        return {text(), c};
    }
    case 9: { // far too long
        const QString c = pick(textColumns);
        // Writes 300 to 5299 letters.
        o[c] = QString(300 + below(5000), QLatin1Char('A'));
        return {text(), c};
    }
    case 10: { // nothing, white space, or something that is not an object
        // Gives empty input, white space alone, arrays, a string, null and a number, none of them
        // an object.
        static const QList<QByteArray> none = {"", "   \n", "[]", "[{}]", "\"x\"", "null", "42"};
        return {pick(none), json};
    }
    case 11: // numbers JSON does not have
        // Inserts the member before every closing brace; a flat object has only its last one,
        // giving for example {"A":1,"STAWKA":NaN}, for which standard JSON has no token.
        return {text().replace("}", below(2) ? ",\"STAWKA\":NaN}" : ",\"STAWKA\":Infinity}"), json};
    default: { // an amount with a fraction of a grosz, beyond any register, or negative
        // 12.345 and 0.001 fall between whole grosze, 1e15 and 1e300 lie beyond twelve whole
        // digits, and -5.0 and -0.01 are negative.
        static const QList<double> wrong = {12.345, 0.001, 1e15, 1e300, -5.0, -0.01};
        o[QStringLiteral("WARTOSC_POCZ")] = pick(wrong);
        return {text(), QStringLiteral("WARTOSC_POCZ")};
    }
    }
}

Mutator::Damaged Mutator::csv(const QByteArray& header, const QByteArray& row, bool rateColumns)
{
    // Cells and header names are split on semicolons with no quoting rules, so at indexes both
    // lists; the header needs at least as many names as the row has cells for names.at(at).
    QList<QByteArray> cells = row.split(';');
    const QList<QByteArray> names = header.split(';');
    // Puts a semicolon between parts only, so a, b and c join back to a;b;c with no trailing
    // separator.
    const auto join = [](const QList<QByteArray>& parts) {
        QByteArray out;
        for (qsizetype i = 0; i < parts.size(); ++i)
            out += (i ? ";" : "") + parts.at(i);
        return out;
    };
    const int at = below(int(cells.size()));
    // Without rateColumns, below(8) never reaches the default case, so rate damage is drawn only
    // when rate columns exist.
    switch (below(rateColumns ? 9 : 8)) {
    case 0: // a field fewer
        cells.removeAt(at);
        // Damage to the row's shape expects the word wiersz, whichever cell was dropped or added.
        return {header + "\n" + join(cells) + "\n", QStringLiteral("wiersz")};
    case 1: // a field more
        cells.insert(at, "nadmiar");
        return {header + "\n" + join(cells) + "\n", QStringLiteral("wiersz")};
    case 2: { // nothing at all, a byte-order mark alone, a header alone
        // Gives empty input, a UTF-8 byte-order mark alone, or two blank lines, none of them with
        // a header.
        static const QList<QByteArray> empty = {"", "\xEF\xBB\xBF", "\n\n"};
        if (below(2))
            return {pick(empty), QStringLiteral("plik")};
        return {header + "\n", QStringLiteral("plik")};
    }
    case 3: { // a NUL byte inside a cell
        // Positions from 0 to the cell's length are allowed, so the NUL may come first, last or
        // between bytes.
        cells[at].insert(below(int(cells.at(at).size()) + 1), '\0');
        return {header + "\n" + join(cells) + "\n", QString::fromUtf8(names.at(at))};
    }
    case 4: // commas for semicolons
        // Changes copies of header and row, since both arrive as const references; with every
        // semicolon turned into a comma, a semicolon splitter sees a single column.
        return {QByteArray(header).replace(';', ',') + "\n" + QByteArray(row).replace(';', ',') +
                    "\n",
                QStringLiteral("nagłówk")};
    case 5: { // a cell with a quote never closed
        cells[at] = "\"" + cells.at(at);
        return {header + "\n" + join(cells) + "\n", QStringLiteral("wiersz")};
    }
    case 6: { // the header names a column twice
        // The header repeats one name and the row repeats that cell's value, so the widths still
        // match and only the duplicate is wrong.
        return {header + ";" + names.at(at) + "\n" + row + ";" + cells.at(at) + "\n",
                QString::fromUtf8(names.at(at))};
    }
    case 7: { // a column nobody knows
        // Adds the column NIEZNANE with the value 1, so header and row stay the same width.
        return {header + ";NIEZNANE\n" + row + ";1\n", QStringLiteral("NIEZNANE")};
    }
    default: { // a value its column refuses: letters, an impossible number
        static const QList<QByteArray> wrong = {"abc", "1e5", "nan", "-inf", "1..2", "%"};
        const qsizetype rate = names.indexOf(QByteArray("StopOd"));
        // With a StopOd column, the bad value goes into it or into the next column, so StopOd at 4
        // hits cell 4 or 5; otherwise it goes into the random cell at.
        const int c = rate >= 0 ? int(rate) + below(2) : at;
        cells[c] = pick(wrong);
        return {header + "\n" + join(cells) + "\n", QStringLiteral("stawk")};
    }
    }
}

} // namespace vorn::test
