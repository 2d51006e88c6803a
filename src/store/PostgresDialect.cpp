/*
 * Implements the PostgreSQL dialect over Qt's QPSQL driver, and m_placement, checked in the
 * constructor, is its only state. beforeOpen sets host, port, user and connect options and checks
 * the password file before the driver connects; afterOpen then sets the session's schema,
 * search_path, lock timeout and commit durability. columnType and columns are inverse mappings
 * between the program's column types and the catalog's type names. toDb and fromDb carry dates and
 * timestamps as text in the forms below and normalise other values. The is* methods classify a
 * QSqlError by its SQLSTATE, with a text fallback for lost connections.
 */
#include "store/SqlDialect.h"

#include "common/Errors.h"
#include "store/Database.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace vorn {

namespace {

// toDb writes in these forms and parseDateTime reads them back. The form with milliseconds is used
// only when a value has any.
const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateTimeMsForm = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Letters whose fold shows whether the database knows Polish.
const QString kPolishLower = QStringLiteral("ąćęłńóśźż");
const QString kPolishUpper = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");

// Returns the executed query so callers can read its rows. A failure throws SqlFailure with the
// driver's text and the error itself.
QSqlQuery run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw SqlFailure(q.lastError().text(), q.lastError());
    return q;
}

// The password file the client library reads: the one named, $PGPASSFILE, or ~/.pgpass.
QString passwordFile(const ServerAddress& server)
{
    if (!server.passFile.isEmpty())
        return server.passFile;
    // An empty variable counts as unset.
    const QString env = qEnvironmentVariable("PGPASSFILE");
    if (!env.isEmpty())
        return env;
    return QDir::home().filePath(QStringLiteral(".pgpass"));
}

// The client library silently passes over a password file that others may read, and the
// login then fails without a word about why; say it in Polish instead.
void checkPasswordFile(const ServerAddress& server)
{
#ifndef Q_OS_WIN
    const QString file = passwordFile(server);
    const QFileInfo info(file);
    // A missing file is an error only when named explicitly; a missing default file is passed
    // over.
    if (!info.exists()) {
        if (!server.passFile.isEmpty())
            throw DataError(QStringLiteral("Nie znaleziono pliku haseł %1.")
                                .arg(QDir::toNativeSeparators(file)));
        return;
    }
    // Any group or other bit refuses the file: mode 0640 fails for its group read bit, while 0600
    // passes.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & others)
        throw DataError(QStringLiteral("Plik haseł %1 mogą czytać inni użytkownicy.\nNależy "
                                       "nadać mu prawa 0600 (chmod 600 %1).")
                            .arg(QDir::toNativeSeparators(file)));
#else
    // On Windows no permission check is made.
    Q_UNUSED(server);
#endif
}

QString connectValue(const QString& value)
{
    QString v = value;
    // Backslashes are doubled before quotes are escaped. For a'b this gives 'a\'b'; in the other
    // order the quote's new backslash would be doubled too, giving a\\'b, which ends the value
    // early.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QDateTime parseDateTime(const QString& s)
{
    // Ten characters means a date alone, read as midnight.
    if (s.size() == 10)
        return QDateTime(QDate::fromString(s, kDateForm), QTime(0, 0));
    QString t = s;
    // A 'T' separator becomes a space. left(23) keeps three fractional digits of a longer fraction
    // and drops any zone suffix, and the 19-character form is the fallback for values with no
    // fraction. When neither form parses, the result is an invalid QDateTime.
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime dt = QDateTime::fromString(t.left(23), kDateTimeMsForm);
    if (!dt.isValid())
        dt = QDateTime::fromString(t.left(19), kDateTimeForm);
    return dt;
}

} // namespace

PostgresDialect::PostgresDialect(ServerPlacement placement) : m_placement(std::move(placement))
{
    // The schema name is spliced into SQL text by afterOpen, not bound, so it is checked once
    // here.
    if (!IsPlainSchemaName(m_placement.schema))
        throw DataError(QStringLiteral("Niepoprawna nazwa schematu: %1").arg(m_placement.schema));
}

QString PostgresDialect::driverName() const
{
    return QStringLiteral("QPSQL");
}

QString PostgresDialect::databaseName(const QString&, const QString&) const
{
    // Both arguments are ignored; the name always comes from the placement.
    return m_placement.server.database;
}

