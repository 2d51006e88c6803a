/*
 * Talks to a PostgreSQL server for work outside the open scopes: creating the installation's
 * database, listing its schemas, and copying or restoring one scope's schema. Catalog work goes
 * through onServer, which opens a uniquely named connection on the chosen database, runs the given
 * lambda and removes the connection on both the normal and the throwing path. Dump and restore
 * instead start the server's client programs through runClientTool. It passes host, port, schema,
 * user and database on the command line and the password file through the environment. Every
 * failure surfaces as DataError, with the server's or the tool's own text below the program's
 * message.
 */
#include "store/ServerDatabase.h"

#include "common/Errors.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace vorn {

namespace {

// The program's words first, the server's own below them.
DataError failure(const QString& message, const QString& details)
{
    // With empty details the message stands alone; otherwise the server's text follows it on a new
    // line.
    return DataError(details.isEmpty() ? message : message + QLatin1Char('\n') + details);
}

QString quotedName(QString name)
{
    // Each double quote inside is doubled and the whole is wrapped in double quotes, so my"db
    // becomes "my""db". CREATE DATABASE takes no bound parameters, so the name must be quoted into
    // the text.
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Runs `work` on a connection of its own to a database of the server.
template <typename Work>
void onServer(const ServerAddress& server, const QString& database, Work work)
{
    // Only the database is swapped, so the dialect's connection settings point at it; schema
    // public is given since no scope schema is used here.
    ServerAddress maintenance = server;
    maintenance.database = database;
    const PostgresDialect dialect(ServerPlacement{maintenance, QStringLiteral("public")});
    // A fresh UUID keeps this connection apart from any other open at the same time, including a
    // nested or parallel onServer.
    const QString connection = QStringLiteral("vorn-server-") + QUuid::createUuid().toString();
    {
        // The inner block destroys this handle before removeDatabase runs, since Qt expects no
        // handle of a connection to remain when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driverName(), connection);
        try {
            // beforeOpen with default options sets the connection parameters from the dialect's
            // placement; setDatabaseName then names the database to open.
            dialect.beforeOpen(db, OpenOptions());
            db.setDatabaseName(database);
            if (!db.open())
                throw failure(QStringLiteral("Nie można połączyć się z serwerem bazy danych %1.")
                                  .arg(maintenance.url()),
                              db.lastError().text());
            work(db);
        } catch (...) {
            db.close();
            // The throw leaves the block, so the handle is emptied by hand before the connection
            // is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

void CreateServerDatabase(const ServerAddress& server)
{
    // The maintenance database is used because the installation's own may not exist yet.
    onServer(server, QStringLiteral("postgres"), [&server](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :d"));
        q.bindValue(QStringLiteral(":d"), server.database);
        if (!q.exec())
            throw failure(QStringLiteral("Nie można odczytać listy baz danych serwera."),
                          q.lastError().text());
        // A row means the database exists and nothing more is done, so repeated calls need no
        // right to create databases.
        if (q.next())
            return;
        // PostgreSQL accepts an encoding other than the template's only when template0 is the
        // template.
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                        .arg(quotedName(server.database))))
            throw failure(QStringLiteral("Nie można utworzyć bazy danych %1 na serwerze.")
                              .arg(server.database),
                          q.lastError().text());
    });
}

QStringList ServerSchemas(const ServerAddress& server)
{
    QStringList out;
    onServer(server, server.database, [&out](QSqlDatabase& db) {
        QSqlQuery q(db);
        // Only schemas holding a table or view visible to the role appear, since the list comes
        // from information_schema.tables.
        if (!q.exec(QStringLiteral("SELECT DISTINCT table_schema FROM information_schema.tables "
                                   "ORDER BY 1")))
            throw failure(QStringLiteral("Nie można odczytać schematów bazy danych."),
                          q.lastError().text());
        while (q.next())
            if (IsPlainSchemaName(q.value(0).toString()) &&
                q.value(0).toString() != QLatin1String("public"))
                out << q.value(0).toString();
    });
    // Both system schemas pass IsPlainSchemaName, so they are taken out here.
    out.removeAll(QStringLiteral("pg_catalog"));
    out.removeAll(QStringLiteral("information_schema"));
    return out;
}

namespace {

// Runs one of the server's client programs (pg_dump, pg_restore) on the schema of a scope,
// with the installation's password file; a DataError with the program's own words when it
// fails.
void runClientTool(const QString& program, const ServerPlacement& placement, const QStringList& own,
                   const QString& failureText)
{
    const ServerAddress& s = placement.server;
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this variable the tools read the default password file.
    if (!s.passFile.isEmpty())
        env.insert(QStringLiteral("PGPASSFILE"), s.passFile);
    tool.setProcessEnvironment(env);
    // --no-password makes a tool fail instead of waiting for a typed password when none is found.
    QStringList args{QStringLiteral("--no-password"), QStringLiteral("--host=") + s.host,
                     QStringLiteral("--port=") + QString::number(s.port),
                     QStringLiteral("--schema=") + placement.schema};
    // Each tool's own arguments follow the common ones; pg_restore's archive file is among them as
    // a positional argument.
    args << own;
    if (!s.user.isEmpty())
        args << QStringLiteral("--username=") + s.user;
    args << QStringLiteral("--dbname=") + s.database;
    tool.start(program, args);
    // False when the program cannot be started, e.g. it is not installed; then no wait follows and
    // the message names the client package.
    const bool started = tool.waitForStarted();
    // -1 waits with no time limit, so a large copy is never cut off.
    if (started)
        tool.waitForFinished(-1);
    // A crash or a nonzero exit code counts as failure; %1 of the failure text becomes the schema
    // name.
    if (!started || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw failure(failureText.arg(placement.schema),
                      started ? QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()
                              : QStringLiteral("Nie znaleziono programu %1 (pakiet "
                                               "postgresql-client).")
                                    .arg(program));
}

} // namespace

void DumpServerSchema(const ServerPlacement& placement, const QString& file)
{
    runClientTool(QStringLiteral("pg_dump"), placement,
                  {QStringLiteral("--format=custom"), QStringLiteral("--file=") + file},
                  QStringLiteral("Nie udało się wykonać kopii schematu %1 programem pg_dump."));
}

void RestoreServerSchema(const ServerPlacement& placement, const QString& file)
{
    // Every table of the copy is dropped and made again with its rows, in one transaction.
    runClientTool(QStringLiteral("pg_restore"), placement,
                  {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                   QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"), file},
                  QStringLiteral("Nie udało się odtworzyć schematu %1 programem pg_restore."));
}

} // namespace vorn
