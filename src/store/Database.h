#pragma once

#include "common/Errors.h"
#include "common/Row.h"
#include "store/Scope.h"
#include "store/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace vorn {

struct TableDef;

// A statement the database refused; carries the database's own error.
class SqlFailure : public DataError
{
public:
    SqlFailure(const QString& message, const QSqlError& error) : DataError(message), m_error(error)
    {
    }
    const QSqlError& sqlError() const { return m_error; }

private:
    QSqlError m_error;
};

// What a refused statement means to its user, in Polish, where the database's error says so
// plainly: the server has gone away, or the database may not be written (its file or its
// folder refuses this account, or the role may only read). Empty for every other error.
QString DatabaseFailureMeaning(const SqlDialect& dialect, const QSqlError& error);

inline const QString kServerGoneText =
    QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane; polecenie nie zostało "
                   "wykonane. Po przywróceniu serwera należy zalogować się ponownie.");

inline const QString kReadOnlyText =
    QStringLiteral("Baza danych nie pozwala na zapis (plik lub jego katalog są tylko do odczytu); "
                   "nic nie zostało zapisane.");

// The failure of a statement: the database's own text, after its meaning in Polish where
// DatabaseFailureMeaning knows one.
SqlFailure StatementFailure(const SqlDialect& dialect, const QSqlError& error);

// One open database of one scope: its own Qt connection, closed with the object.
class Database
{
public:
    Database(Scope scope, const QString& folder, std::shared_ptr<const SqlDialect> dialect,
             const OpenOptions& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Scope scope() const { return m_scope; }
    const QString& folder() const { return m_folder; }
    const SqlDialect& dialect() const { return *m_dialect; }
    QSqlDatabase handle() const;

    // Runs one statement. A statement that fails inside a write transaction dooms it: its
    // commit() rolls back and throws, on every engine. Every write of the program goes through
    // here, so stored values keep the one form the dialect gives them (the optimistic checks
    // compare them). Every value is bound to its named parameter (":name" in the text); nothing is
    // pasted into the text. Throws SqlFailure with the database's text.
    QSqlQuery exec(const QString& sql, const QVariantMap& params = {});
    // A statement run past exec() (a prepared one) failed: the same doom for the transaction.
    void noteFailedStatement();
    // The rows of a query, keyed by upper-case column names. With the table the values take
    // the table's column types; without, columns of date name are read back as dates.
    QList<Row> rows(const QString& sql, const QVariantMap& params = {},
                    const TableDef* table = nullptr);
    std::optional<Row> firstRow(const QString& sql, const QVariantMap& params = {},
                                const TableDef* table = nullptr);
    // The first column of the first row; null when there is no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    Row rowFromRecord(const QSqlQuery& query, const TableDef* table) const;

    // One write transaction at a time per connection. A commit that fails (a lost connection)
    // rolls back and throws.
    void beginWrite();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // Inside a write transaction: no other workstation writes the table until it ends.
    void lockTable(const QString& table);

    bool hasTable(const QString& table) const;

    // How long a statement waits for another connection's write, in milliseconds.
    int busyTimeoutMs() const { return m_busyTimeoutMs; }
    // Changes that wait; false (the wait unchanged) when the database refuses.
    bool setBusyTimeout(int ms);

private:
    QSqlQuery run(const QString& sql, const QVariantMap& params);
    // Throws StatementFailure.
    [[noreturn]] void fail(const QSqlError& error) const;

    Scope m_scope;
    QString m_folder;
    QString m_connection;
    std::shared_ptr<const SqlDialect> m_dialect;
    bool m_inTransaction = false;
    bool m_transactionFailed = false;
    int m_busyTimeoutMs = 0;
};

} // namespace vorn