void PostgresDialect::beforeOpen(QSqlDatabase& db, const OpenOptions&) const
{
    const ServerAddress& s = m_placement.server;
    // An invalid handle means the QPSQL driver was not loaded, and the message names the package
    // that provides it.
    if (!db.isValid())
        throw DataError(QStringLiteral("Brak sterownika PostgreSQL (QPSQL); na Debianie "
                                       "dostarcza go pakiet libqt6sql6-psql."));
    // Runs before any option is set, so a bad password file is reported before a connection is
    // tried.
    checkPasswordFile(s);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    // A server that stops answering is noticed within about a minute, not after hours.
    QStringList options{
        QStringLiteral("connect_timeout=10"),     QStringLiteral("application_name=vornst"),
        QStringLiteral("keepalives=1"),           QStringLiteral("keepalives_idle=30"),
        QStringLiteral("keepalives_interval=10"), QStringLiteral("keepalives_count=3")};
    if (!s.passFile.isEmpty()) {
        // Qt separates connect options with ';', so a path containing one cannot be passed and is
        // refused instead of being split.
        if (s.passFile.contains(QLatin1Char(';')))
            throw DataError(QStringLiteral("Ścieżka pliku haseł nie może zawierać znaku \";\"."));
        options << QStringLiteral("passfile=") + connectValue(s.passFile);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

void PostgresDialect::afterOpen(QSqlDatabase& db, const OpenOptions& options) const
{
    // Hides notices such as the one CREATE SCHEMA IF NOT EXISTS raises for an existing schema.
    run(db, QStringLiteral("SET client_min_messages = warning"));
    if (options.createSchema) {
        // Checked only when creating the schema: UPPER must fold every Polish lower-case letter to
        // its capital, or caseInsensitiveColumn's UPPER would compare such names wrongly.
        QSqlQuery q = run(db, QStringLiteral("SELECT UPPER('%1')").arg(kPolishLower));
        if (!q.next() || q.value(0).toString() != kPolishUpper)
            throw DataError(
                QStringLiteral("Baza danych %1 na serwerze nie rozróżnia wielkości polskich "
                               "liter.\nPotrzebna jest baza w kodowaniu UTF8 z regułami znaków "
                               "języka (LC_CTYPE) C.UTF-8 lub pl_PL.UTF-8.")
                    .arg(m_placement.server.database));
        run(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m_placement.schema));
    }
    // Unqualified table names resolve to the schema, and current_schema() in tables() and
    // columns() returns it.
    run(db, QStringLiteral("SET search_path TO %1").arg(m_placement.schema));
    run(db, busyTimeout(options.busyTimeoutMs));
    // A commit returns when the server has its record on disk, whatever the server's default:
    // a saved operation survives the server's crash.
    run(db, options.synchronousWrites ? QStringLiteral("SET synchronous_commit = on")
                                      : QStringLiteral("SET synchronous_commit = off"));
}

QString PostgresDialect::engineName() const
{
    return QStringLiteral("PostgreSQL");
}

QString PostgresDialect::columnType(const ColumnDef& column) const
{
    switch (column.type) {
    case ColumnType::Integer:
        // columns() reads these back as integer, character varying, double precision, date,
        // timestamp without time zone and text.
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
    // Reached only for a value outside the enum.
    return {};
}

QString PostgresDialect::caseInsensitiveColumn(const QString& column) const
{
    // Case folding of Polish letters depends on the check afterOpen makes for new schemas.
    return QStringLiteral("UPPER(%1)").arg(column);
}

bool PostgresDialect::forwardOnlyQueries() const
{
    // Results may be scrolled back and forth.
    return false;
}

QString PostgresDialect::beginWrite() const
{
    return QStringLiteral("BEGIN");
}

QString PostgresDialect::lockTable(const QString& table) const
{
    // Keeps out every other writer of the table, and itself, but no reader.
    return QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
}

QString PostgresDialect::nullSafeEquals(const QString& column, const QString& parameter) const
{
    // Two NULLs compare equal here, so a null parameter matches a null column, where '=' would
    // match nothing.
    return column + QStringLiteral(" IS NOT DISTINCT FROM ") + parameter;
}

bool PostgresDialect::isBusy(const QSqlError& error) const
{
    // lock_not_available (the lock timeout), serialization_failure, deadlock_detected.
    const QString state = error.nativeErrorCode();
    return state == QLatin1String("55P03") || state == QLatin1String("40001") ||
           state == QLatin1String("40P01");
}

bool PostgresDialect::isDuplicateKey(const QSqlError& error) const
{
    return error.nativeErrorCode() == QLatin1String("23505");
}

bool PostgresDialect::isReadOnly(const QSqlError& error) const
{
    // read_only_sql_transaction (a standby or a read-only default) and insufficient_privilege
    // (a role allowed to read only).
    const QString state = error.nativeErrorCode();
    return state == QLatin1String("25006") || state == QLatin1String("42501");
}

bool PostgresDialect::isConnectionLost(const QSqlError& error) const
{
    // Connection exceptions (class 08) and the server shutting down (57P01 to 57P03); a
    // connection cut without a word carries no state, only the client library's text.
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return true;
    // The fallback looks for these phrases as case-sensitive substrings of both texts joined.
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    return text.contains(QLatin1String("server closed the connection")) ||
           text.contains(QLatin1String("no connection to the server")) ||
           text.contains(QLatin1String("connection to server")) ||
           text.contains(QLatin1String("terminating connection"));
}

QString PostgresDialect::busyTimeout(int ms) const
{
    // Zero would wait for ever on the server; here it means not waiting at all.
    return QStringLiteral("SET lock_timeout = %1").arg(std::max(1, ms));
}

QStringList PostgresDialect::tables(QSqlDatabase& db) const
{
    // Only base tables of the current schema are listed; views are left out.
    QSqlQuery q = run(db, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                         "WHERE table_schema = current_schema() AND "
                                         "table_type = 'BASE TABLE'"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QList<ColumnInfo> PostgresDialect::columns(QSqlDatabase& db, const QString& table) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM "
                             "information_schema.columns WHERE table_schema = current_schema() "
                             "AND table_name = :t ORDER BY ordinal_position"));
    // Unquoted names are stored folded to lower case, so the lookup lowers the name and the
    // results are uppercased for the rest of the program.
    q.bindValue(QStringLiteral(":t"), table.toLower());
    if (!q.exec())
        throw DataError(q.lastError().text());
    QList<ColumnInfo> out;
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(0).toString().toUpper();
        const QString type = q.value(1).toString();
        if (type == QLatin1String("integer"))
            c.type = ColumnType::Integer;
        else if (type == QLatin1String("double precision"))
            c.type = ColumnType::Float;
        else if (type == QLatin1String("date"))
            c.type = ColumnType::Date;
        else if (type == QLatin1String("timestamp without time zone"))
            c.type = ColumnType::DateTime;
        else if (type == QLatin1String("text"))
            c.type = ColumnType::Memo;
        else if (type == QLatin1String("character varying")) {
            c.type = ColumnType::Text;
            // The maximum length is read only for character varying columns.
            c.length = q.value(2).toInt();
        } else
            throw DataError(
                QStringLiteral("Nieznany typ kolumny %1.%2: %3").arg(table, c.name, type));
        out << c;
    }
    return out;
}

