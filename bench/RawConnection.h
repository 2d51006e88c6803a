#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace vorn::bench {

// A failure of the benchmark's own work (a statement refused, a program that did not run).
struct BenchFailure : std::runtime_error
{
    explicit BenchFailure(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// One prepared statement, run again and again with other values ('?' placeholders).
class RawStatement
{
public:
    virtual ~RawStatement() = default;
    virtual void run(const QVariantList& values) = 0;
};

// A connection to a firm's database with nothing of the program between: the engine's own
// prepared statements, for writing the rows an operation writes by hand.
class RawConnection
{
public:
    virtual ~RawConnection() = default;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual std::unique_ptr<RawStatement> prepare(const QString& sql) = 0;
    // A statement run once, without values (PRAGMA, SET, CREATE).
    virtual void execute(const QString& sql) = 0;
    // The rows of a query run outside the measured part (preparing and checking).
    virtual QList<QVariantList> select(const QString& sql) = 0;

    qint64 number(const QString& sql) { return select(sql).value(0).value(0).toLongLong(); }
};

// An SQLite file opened through the sqlite3 C interface, with the journal and the syncs the
// program sets on its own connections (a rollback journal, every commit synced).
std::unique_ptr<RawConnection> OpenSqliteFile(const QString& file);

// A schema of an installation's database on a PostgreSQL server through Qt's QPSQL driver,
// commits waiting for the server's disk as the program's do. The driver's prepared
// statements take one round trip per row, as libpq's would without pipelining.
struct ServerLogin
{
    QString host; // a name, or the folder of the server's local socket
    int port = 5432;
    QString database;
    QString user;
};
std::unique_ptr<RawConnection> OpenServerSchema(const ServerLogin& login, const QString& schema);

} // namespace vorn::bench
