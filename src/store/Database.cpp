/*
 * Opens one named Qt connection per Database object and sends every statement through exec, which
 * binds named parameters in run and dooms an open write transaction when a statement fails. Reads
 * turn each result row into a Row: readShape builds one sorted, deduplicated key list per query
 * that every row shares, and readValue converts each raw value through the dialect, by the
 * column's declared type when a TableDef is given. beginWrite, commit and rollback keep
 * m_inTransaction and m_transactionFailed, so commit refuses a transaction in which any statement
 * failed. The destructor rolls back an open transaction before closing and removing the
 * connection.
 */
#include "store/Database.h"

#include "store/SqlParameters.h"
#include "store/TableDef.h"

#include <QAtomicInteger>
#include <QSqlRecord>
#include <algorithm>

namespace vorn {

namespace {

// Qt keeps connections by name, so each Database needs its own; the atomic counter keeps names
// distinct across threads: the first call gives "vorn-store-1", the second "vorn-store-2".
QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("vorn-store-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// A column of a query's result: the key its rows hold it by and, when the table has it, its
// definition. The keys are the table's own names, so the rows of a query share them.
struct ReadColumn
{
    QString key;
    const ColumnDef* def = nullptr;
    qsizetype place = 0; // position among the row's sorted columns
};

// The columns of a query's result, sorted by key, shared by every row it reads.
struct ReadShape
{
    QList<ReadColumn> columns;
    QExplicitlySharedDataPointer<RowColumns> names;
};

// Field names are upper-cased before the lookup; a column the table defines is keyed by its
// definition's key, any other by the upper-cased name with no definition.
QList<ReadColumn> readColumns(const QSqlRecord& record, const TableDef* table)
{
    QList<ReadColumn> out;
    out.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        const ColumnDef* def = table ? table->column(name) : nullptr;
        out.append({def ? def->key : name, def});
    }
    return out;
}

QVariant readValue(const SqlDialect& dialect, const QVariant& raw, const ReadColumn& column)
{
    // With a definition the dialect converts by the column's declared type, nulls included.
    if (column.def)
        return dialect.fromDb(raw, column.def->type);
    if (raw.isNull())
        return QVariant();
    // Without one, only a text value in a column whose name counts as a date is parsed: a
    // 10-character text is read as a Date, a 19-character one as a DateTime.
    if (raw.typeId() == QMetaType::QString && IsDateColumnName(column.key)) {
        const QString s = raw.toString();
        return dialect.fromDb(raw, s.size() > 10 ? ColumnType::DateTime : ColumnType::Date);
    }
    return raw;
}

// Duplicate keys, such as two result columns of one name from a join, collapse into one slot:
// columns B, A, B give the names A, B, both B columns get the same place, and in rowOf the later
// one's value is the one the row keeps.
ReadShape readShape(const QSqlRecord& record, const TableDef* table)
{
    ReadShape shape{readColumns(record, table),
                    QExplicitlySharedDataPointer<RowColumns>(new RowColumns)};
    QStringList& names = shape.names->names;
    for (const ReadColumn& c : std::as_const(shape.columns))
        names << c.key;
    names.sort();
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (ReadColumn& c : shape.columns)
        c.place = shape.names->find(c.key);
    return shape;
}

Row rowOf(const SqlDialect& dialect, const QSqlQuery& query, const ReadShape& shape)
{
    // One slot per distinct key; every slot is written because every key comes from a column.
    QVariantList values(shape.names->names.size());
    for (int i = 0; i < shape.columns.size(); ++i) {
        const ReadColumn& c = shape.columns.at(i);
        values[c.place] = readValue(dialect, query.value(i), c);
    }
    return Row(shape.names, std::move(values));
}

} // namespace

// The connection is registered before it is opened; every failure path drops the local handle
// before removeDatabase, so no copy of the connection is still alive when it is removed, and then
// rethrows.
Database::Database(Scope scope, const QString& folder, std::shared_ptr<const SqlDialect> dialect,
                   const OpenOptions& options)
    : m_scope(scope), m_folder(folder), m_connection(nextConnectionName()),
      m_dialect(std::move(dialect)), m_busyTimeoutMs(options.busyTimeoutMs)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connection);
    db.setDatabaseName(m_dialect->databaseName(folder, ScopeFileName(scope)));
    try {
        m_dialect->beforeOpen(db, options);
    } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
    // An open that fails becomes a SqlFailure carrying the engine's name and the driver's text.
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw SqlFailure(QStringLiteral("Nie można otworzyć bazy danych (%1).\r\n%2")
                             .arg(m_dialect->engineName(), error.text()),
                         error);
    }
    try {
        m_dialect->afterOpen(db, options);
    } catch (...) {
        // The connection is already open here, so it is closed before it is removed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

// The inner block ends the local QSqlDatabase before removeDatabase; an unfinished transaction is
// rolled back explicitly before the close.
Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (m_inTransaction)
            QSqlQuery(QStringLiteral("ROLLBACK"), db);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// False: the connection is returned as it is, never reopened here.
QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery Database::exec(const QString& sql, const QVariantMap& params)
{
    try {
        return run(sql, params);
    } catch (const SqlFailure&) {
        // A failed statement ends a PostgreSQL transaction (what follows is refused until the
        // rollback); SQLite would go on. Neither commits any more: nothing half-done is kept.
        if (m_inTransaction)
            m_transactionFailed = true;
        throw;
    }
}

namespace {

// The named parameters of a statement, each once (SqlParameterNames); every one must have a
// value.
QStringList parameterNames(const QString& sql, const QVariantMap& params)
{
    // Keys of params that the statement does not name are ignored; a missing one throws before
    // anything reaches the database.
    const QStringList names = SqlParameterNames(sql);
    for (const QString& name : names)
        if (!params.contains(name))
            throw DataError(QStringLiteral("Brak wartości parametru :%1.").arg(name));
    return names;
}

} // namespace

QString DatabaseFailureMeaning(const SqlDialect& dialect, const QSqlError& error)
{
    // A lost connection is checked before read-only; any other error gives empty, so
    // StatementFailure keeps the driver's text alone.
    if (dialect.isConnectionLost(error))
        return kServerGoneText;
    if (dialect.isReadOnly(error))
        return kReadOnlyText;
    return {};
}

SqlFailure StatementFailure(const SqlDialect& dialect, const QSqlError& error)
{
    const QString meaning = DatabaseFailureMeaning(dialect, error);
    return SqlFailure(meaning.isEmpty() ? error.text()
                                        : meaning + QStringLiteral("\nOpis: ") + error.text(),
                      error);
}

void Database::fail(const QSqlError& error) const
{
    throw StatementFailure(*m_dialect, error);
}

void Database::noteFailedStatement()
{
    if (m_inTransaction)
        m_transactionFailed = true;
}

// Unlike exec, run does not mark the transaction; commit relies on this and handles a failed
// COMMIT by rolling back itself.
QSqlQuery Database::run(const QString& sql, const QVariantMap& params)
{
    const QStringList names = parameterNames(sql, params);
    QSqlQuery q(handle());
    q.setForwardOnly(m_dialect->forwardOnlyQueries());
    if (names.isEmpty()) {
        // Nothing to bind: sent as it is (a server cannot prepare every kind of statement).
        if (!q.exec(sql))
            fail(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError());
    for (const QString& name : names)
        q.bindValue(QLatin1Char(':') + name, m_dialect->toDb(params.value(name)));
    if (!q.exec())
        fail(q.lastError());
    return q;
}

Row Database::rowFromRecord(const QSqlQuery& query, const TableDef* table) const
{
    return rowOf(*m_dialect, query, readShape(query.record(), table));
}

// The shape is built from the first row's record and reused for the rest; an empty result never
// builds one.
QList<Row> Database::rows(const QString& sql, const QVariantMap& params, const TableDef* table)
{
    QSqlQuery q = exec(sql, params);
    QList<Row> out;
    ReadShape shape;
    while (q.next()) {
        if (out.isEmpty())
            shape = readShape(q.record(), table);
        out << rowOf(*m_dialect, q, shape);
    }
    return out;
}

std::optional<Row> Database::firstRow(const QString& sql, const QVariantMap& params,
                                      const TableDef* table)
{
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return std::nullopt;
    return rowFromRecord(q, table);
}

// No row and a null first column both give an invalid QVariant: MAX(ID) over an empty table reads
// as null, toLongLong gives 0, and NextFreeId returns 1.
QVariant Database::scalar(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return QVariant();
    const QVariant v = q.value(0);
    return v.isNull() ? QVariant() : v;
}

// The flags are set only after the begin statement succeeds, so a failed begin leaves no
// transaction recorded.
void Database::beginWrite()
{
    if (m_inTransaction)
        throw DataError(QStringLiteral("Transakcja jest już rozpoczęta."));
    exec(m_dialect->beginWrite());
    m_inTransaction = true;
    m_transactionFailed = false;
}

// A doomed transaction is rolled back and refused; otherwise m_inTransaction stays true until
// COMMIT succeeds, and a failed COMMIT rolls back and rethrows.
void Database::commit()
{
    if (m_transactionFailed) {
        rollback();
        throw DataError(QStringLiteral("Polecenie bazy danych w transakcji nie powiodło się; "
                                       "nic z niej nie zapisano."));
    }
    try {
        run(QStringLiteral("COMMIT"), {});
    } catch (const SqlFailure&) {
        rollback();
        throw;
    }
    m_inTransaction = false;
}

// The flags are cleared first and the ROLLBACK's own result is ignored, so this never throws from
// its statement and can run on any error path.
void Database::rollback()
{
    m_inTransaction = false;
    m_transactionFailed = false;
    QSqlQuery q(handle());
    q.exec(QStringLiteral("ROLLBACK"));
}

// The dialect gives empty text when its engine needs no explicit lock; then nothing runs.
void Database::lockTable(const QString& table)
{
    if (!m_inTransaction)
        throw DataError(QStringLiteral("Blokada tabeli %1 poza transakcją.").arg(table));
    const QString sql = m_dialect->lockTable(table);
    if (!sql.isEmpty())
        exec(sql);
}

// Run outside exec, so a refused setting never dooms a transaction; the stored wait changes only
// on success.
bool Database::setBusyTimeout(int ms)
{
    QSqlQuery q(handle());
    if (!q.exec(m_dialect->busyTimeout(ms)))
        return false;
    m_busyTimeoutMs = ms;
    return true;
}

// Compared case-insensitively with every table the dialect lists for this connection.
bool Database::hasTable(const QString& table) const
{
    QSqlDatabase db = handle();
    for (const QString& t : m_dialect->tables(db))
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace vorn
