#pragma once

#include "store/ServerPlacement.h"
#include "store/TableDef.h"

#include <QSqlError>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlDatabase;

namespace vorn {

// How a database is reached and shared.
struct OpenOptions
{
    // Write-ahead log: faster, but only for data on the machine itself, never on a network
    // share used by several workstations. Off: the rollback journal.
    bool writeAheadLog = false;
    // How long a statement waits for another workstation's write to end.
    int busyTimeoutMs = 5000;
    // Off only for throw-away data (tests): a crash may then lose the last writes.
    bool synchronousWrites = true;
    // Create the scope's schema when the database is new (administration and tests).
    bool createSchema = false;
};

struct ColumnInfo
{
    QString name;
    ColumnType type = ColumnType::Integer;
    int length = 0;
};

// A statement run for every row of a save of thousands, its values bound through the
// engine's own interface: the driver's bookkeeping of each value costs more than the write.
class NativeStatement
{
public:
    virtual ~NativeStatement() = default;
    // Runs with the values of the parameters, in the order their names first appear, each
    // bound in the form toDb() gives it; the rows the statement changed. Throws SqlFailure.
    virtual int run(const QVariant* const* values, qsizetype count) = 0;
};

// Everything that differs between database engines. The services use only this and
// portable SQL; a new engine is a new dialect.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    virtual QString driverName() const = 0;
    virtual QString databaseName(const QString& folder, const QString& fileName) const = 0;
    virtual void beforeOpen(QSqlDatabase& db, const OpenOptions& options) const = 0;
    virtual void afterOpen(QSqlDatabase& db, const OpenOptions& options) const = 0;

    // "SQLite", "PostgreSQL": for messages.
    virtual QString engineName() const = 0;

    virtual QString columnType(const ColumnDef& column) const = 0;
    // The index expression of a case-insensitive index: UPPER(column), which folds Polish
    // letters on every engine, so "UPPER(NAZWA) = UPPER(:n)" finds "Łódź" as "ŁÓDŹ" and uses
    // the index.
    virtual QString caseInsensitiveColumn(const QString& column) const = 0;
    // Whether a query should stream its rows instead of reading them all at once. A streamed
    // query of PostgreSQL loses its remaining rows when the connection runs another statement.
    virtual bool forwardOnlyQueries() const = 0;
    // Begins a transaction that takes the write lock at once.
    virtual QString beginWrite() const = 0;
    // Keeps other writers of the table out until the transaction ends, for a read that the
    // transaction's own writes depend on (the highest number of a document); empty when the
    // write lock of beginWrite() already does.
    virtual QString lockTable(const QString& table) const = 0;
    // A condition true when the column equals the parameter, nulls equal to nulls.
    virtual QString nullSafeEquals(const QString& column, const QString& parameter) const = 0;
    // The other side is writing; trying again later may succeed.
    virtual bool isBusy(const QSqlError& error) const = 0;
    // A key or unique index refused the row: the value is taken already (another workstation
    // may have just written it).
    virtual bool isDuplicateKey(const QSqlError& error) const = 0;
    // The connection to the database is gone (a server stopped or unreachable).
    virtual bool isConnectionLost(const QSqlError& error) const = 0;
    // The database may be read but not written (file or folder permissions, a read-only
    // server or a role without the right to write).
    virtual bool isReadOnly(const QSqlError& error) const = 0;
    // The statement that sets how long a statement waits for another connection's write.
    virtual QString busyTimeout(int ms) const = 0;
    // Tables and columns as the database declares them (names in the database's spelling).
    virtual QStringList tables(QSqlDatabase& db) const = 0;
    virtual QList<ColumnInfo> columns(QSqlDatabase& db, const QString& table) const = 0;

    // Values as the database stores them, and back.
    virtual QVariant toDb(const QVariant& value) const = 0;
    virtual QVariant fromDb(const QVariant& value, ColumnType type) const = 0;
    // The statement prepared on the engine's own interface; nullptr when the engine has none
    // (then it runs through QSqlQuery). Throws SqlFailure when the text cannot be prepared.
    virtual std::unique_ptr<NativeStatement> prepareNative(QSqlDatabase& db,
                                                           const QString& sql) const
    {
        Q_UNUSED(db);
        Q_UNUSED(sql);
        return nullptr;
    }
};