QVariant PostgresDialect::toDb(const QVariant& value) const
{
    // Invalid and null values pass through unchanged.
    if (!value.isValid() || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(kDateForm);
    case QMetaType::QDateTime: {
        // The wall-clock time as written, never converted between zones.
        const QDateTime dt = value.toDateTime();
        // 12:00:00.250 is sent as ...12:00:00.250, while 12:00:00.000 is sent without a fraction.
        return dt.toString(dt.time().msec() ? kDateTimeMsForm : kDateTimeForm);
    }
    case QMetaType::Bool:
        // Booleans go as 1 or 0, since columnType has no boolean type.
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QVariant PostgresDialect::fromDb(const QVariant& value, ColumnType type) const
{
    // A null of any type comes back as an invalid QVariant, not as a typed null.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case ColumnType::Integer:
        // INTEGER columns are read as 64-bit values.
        return value.toLongLong();
    case ColumnType::Float:
        return value.toDouble();
    case ColumnType::Text:
    case ColumnType::Memo:
        return value.toString();
    case ColumnType::Date:
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // Any other form is read from its first ten characters.
        return QDate::fromString(value.toString().left(10), kDateForm);
    case ColumnType::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        const QDateTime dt = parseDateTime(value.toString());
        // A string that neither form parses becomes null instead of an invalid QDateTime.
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    // Reached only for a type outside the enum; the value is returned unconverted.
    return value;
}

} // namespace vorn
