/*
 * Chooses the engine of a test run from environment variables. On the server, it records every
 * schema and database name the process hands out so DropTestDatabases can remove them at the end.
 * One function-local ServerRun holds the name lists, counter and prefix under its mutex, along
 * with the schema pool. UseTestEngine installs a placement callback that sends each new scope
 * database to a pool schema. DropTestDatabases releases that callback and the pool before
 * dropping. The remaining helpers let tests inspect either engine (index columns, lock wait, query
 * plans) and insert rows.
 */
#include "support/StoreTestEnv.h"

#include "support/ServerSchemaPool.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>
#include <mutex>

namespace vorn::test {

namespace {

struct ServerRun
{
    std::mutex mutex;
    QStringList schemas;
    QStringList databases;
    int next = 0;
    QString prefix;
    std::shared_ptr<ServerSchemaPool> pool;
};

ServerRun& serverRun()
{
    // Constructed on first use and kept until exit, so names recorded anywhere in the process are
    // still listed for the final drop.
    static ServerRun run;
    return run;
}

// A name no other test process of the run takes: random, then counted.
QString uniqueName(const QString& kind)
{
    ServerRun& run = serverRun();
    const std::lock_guard<std::mutex> lock(run.mutex);
    // The prefix is drawn once per process: a random 64-bit number in base 36, cut to 10
    // characters.
    if (run.prefix.isEmpty())
        run.prefix = QString::number(QRandomGenerator::system()->generate64(), 36).left(10);
    // The counter is shared by all kinds. Example: if two names were made before, kind "t" gives
    // t_<prefix>_3.
    return QStringLiteral("%1_%2_%3").arg(kind, run.prefix).arg(++run.next);
}

} // namespace

// The pool makes its names through this function, so pooled and pristine schemas are listed for
// the drop too.
QString NewTestSchemaName()
{
    const QString schema = uniqueName(QStringLiteral("t"));
    ServerRun& run = serverRun();
    const std::lock_guard<std::mutex> lock(run.mutex);
    run.schemas << schema;
    return schema;
}

bool TestOnServer()
{
    // The comparison ignores case; an unset variable reads as empty and means SQLite.
    return qEnvironmentVariable("VORN_TEST_ENGINE")
               .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

ServerAddress TestServer()
{
    const QString url = qEnvironmentVariable("VORN_TEST_SERVER");
    if (url.isEmpty())
        throw DataError(QStringLiteral("VORN_TEST_ENGINE=postgresql needs VORN_TEST_SERVER"));
    return ParseServerUrl(url);
}

void UseTestEngine()
{
    if (!TestOnServer()) {
        SetNewScopePlacement(nullptr);
        return;
    }
    const ServerAddress server = TestServer();
    // The pool is shared by serverRun and the callback's copy, and its destructor closes its
    // connection only after both references are gone.
    auto pool = std::make_shared<ServerSchemaPool>(server, NewTestSchemaName);
    serverRun().pool = pool;
    SetNewScopePlacement(
        [server, pool](Scope scope, const QString&) -> std::optional<ServerPlacement> {
            // RunningTest is evaluated on the thread creating the database, so off the main thread
            // each request gets a fresh schema; the folder argument is ignored.
            return ServerPlacement{server, pool->take(scope, ServerSchemaPool::RunningTest())};
        });
}

QString NewTestDatabaseName()
{
    const QString name = uniqueName(QStringLiteral("vt"));
    ServerRun& run = serverRun();
    const std::lock_guard<std::mutex> lock(run.mutex);
    run.databases << name;
    return name;
}

void DropTestDatabases()
{
    if (!TestOnServer())
        return;
    // The pool's connection goes first: nothing of the run stays connected.
    SetNewScopePlacement(nullptr);
    // This drops the reference serverRun keeps; the callback's copy was the other one.
    serverRun().pool.reset();
    ServerRun& run = serverRun();
    const std::lock_guard<std::mutex> lock(run.mutex);
    // If nothing was created on the server, no connection is made at all.
    if (run.schemas.isEmpty() && run.databases.isEmpty())
        return;
    const ServerAddress server = TestServer();
    const QString connection = QStringLiteral("vorn-test-cleanup");
    {
        // A separate connection name keeps this apart from the pool's. The inner block ends db's
        // life before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(server.database);
        if (db.open()) {
            QSqlQuery q(db);
            // The results of these settings are ignored; the drops are tried either way.
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            q.exec(QStringLiteral("SET lock_timeout = 5000"));
            QStringList left;
            // Each failed drop is collected with its error and the loop goes on. CASCADE removes
            // everything inside the schema, and WITH (FORCE) ends other sessions on the database.
            for (const QString& schema : run.schemas)
                if (!q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema)))
                    left << schema + QStringLiteral(": ") + q.lastError().text();
            for (const QString& database : run.databases)
                if (!q.exec(
                        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database)))
                    left << database + QStringLiteral(": ") + q.lastError().text();
            for (const QString& l : left)
                std::fprintf(stderr, "not dropped: %s\n", qPrintable(l));
        } else {
            std::fprintf(stderr, "cleanup: %s\n", qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The lists are cleared even after failures or a failed open, so a second call returns at
    // once.
    run.schemas.clear();
    run.databases.clear();
}

OpenOptions TestOptions(bool create)
{
    OpenOptions o;
    o.synchronousWrites = false;
    o.createSchema = create;
    return o;
}

std::unique_ptr<Database> FreshScope(Scope scope, const QString& name)
{
    return OpenScope(scope, FreshDir(name), TestOptions());
}

bool OnSqliteFile(const Database& db)
{
    return db.dialect().engineName() == QLatin1String("SQLite");
}

QString IndexColumns(Database& db, const QString& index)
{
    const QString sql =
        OnSqliteFile(db)
            ? QStringLiteral("SELECT name FROM pragma_index_info(:i) WHERE name IS NOT NULL "
                             "ORDER BY seqno")
            : QStringLiteral(
                  "SELECT a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                  "JOIN pg_namespace n ON n.oid = i.relnamespace JOIN pg_attribute a ON "
                  "a.attrelid = x.indrelid AND a.attnum = ANY(x.indkey) WHERE n.nspname = "
                  "current_schema() AND i.relname = LOWER(:i) ORDER BY "
                  "array_position(x.indkey::int2[], a.attnum)");
    QStringList cols;
    for (const Row& r : db.rows(sql, {{QStringLiteral("i"), index}}))
        cols << r.values().first().toString().toUpper();
    return cols.join(QLatin1Char(','));
}

int EngineBusyTimeoutMs(Database& db)
{
    if (OnSqliteFile(db))
        return db.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt();
    // pg_settings holds lock_timeout in milliseconds, so after SET lock_timeout = 2000 this reads
    // 2000.
    return db.scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'lock_timeout'"))
        .toInt();
}

QString QueryPlan(Database& db, const QString& sql)
{
    QStringList lines;
    if (!OnSqliteFile(db)) {
        // The tables of a test are tiny: without this the planner reads them whole.
        db.exec(QStringLiteral("SET enable_seqscan = off"));
        for (const Row& r : db.rows(QStringLiteral("EXPLAIN ") + sql))
            lines << r.values().first().toString();
        // Resetting keeps later statements on the same connection planned normally.
        db.exec(QStringLiteral("RESET enable_seqscan"));
    } else {
        for (const Row& r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            lines << r.str(QStringLiteral("DETAIL"));
    }
    return lines.join(QLatin1Char('\n'));
}

void InsertRow(Database& db, const QString& table, const QVariantMap& values)
{
    QStringList cols;
    QStringList params;
    // QVariantMap iterates in key order, so the column list and the parameter list line up. Each
    // key must be valid both as a column name and as a parameter name.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        cols << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, cols.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
            values);
}

void InsertOrderNumbering(Database& db)
{
    InsertRow(db, QStringLiteral("F00015ST"),
              {{"ID", 1},
               {"SYMBOL", "PK"},
               {"NAZWA", "PK"},
               {"NUMERSTARTOWY", 1},
               {"MASKADOKUMENTU", "$$$$/@@/PK/####"},
               {"NUMERAUTO", "A"},
               {"NUMERNARAST", "M"}});
}

void InsertPostingScheme(Database& db, qint64 id, const QString& name,
                         std::initializer_list<SchemeLine> lines, qint64 firstLine)
{
    InsertRow(db, QStringLiteral("F00016ST"), {{"ID", id}, {"NAZWA_WZORCA", name}});
    // Line IDs run on from firstLine. Example: firstLine 5 with three lines gives IDs 5, 6 and 7,
    // all pointing to the scheme through ID_WZORCA.
    qint64 line = firstLine;
    for (const SchemeLine& l : lines)
        InsertRow(db, QStringLiteral("F00014ST"),
                  {{"ID", line++},
                   {"ID_WZORCA", id},
                   {"WYDARZENIE", l.event},
                   {"KWOTA", l.amount},
                   {"KONTO_WINIEN", l.debit},
                   {"KONTO_MA", l.credit},
                   {"MNOZNIK", 1.0},
                   {"OPIS_OPERACJI", QString::fromUtf8(l.text)}});
}

} // namespace vorn::test
