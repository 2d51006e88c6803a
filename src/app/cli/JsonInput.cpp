/*
 * Reads JSON input for the command line and checks it strictly. parseObject accepts only one
 * object, onlyFields rejects unknown keys, and each typed accessor checks a value's JSON type
 * before converting it. Every failure throws a ValidationError whose message starts with a path
 * built by the caller, such as "details.NAME", so the user sees where the input went wrong. row()
 * combines these checks, converting an object into a Row by the column types of a table
 * definition.
 */
#include "app/cli/JsonInput.h"

#include "common/Errors.h"
#include "store/TableDef.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vorn::cli {

namespace {

[[noreturn]] void fail(const QString& where, const QString& what)
{
    // An empty where gives the bare message; otherwise the message reads "where: what".
    throw ValidationError(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
}

QDateTime dateTime(const QJsonValue& value, const QString& where)
{
    // Accepts a date in year-month-day digits, optionally followed by T with hours and minutes and
    // optional seconds, with no fractions or zone. Group 1 is the date, 3 the hours, 4 the minutes
    // and 6 the seconds.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(T(\\d{2}):(\\d{2})(:(\\d{2}))?)?$"));
    if (!value.isString())
        fail(where, QStringLiteral("oczekiwano daty w postaci \"rrrr-mm-dd\""));
    const auto m = form.match(value.toString());
    if (!m.hasMatch())
        fail(where, QStringLiteral("oczekiwano daty w postaci \"rrrr-mm-dd\""));
    // The pattern checks only the shape. QDate refuses impossible values such as month 13 or the
    // 30th of February.
    const QDate d = QDate::fromString(m.captured(1), Qt::ISODate);
    if (!d.isValid())
        fail(where, QStringLiteral("niemożliwa data \"%1\"").arg(value.toString()));
    // Without a time part the value is midnight. With one, QTime refuses values such as hour 24 or
    // minute 60.
    QTime t(0, 0);
    if (m.hasCaptured(2)) {
        t = QTime(m.captured(3).toInt(), m.captured(4).toInt(),
                  m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!t.isValid())
            fail(where, QStringLiteral("niemożliwa godzina \"%1\"").arg(value.toString()));
    }
    return QDateTime(d, t);
}

QString syntaxErrorText(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("niezamknięty obiekt");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("brak dwukropka po nazwie pola");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("niezamknięta tablica");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("brak przecinka między wartościami");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("niedozwolona wartość");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("dane urywają się w liczbie");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("niepoprawna liczba");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("niepoprawny znak po \\");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("niepoprawny zapis UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("niezamknięty tekst");
    case QJsonParseError::MissingObject:
        return QStringLiteral("oczekiwano obiektu");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("zbyt głębokie zagnieżdżenie");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("zbyt duży dokument");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("nadmiarowe znaki za końcem danych");
    default:
        return QStringLiteral("błąd składni");
    }
}

// Line and column (both from 1) of a byte offset of the input, the column in characters.
QString position(const QByteArray& text, qsizetype offset)
{
    const QByteArray before = text.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("wiersz %1, kolumna %2").arg(line).arg(column);
}

} // namespace

QJsonObject JsonInput::parseObject(const QByteArray& text)
{
    // Whitespace-only input gets its own message rather than a parser error.
    if (text.trimmed().isEmpty())
        fail({}, QStringLiteral("brak danych JSON na wejściu"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // A parser error is reported with the line and column derived from its byte offset plus a
    // Polish description of the error.
    if (error.error != QJsonParseError::NoError)
        fail({}, QStringLiteral("niepoprawny JSON na wejściu (%1): %2")
                     .arg(position(text, error.offset), syntaxErrorText(error.error)));
    // Valid JSON that is an array or a scalar is refused, because callers read fields from one
    // object.
    if (!doc.isObject())
        fail({}, QStringLiteral("na wejściu oczekiwano jednego obiektu JSON"));
    return doc.object();
}

void JsonInput::onlyFields(const QJsonObject& object, const QStringList& known,
                           const QString& where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The first unknown key fails. Its path is "where.key", or the bare key when where is
        // empty.
        if (!known.contains(it.key()))
            fail(where.isEmpty() ? it.key() : where + QLatin1Char('.') + it.key(),
                 QStringLiteral("nieznane pole"));
    }
}

QJsonValue JsonInput::required(const QJsonObject& object, const QString& key, const QString& where)
{
    // A key present with a null value passes; only a missing key fails.
    if (!object.contains(key))
        fail(where, QStringLiteral("brak pola \"%1\"").arg(key));
    return object.value(key);
}

int JsonInput::integer(const QJsonValue& value, const QString& where)
{
    // The NaN default also fails the truncation test for non-numbers. Fractions and magnitudes
    // above 2147483647 are refused, so 3.0 gives 3 while 3.5, 3e10 and -2147483648 fail.
    const double d = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::trunc(d) != d || std::fabs(d) > 2147483647.0)
        fail(where, QStringLiteral("oczekiwano liczby całkowitej"));
    return static_cast<int>(d);
}

double JsonInput::number(const QJsonValue& value, const QString& where)
{
    if (!value.isDouble())
        fail(where, QStringLiteral("oczekiwano liczby"));
    return value.toDouble();
}

QString JsonInput::text(const QJsonValue& value, const QString& where)
{
    if (!value.isString())
        fail(where, QStringLiteral("oczekiwano tekstu"));
    return value.toString();
}

QDate JsonInput::date(const QJsonValue& value, const QString& where)
{
    const QDateTime dt = dateTime(value, where);
    // Uses the same parser as date-times but refuses any time other than midnight, so an explicit
    // T00:00 is still accepted as a plain date.
    if (dt.time() != QTime(0, 0))
        fail(where, QStringLiteral("oczekiwano daty bez godziny"));
    return dt.date();
}

QJsonObject JsonInput::object(const QJsonValue& value, const QString& where)
{
    if (!value.isObject())
        fail(where, QStringLiteral("oczekiwano obiektu"));
    return value.toObject();
}

QJsonArray JsonInput::array(const QJsonValue& value, const QString& where)
{
    if (!value.isArray())
        fail(where, QStringLiteral("oczekiwano tablicy"));
    return value.toArray();
}

Row JsonInput::row(const QJsonValue& value, const QString& table, const QString& where)
{
    // An unknown table name fails with the table named in the message.
    const TableDef* layout = FindTable(table);
    if (!layout)
        fail(where, QStringLiteral("nieznana tabela %1").arg(table));
    const QJsonObject o = object(value, where);
    Row row;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString column = it.key();
        const QString at = where + QLatin1Char('.') + column;
        // Even if column() finds a definition under a name not identical to the key, the key is
        // refused, so only exact column names pass.
        const ColumnDef* def = layout->column(column);
        // Exact names only: a misspelt column must not pass as a missing value.
        if (!def || def->name != column)
            fail(at, QStringLiteral("nieznana kolumna"));
        const QJsonValue v = it.value();
        // JSON null sets the column to null whatever its type, with no further check.
        if (v.isNull()) {
            row.setNull(column);
            continue;
        }
        // Each column type maps to one accessor. Text and Memo both expect strings, DateTime keeps
        // the time part, and Date refuses it.
        switch (def->type) {
        case ColumnType::Integer:
            row.set(column, integer(v, at));
            break;
        case ColumnType::Float:
            row.set(column, number(v, at));
            break;
        case ColumnType::Text:
        case ColumnType::Memo:
            row.set(column, text(v, at));
            break;
        case ColumnType::Date:
            row.set(column, date(v, at));
            break;
        case ColumnType::DateTime:
            row.set(column, dateTime(v, at));
            break;
        }
    }
    return row;
}

} // namespace vorn::cli
