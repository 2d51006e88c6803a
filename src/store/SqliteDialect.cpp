/*
 * Adapts the store to SQLite. It names the driver and the database file, configures each
 * connection, maps column types to declarations and back, converts Qt values to stored forms and
 * back, and sorts engine error codes into busy, duplicate-key and read-only cases. toDb writes
 * dates and moments as text through momentText, and fromDb reads them back with the ISO reader or
 * parseDateTime. afterOpen must run on every new connection, because the UPPER and LOWER functions
 * it registers belong to that connection alone. DefaultDialect hands out one shared instance, and
 * ScopeDialect replaces it with a server dialect when a placement is found.
 */
#include "store/SqlDialect.h"

#include "common/Errors.h"
#include "store/Database.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <array>
#include <sqlite3.h>

namespace vorn {

namespace {

// The fallback format for dates outside years 1 to 9999, where the ISO writer's output differs.
const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Only parseDateTime reads these two forms; the writer uses the ISO forms, which give the same
// text with a space in place of "T".
const QString kDateTimeMsForm = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// The stored form of a date; the ISO writer is several times quicker than a format's and
// writes the same for every four-digit year.
QString dateText(QDate d)
{
    return d.year() >= 1 && d.year() <= 9999 ? d.toString(Qt::ISODate) : d.toString(kDateForm);
}

// The stored form of a moment, a date's being its midnight's. The rows of one save carry
// the same few dates and moments over and over, so the last few are kept with their texts.
QString momentText(QDate d, QTime t)
{
    struct Kept
    {
        QDate date;
        QTime time;
        QString text;
    };
    // The cache is per thread, so no locking is needed. Its four slots are overwritten in turn,
    // oldest first.
    thread_local std::array<Kept, 4> kept;
    thread_local std::size_t next = 0;
    for (const Kept& k : kept)
        if (k.date == d && k.time == t && !k.text.isNull())
            return k.text;
    // Midnight is stored as the bare date text. Any other time adds a space and HH:mm:ss, and
    // ".zzz" as well only when the milliseconds are not zero; for example 14:05:30.250 gives the
    // date, " 14:05:30.250".
    QString text = t == QTime(0, 0) ? dateText(d)
                                    : dateText(d) + QLatin1Char(' ') +
                                          t.toString(t.msec() ? Qt::ISODateWithMs : Qt::ISODate);
    kept[next] = {d, t, text};
    // With four slots, next runs 0, 1, 2, 3, 0, so the fifth distinct moment replaces the first.
    next = (next + 1) % kept.size();
    return text;
}

// Any refusal is raised as SqlFailure carrying the QSqlError, so callers can pass it to the
// isBusy-style checks.
void execPragma(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw SqlFailure(q.lastError().text(), q.lastError());
}

// A 10-character text is read as a date at midnight, and an invalid date there gives an invalid
// result. Longer texts have "T" replaced by a space and are tried first with milliseconds on the
// first 23 characters, then without on the first 19, so a zone suffix or extra digits are cut off.
QDateTime parseDateTime(const QString& s)
{
    if (s.size() == 10)
        return QDateTime(QDate::fromString(s, kDateForm), QTime(0, 0));
    QString t = s;
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime dt = QDateTime::fromString(t.left(23), kDateTimeMsForm);
    if (!dt.isValid())
        dt = QDateTime::fromString(t.left(19), kDateTimeForm);
    return dt;
}

// UPPER() and LOWER() over all of Unicode, as PostgreSQL folds in a UTF-8 database.
template <bool Upper> void foldCase(sqlite3_context* context, int, sqlite3_value** args)
{
    // NULL stays NULL, as with the built-in functions.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    // The text is read by its byte count rather than up to a terminating zero.
    const QString in = QString::fromUtf8(text, sqlite3_value_bytes(args[0]));
    const QByteArray out = (Upper ? in.toUpper() : in.toLower()).toUtf8();
    // out is destroyed on return, so SQLITE_TRANSIENT makes the engine take its own copy.
    sqlite3_result_text(context, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void registerCaseFolding(QSqlDatabase& db)
{
    // The driver exposes the connection as a QVariant. Its type name is checked before the cast,
    // because any other driver's handle would be misread.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DataError(QStringLiteral("Sterownik SQLite nie udostępnia połączenia."));
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    // DETERMINISTIC tells the engine that equal input gives equal output, which lets it use the
    // functions in indexed expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // Registering under the built-in names replaces SQLite's ASCII-only upper and lower for this
    // connection only.
    if (sqlite3_create_function_v2(connection, "upper", 1, flags, nullptr, &foldCase<true>, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(connection, "lower", 1, flags, nullptr, &foldCase<false>,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DataError(QString::fromUtf8(sqlite3_errmsg(connection)));
}

} // namespace

QString SqliteDialect::driverName() const
{
    return QStringLiteral("QSQLITE");
}

QString SqliteDialect::databaseName(const QString& folder, const QString& fileName) const
{
    return QDir(folder).filePath(fileName);
}

void SqliteDialect::beforeOpen(QSqlDatabase& db, const OpenOptions& options) const
{
    // Sets the driver's busy wait before the file is opened, so that even the first statements
    // wait on a locked file.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
}

QString SqliteDialect::busyTimeout(int ms) const
{
    return QStringLiteral("PRAGMA busy_timeout = %1").arg(ms);
}

void SqliteDialect::afterOpen(QSqlDatabase& db, const OpenOptions& options) const
{
    registerCaseFolding(db);
    // With LIKE case-sensitive, a search that ignores case goes through caseInsensitiveColumn's
    // UPPER on both sides.
    execPragma(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    execPragma(db, busyTimeout(options.busyTimeoutMs));
    execPragma(db, options.writeAheadLog ? QStringLiteral("PRAGMA journal_mode = WAL")
                                         : QStringLiteral("PRAGMA journal_mode = DELETE"));
    execPragma(db, options.synchronousWrites ? QStringLiteral("PRAGMA synchronous = FULL")
                                             : QStringLiteral("PRAGMA synchronous = OFF"));
}

// The declarations written here are exactly the ones columns() recognises when reading a table
// back; for example, a Text column of length 20 gives "VARCHAR(20)".
QString SqliteDialect::columnType(const ColumnDef& column) const
{
    switch (column.type) {
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(column.length);
    case ColumnType::Float:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Date:
        return QStringLiteral("DATE");
    case ColumnType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the enum, which gives an empty declaration.
    return {};
}

QString SqliteDialect::engineName() const
{
    return QStringLiteral("SQLite");
}

QString SqliteDialect::caseInsensitiveColumn(const QString& column) const
{
    // UPPER resolves to foldCase on connections set up by afterOpen, so accented letters compare
    // without regard to case too.
    return QStringLiteral("UPPER(%1)").arg(column);
}

bool SqliteDialect::forwardOnlyQueries() const
{
    return true;
}

QString SqliteDialect::beginWrite() const
{
    // IMMEDIATE takes the write lock at the start of the transaction, so a busy file is reported
    // here rather than at the first write inside it.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteDialect::lockTable(const QString&) const
{
    // BEGIN IMMEDIATE holds the whole database against other writers.
    return {};
}

QString SqliteDialect::nullSafeEquals(const QString& column, const QString& parameter) const
{
    // IS treats two NULLs as equal, where "=" would give NULL and match no row.
    return column + QStringLiteral(" IS ") + parameter;
}

bool SqliteDialect::isBusy(const QSqlError& error) const
{
    // SQLITE_BUSY and SQLITE_LOCKED, also in their extended forms.
    const int code = error.nativeErrorCode().toInt();
    // The low byte of an extended code is its primary code; for example, 517 & 0xff is 5.
    return (code & 0xff) == 5 || (code & 0xff) == 6;
}

bool SqliteDialect::isDuplicateKey(const QSqlError& error) const
{
    // SQLITE_CONSTRAINT_PRIMARYKEY and SQLITE_CONSTRAINT_UNIQUE, or their plain code.
    const int code = error.nativeErrorCode().toInt();
    // The plain code is shared with other constraint failures, so only the UNIQUE text marks it as
    // a duplicate.
    return code == 1555 || code == 2067 ||
           (code == 19 && error.databaseText().contains(QLatin1String("UNIQUE constraint")));
}

bool SqliteDialect::isConnectionLost(const QSqlError&) const
{
    return false; // the file is opened, not connected to
}

bool SqliteDialect::isReadOnly(const QSqlError& error) const
{
    // SQLITE_READONLY, and SQLITE_CANTOPEN where a journal cannot be created beside the file.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    // The extended code is masked the same way as in isBusy.
    return code == 8 || code == 14;
}

QStringList SqliteDialect::tables(QSqlDatabase& db) const
{
    // QSql::Tables lists user tables only, without views or system tables.
    return db.tables(QSql::Tables);
}

QList<ColumnInfo> SqliteDialect::columns(QSqlDatabase& db, const QString& table) const
{
    // Expects the declaration to be upper-case already; the declared type is upper-cased before
    // matching.
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    QSqlQuery q(db);
    // A table name cannot be bound; only names of the fixed layout come here.
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        throw DataError(q.lastError().text());
    QList<ColumnInfo> out;
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(1).toString();
        // table_info gives the column name in field 1 and the declared type in field 2.
        const QString type = q.value(2).toString().toUpper();
        if (type == QLatin1String("INTEGER"))
            c.type = ColumnType::Integer;
        else if (type == QLatin1String("DOUBLE PRECISION"))
            c.type = ColumnType::Float;
        else if (type == QLatin1String("DATE"))
            c.type = ColumnType::Date;
        else if (type == QLatin1String("TIMESTAMP"))
            c.type = ColumnType::DateTime;
        else if (type == QLatin1String("TEXT"))
            c.type = ColumnType::Memo;
        else if (const auto m = varchar.match(type); m.hasMatch()) {
            c.type = ColumnType::Text;
            // For example, "VARCHAR(40)" becomes Text with length 40. Any declaration that
            // columnType does not write throws.
            c.length = m.captured(1).toInt();
        } else
            throw DataError(
                QStringLiteral("Nieznany typ kolumny %1.%2: %3").arg(table, c.name, type));
        out << c;
    }
    return out;
}

QVariant SqliteDialect::toDb(const QVariant& value) const
{
    // Invalid and null values pass through unchanged and bind as NULL.
    if (!value.isValid() || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A date stores as its midnight, which momentText writes as the bare date text.
        return momentText(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // An invalid moment becomes an empty string rather than NULL.
        return dt.isValid() ? momentText(dt.date(), dt.time()) : QString();
    }
    case QMetaType::Bool:
        // A boolean is stored as 1 or 0.
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QVariant SqliteDialect::fromDb(const QVariant& value, ColumnType type) const
{
    if (!value.isValid() || value.isNull())
        return QVariant(); // a null of every type reads as the same null
    switch (type) {
    case ColumnType::Integer:
        // The engine may hand back any storage class, so each value is converted to the type the
        // column declares.
        return value.toLongLong();
    case ColumnType::Float:
        return value.toDouble();
    case ColumnType::Text:
    case ColumnType::Memo:
        return value.toString();
    case ColumnType::Date: {
        const QString s = value.toString();
        // The ISO reading is the stored form and several times quicker than a format's.
        return s.size() >= 10 ? QVariant(QDate::fromString(s.left(10), Qt::ISODate)) : QVariant();
    }
    case ColumnType::DateTime: {
        const QDateTime dt = parseDateTime(value.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    // Reached only for a value outside the enum; the value is returned as read.
    return value;
}

std::shared_ptr<const SqlDialect> DefaultDialect()
{
    // A function-local static is built once, and its initialisation is thread-safe, so every
    // caller shares the same dialect.
    static const auto dialect = std::make_shared<SqliteDialect>();
    return dialect;
}

std::shared_ptr<const SqlDialect> ScopeDialect(Scope scope, const QString& folder)
{
    // A placement found for the scope and folder gets a dialect of its own; otherwise the shared
    // SQLite one is used.
    if (auto placement = ReadServerPlacement(scope, folder))
        return std::make_shared<PostgresDialect>(std::move(*placement));
    return DefaultDialect();
}

} // namespace vorn
