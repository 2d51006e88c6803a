/*
 * Opens the connections the benchmarks use for their raw writes and count checks, in two forms.
 * SQLite goes straight through its C API on an existing file, and PostgreSQL goes through Qt's
 * QPSQL driver, with one schema as its search path. Both offer begin and commit, prepared
 * statements, reading all rows of a query into lists of variants, and plain statements. Every
 * failure throws a BenchFailure carrying the driver's message, and with it the SQL where that is
 * known. A statement keeps its connection's handle, so it is valid only while that connection
 * lives.
 */
#include "RawConnection.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace vorn::bench {

namespace {

class SqliteStatement : public RawStatement
{
public:
    // A failed prepare throws, so a constructed statement always holds a prepared handle.
    SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) !=
            SQLITE_OK)
            throw BenchFailure(
                QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db))));
    }
    ~SqliteStatement() override { sqlite3_finalize(m_statement); }

    // Values bind by position from 1 on each call, and any position not given keeps its earlier
    // binding, because reset does not clear bindings.
    void run(const QVariantList& values) override
    {
        for (int i = 0; i < values.size(); ++i)
            bind(i + 1, values[i]);
        const int rc = sqlite3_step(m_statement);
        // Reset comes right after the step, so the next run starts the statement afresh even when
        // this one fails.
        sqlite3_reset(m_statement);
        // Only SQLITE_DONE passes, so a statement that returns a row also throws here.
        if (rc != SQLITE_DONE)
            throw BenchFailure(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    // The next row of a query; false at its end.
    bool next(QVariantList& row)
    {
        // Both the end of the rows and any step error end the reading here.
        if (sqlite3_step(m_statement) != SQLITE_ROW)
            return false;
        // The caller's list is emptied before each row, so select can pass the same list for every
        // row.
        row.clear();
        for (int c = 0; c < sqlite3_column_count(m_statement); ++c) {
            switch (sqlite3_column_type(m_statement, c)) {
            case SQLITE_INTEGER:
                row << qint64(sqlite3_column_int64(m_statement, c));
                break;
            case SQLITE_FLOAT:
                row << sqlite3_column_double(m_statement, c);
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            // Text and blob columns both come back as UTF-8 strings.
            default:
                row << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(m_statement, c)));
            }
        }
        return true;
    }

private:
    // Int and LongLong bind as 64-bit integers and Double as a real. Everything else binds as null
    // when null, otherwise as its toString text, so a QDate such as 31 January 2024 is stored as
    // "2024-01-31".
    void bind(int at, const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(m_statement, at, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(m_statement, at, v.toDouble());
            break;
        default:
            if (v.isNull()) {
                sqlite3_bind_null(m_statement, at);
            } else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is destroyed at the
                // end of this block.
                sqlite3_bind_text(m_statement, at, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
    }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

class SqliteConnection : public RawConnection
{
public:
    explicit SqliteConnection(const QString& file)
    {
        // Without SQLITE_OPEN_CREATE the file must already exist; a missing file throws instead of
        // making an empty database.
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw BenchFailure(QStringLiteral("cannot open %1").arg(file));
        // The connection waits up to 5 seconds on a lock held by another connection, uses a
        // rollback journal and syncs in full on each commit.
        execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
        execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        execute(QStringLiteral("PRAGMA synchronous = FULL"));
    }
    ~SqliteConnection() override { sqlite3_close(m_db); }

    // IMMEDIATE takes the write lock at the start, so a competing writer is met at begin rather
    // than halfway through the rows.
    void begin() override { execute(QStringLiteral("BEGIN IMMEDIATE")); }
    void commit() override { execute(QStringLiteral("COMMIT")); }
    std::unique_ptr<RawStatement> prepare(const QString& sql) override
    {
        return std::make_unique<SqliteStatement>(m_db, sql);
    }
    QList<QVariantList> select(const QString& sql) override
    {
        SqliteStatement query(m_db, sql);
        QList<QVariantList> rows;
        QVariantList row;
        while (query.next(row))
            rows << row;
        return rows;
    }

    void execute(const QString& sql) override
    {
        char* error = nullptr;
        // sqlite3_exec allocates the error text; it is copied into a QString before sqlite3_free
        // releases it.
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error);
            sqlite3_free(error);
            throw BenchFailure(QStringLiteral("%1: %2").arg(sql, text));
        }
    }

private:
    sqlite3* m_db = nullptr;
};

class ServerStatement : public RawStatement
{
public:
    ServerStatement(const QSqlDatabase& db, const QString& sql) : m_query(db)
    {
        if (!m_query.prepare(sql))
            throw BenchFailure(QStringLiteral("%1: %2").arg(sql, m_query.lastError().text()));
    }
    void run(const QVariantList& values) override
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (!m_query.exec())
            throw BenchFailure(m_query.lastError().text());
    }

private:
    QSqlQuery m_query;
};

class ServerConnection : public RawConnection
{
public:
    ServerConnection(const ServerLogin& login, const QString& schema)
    {
        // The process-wide counter gives each connection a distinct Qt name (raw-0, raw-1, ...).
        // addDatabase with a name already in use would replace that connection.
        static QAtomicInt made;
        m_name = QStringLiteral("raw-%1").arg(made.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(login.host);
        db.setPort(login.port);
        db.setDatabaseName(login.database);
        db.setUserName(login.user);
        if (!db.open())
            throw BenchFailure(db.lastError().text());
        // The schema name goes into the SQL unquoted, so it must be a plain identifier.
        execute(QStringLiteral("SET search_path TO %1").arg(schema));
        // With synchronous_commit on, each commit waits until it is flushed.
        execute(QStringLiteral("SET synchronous_commit = on"));
        execute(QStringLiteral("SET client_min_messages = warning"));
    }
    ~ServerConnection() override
    {
        // The handle from database() is a temporary destroyed at the end of this statement, so no
        // copy of it is held here when removeDatabase runs.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    void begin() override { execute(QStringLiteral("BEGIN")); }
    void commit() override { execute(QStringLiteral("COMMIT")); }
    std::unique_ptr<RawStatement> prepare(const QString& sql) override
    {
        return std::make_unique<ServerStatement>(db(), sql);
    }
    QList<QVariantList> select(const QString& sql) override
    {
        QSqlQuery q(db());
        // Forward-only reading keeps the driver from keeping rows already read.
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw BenchFailure(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            rows << row;
        }
        return rows;
    }

    void execute(const QString& sql) override
    {
        QSqlQuery q(db());
        if (!q.exec(sql))
            throw BenchFailure(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
    }

private:
    // Looks the connection up by name without opening it; it was opened in the constructor.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    QString m_name;
};

} // namespace

std::unique_ptr<RawConnection> OpenSqliteFile(const QString& file)
{
    return std::make_unique<SqliteConnection>(file);
}

std::unique_ptr<RawConnection> OpenServerSchema(const ServerLogin& login, const QString& schema)
{
    return std::make_unique<ServerConnection>(login, schema);
}

} // namespace vorn::bench
