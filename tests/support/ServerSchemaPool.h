#pragma once

#include "store/Scope.h"
#include "store/ServerPlacement.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace vorn::test {

// A name for a new schema on the test server, dropped with the run's schemas at the end.
QString NewTestSchemaName();

// The schemas one test process uses on the test server. A schema laid out for a test is
// handed to the next test that asks for a database of the same scope, put back first into
// the state of a new database: every table emptied and given the rows of a schema of the
// scope laid out once for the process and never used. A schema whose layout a test changed
// (a table dropped, a column added, an index, the rights), or that cannot be emptied, is left
// to the drop at the end and a new one laid out. A test thus sees an empty installation, as
// on a fresh schema, and pays the layout once per scope and process instead of once per test.
// Outside a test (the environment's set-up) and off the main thread every request gets a
// schema of its own, as before. The pool belongs to the main thread.
class ServerSchemaPool
{
public:
    // newName gives a name no other process takes, dropped when the process ends.
    ServerSchemaPool(ServerAddress server, std::function<QString()> newName);
    ~ServerSchemaPool();
    ServerSchemaPool(const ServerSchemaPool&) = delete;
    ServerSchemaPool& operator=(const ServerSchemaPool&) = delete;

    // The schema for a new database of the scope, for a holder (the running test): one the
    // holder does not hold yet, emptied, or a new one. Without a holder always a new one.
    QString take(Scope scope, const void* holder);
    // The running test, as holder; none outside a test and off the main thread.
    static const void* RunningTest();

private:
    struct Pooled
    {
        Scope scope;
        QString schema;
        const void* holder;
    };
    struct Pristine
    {
        QString schema;
        QString layout;
    };

    bool reuse(Pooled& pooled);
    const Pristine& pristine(Scope scope);
    QString layoutOf(const QString& schema);
    QSqlDatabase connection();

    ServerAddress m_server;
    std::function<QString()> m_newName;
    QString m_connection;
    std::mutex m_mutex;
    std::vector<Pooled> m_schemas;
    std::map<Scope, Pristine> m_pristine;
};

} // namespace vorn::test