// SQLite through Qt SQL. Dates are stored as ISO text ("2024-01-31"); a date-time at
// midnight as its day alone, otherwise "2024-01-31 10:15:00", so text order is time order
// and whole days compare with date-times as they do in any other engine.
//
// Every connection gets UPPER() and LOWER() that fold all of Unicode as Qt does (SQLite's own
// fold only A-Z), and LIKE that tells case apart, as on PostgreSQL. The case-insensitive
// indexes are indexes on UPPER(column), so a database file that is written by another SQLite
// program without these functions may get index entries that do not match; the program's
// files are written by the program only.
class SqliteDialect : public SqlDialect
{
public:
    QString driverName() const override;
    QString databaseName(const QString& folder, const QString& fileName) const override;
    void beforeOpen(QSqlDatabase& db, const OpenOptions& options) const override;
    void afterOpen(QSqlDatabase& db, const OpenOptions& options) const override;
    QString engineName() const override;
    QString columnType(const ColumnDef& column) const override;
    QString caseInsensitiveColumn(const QString& column) const override;
    bool forwardOnlyQueries() const override;
    QString beginWrite() const override;
    QString lockTable(const QString& table) const override;
    QString nullSafeEquals(const QString& column, const QString& parameter) const override;
    bool isBusy(const QSqlError& error) const override;
    bool isDuplicateKey(const QSqlError& error) const override;
    bool isConnectionLost(const QSqlError& error) const override;
    bool isReadOnly(const QSqlError& error) const override;
    QString busyTimeout(int ms) const override;
    QStringList tables(QSqlDatabase& db) const override;
    QList<ColumnInfo> columns(QSqlDatabase& db, const QString& table) const override;
    QVariant toDb(const QVariant& value) const override;
    QVariant fromDb(const QVariant& value, ColumnType type) const override;
    std::unique_ptr<NativeStatement> prepareNative(QSqlDatabase& db,
                                                   const QString& sql) const override;
};

// PostgreSQL through Qt SQL (driver QPSQL), for one scope's schema in an installation's
// database. Transactions run at READ COMMITTED: writers of one table do not wait for each
// other, so a read that a write depends on takes the table's lock (lockTable), a counter is
// drawn by an UPDATE that holds its row, and the optimistic check of a save is its UPDATE's
// own condition, which the server evaluates again on the newest row. Dates are DATE,
// date-times TIMESTAMP without a zone, both sent as ISO text, so the server never moves them
// between zones. The database must fold Polish letters in UPPER() (a UTF-8 database whose
// character type is a UTF-8 locale such as C.UTF-8 or pl_PL.UTF-8).
class PostgresDialect : public SqlDialect
{
public:
    explicit PostgresDialect(ServerPlacement placement);
    const ServerPlacement& placement() const { return m_placement; }

    QString driverName() const override;
    QString databaseName(const QString& folder, const QString& fileName) const override;
    void beforeOpen(QSqlDatabase& db, const OpenOptions& options) const override;
    void afterOpen(QSqlDatabase& db, const OpenOptions& options) const override;
    QString engineName() const override;
    QString columnType(const ColumnDef& column) const override;
    QString caseInsensitiveColumn(const QString& column) const override;
    bool forwardOnlyQueries() const override;
    QString beginWrite() const override;
    QString lockTable(const QString& table) const override;
    QString nullSafeEquals(const QString& column, const QString& parameter) const override;
    bool isBusy(const QSqlError& error) const override;
    bool isDuplicateKey(const QSqlError& error) const override;
    bool isConnectionLost(const QSqlError& error) const override;
    bool isReadOnly(const QSqlError& error) const override;
    QString busyTimeout(int ms) const override;
    QStringList tables(QSqlDatabase& db) const override;
    QList<ColumnInfo> columns(QSqlDatabase& db, const QString& table) const override;
    QVariant toDb(const QVariant& value) const override;
    QVariant fromDb(const QVariant& value, ColumnType type) const override;

private:
    ServerPlacement m_placement;
};

// The embedded engine: SQLite.
std::shared_ptr<const SqlDialect> DefaultDialect();
// The dialect of a scope's database in its folder: PostgreSQL when the folder has a server
// file (ServerFileName), else SQLite.
std::shared_ptr<const SqlDialect> ScopeDialect(Scope scope, const QString& folder);

} // namespace vorn
