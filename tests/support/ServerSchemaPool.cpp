/*
 * Hands out server schema names to tests, reusing a schema an earlier test left behind once it has
 * been emptied and refilled from a pristine schema of the same scope. take walks the pooled
 * entries under the mutex. reuse compares the schema's layout text from kLayoutQuery with that of
 * the pristine schema, which pristine lays out lazily once per scope. Only on a match does it run
 * the reset block. All catalog work goes through one named Qt connection that connection opens on
 * first use and the destructor removes. An entry whose layout differs or whose reset fails is
 * dropped from the pool, and a new name is made instead.
 */
#include "support/ServerSchemaPool.h"

#include "store/Schema.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace vorn::test {

namespace {

// Tables, views and indexes of the schema with their columns, types, index definitions and
// rights, in one text: equal for two schemas laid out alike.
const char* const kLayoutQuery = R"(
SELECT COALESCE(string_agg(c.relname || ' ' || CAST(c.relkind AS text) || ' ' || COALESCE(CAST(c.relacl AS text), '')
         || ' ' || COALESCE(a.attname || ' ' || format_type(a.atttypid, a.atttypmod)
         || CASE WHEN a.attnotnull THEN ' not null' ELSE '' END, '')
         || ' ' || COALESCE(replace(pg_get_indexdef(c.oid), n.nspname || '.', ''), ''),
         ',' ORDER BY c.relname, a.attnum), '') || ' ' || COALESCE(MAX(CAST(n.nspacl AS text)), '')
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
WHERE n.nspname = ?)";

// Empties every table of the schema and copies in the rows of the pristine one. Both names
// are the pool's own (plain names, no quoting needed).
QString resetStatement(const QString& schema, const QString& pristine)
{
    // The deletes finish before any insert, so rows the last test left cannot collide with the
    // pristine rows. SELECT * copies columns by position, which works because reuse has already
    // matched layouts that list columns in attnum order.
    return QStringLiteral(R"(
DO $reset$
DECLARE
  t text;
  target text := '%1';
  source text := '%2';
BEGIN
  FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = target LOOP
    EXECUTE format('DELETE FROM %I.%I', target, t);
  END LOOP;
  FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = source LOOP
    EXECUTE format('INSERT INTO %I.%I SELECT * FROM %I.%I', target, t, source, t);
  END LOOP;
END $reset$)")
        .arg(schema, pristine);
}

} // namespace

// Nothing is opened here; the first layout query opens the connection.
ServerSchemaPool::ServerSchemaPool(ServerAddress server, std::function<QString()> newName)
    : m_server(std::move(server)), m_newName(std::move(newName)),
      m_connection(QStringLiteral("vorn-test-schema-pool"))
{
}

ServerSchemaPool::~ServerSchemaPool()
{
    // The connection exists only if connection() ran. The handle from database() is a temporary,
    // gone before removeDatabase runs, so no copy of it is still alive then.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

const void* ServerSchemaPool::RunningTest()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // gtest's current_test_info is null between tests, for example in the environment's SetUp, so
    // those requests also reach take's no-holder branch.
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return ::testing::UnitTest::GetInstance()->current_test_info();
}

QString ServerSchemaPool::take(Scope scope, const void* holder)
{
    // Such a name is never recorded in m_schemas, so it is never offered for reuse.
    if (!holder)
        return m_newName();
    const std::lock_guard<std::mutex> lock(m_mutex);
    // i advances only when an entry is skipped; after an erase, the same index holds the next
    // entry. Example: with [A held by T1, B held by T2], a request from T2 tries A. If A is
    // rejected, it is erased, B moves to index 0 and is skipped as T2's own, and a new name
    // follows.
    for (std::size_t i = 0; i < m_schemas.size();) {
        Pooled& pooled = m_schemas[i];
        // A test opening two databases of one scope must get two schemas, so the one it already
        // holds is passed over.
        if (pooled.scope != scope || pooled.holder == holder) {
            ++i;
        } else if (reuse(pooled)) {
            // The holder is overwritten, so an entry held by a finished test is open to every
            // later test.
            pooled.holder = holder;
            return pooled.schema;
        } else {
            m_schemas.erase(m_schemas.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The entry is recorded before the caller lays out any tables; its layout is checked only when
    // a later test tries to reuse it.
    const QString schema = m_newName();
    m_schemas.push_back({scope, schema, holder});
    return schema;
}

bool ServerSchemaPool::reuse(Pooled& pooled)
{
    // On the first call for a scope this lays out a whole schema while take still holds the mutex.
    const Pristine& p = pristine(pooled.scope);
    // Any difference in a column, type, index definition or grant rejects the schema without
    // touching its rows.
    if (layoutOf(pooled.schema) != p.layout)
        return false;
    QSqlQuery q(connection());
    if (q.exec(resetStatement(pooled.schema, p.schema)))
        return true;
    // The schema stays on the server; take erases the entry.
    std::fprintf(stderr, "schema %s not reused: %s\n", qPrintable(pooled.schema),
                 qPrintable(q.lastError().text()));
    return false;
}

// Built once per scope and cached; std::map nodes do not move, so the returned reference stays
// valid as other scopes are added.
const ServerSchemaPool::Pristine& ServerSchemaPool::pristine(Scope scope)
{
    auto it = m_pristine.find(scope);
    if (it != m_pristine.end())
        return it->second;
    // Laid out as a test's new database is, through a folder naming it.
    const QString schema = m_newName();
    const QString folder = FreshDir(QStringLiteral("pristine"));
    WriteServerPlacement(scope, folder, ServerPlacement{m_server, schema});
    // The opened database is not kept; only the schema it laid out is used.
    OpenScope(scope, folder, TestOptions());
    // The layout is read before any test writes to the schema and becomes the reference every
    // reused schema must match.
    return m_pristine.emplace(scope, Pristine{schema, layoutOf(schema)}).first->second;
}

// The schema name is bound as a parameter, and a failure throws DataError out through take. The
// aggregate returns one row even for a schema with no relations.
QString ServerSchemaPool::layoutOf(const QString& schema)
{
    QSqlQuery q(connection());
    const bool prepared = q.prepare(QString::fromLatin1(kLayoutQuery));
    q.addBindValue(schema);
    // prepare is checked only here, so lastError carries whichever step failed.
    if (!prepared || !q.exec() || !q.next())
        throw DataError(QStringLiteral("layout of %1: %2").arg(schema, q.lastError().text()));
    return q.value(0).toString();
}

QSqlDatabase ServerSchemaPool::connection()
{
    if (QSqlDatabase::contains(m_connection))
        return QSqlDatabase::database(m_connection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setHostName(m_server.host);
    db.setPort(m_server.port);
    db.setUserName(m_server.user);
    db.setDatabaseName(m_server.database);
    if (!db.open())
        throw DataError(QStringLiteral("test server: %1").arg(db.lastError().text()));
    // Both settings apply to this session only, that is, to every statement the pool runs.
    QSqlQuery q(db);
    // A table still locked by the test before is not waited for: the schema is left.
    if (!q.exec(QStringLiteral("SET client_min_messages = warning")) ||
        !q.exec(QStringLiteral("SET lock_timeout = 2000")))
        throw DataError(QStringLiteral("test server: %1").arg(q.lastError().text()));
    return db;
}

} // namespace vorn::test
