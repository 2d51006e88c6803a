#pragma once

#include "store/CheckReport.h"
#include "store/Schema.h"
#include "store/ServerPlacement.h"

#include <QStringList>

#include <initializer_list>
#include <memory>

namespace vorn::test {

// The engine of the test run: SQLite files, unless VORN_TEST_ENGINE=postgresql; then every
// database a test creates (FreshScope, OpenScope with createSchema on a new folder, the
// installations of the administrator tool) is a schema or a database of its own on the
// server VORN_TEST_SERVER ("postgresql://postgres@host:port/database"), dropped when the test
// process ends, so tests running side by side never meet.
bool TestOnServer();
// The server of the run; only when TestOnServer().
ServerAddress TestServer();
// Sets the placement of new databases for the run's engine; the test main calls it first.
void UseTestEngine();
// Drops what the run created on the server; the test main calls it last.
void DropTestDatabases();
// A name for a database of its own for one installation on the test server (made by whoever
// uses it first), dropped at the end like the schemas.
QString NewTestDatabaseName();

// Options for throw-away test databases: no waiting for the disk.
OpenOptions TestOptions(bool create = true);

// A new database of the scope with its complete schema, in a fresh folder.
std::unique_ptr<Database> FreshScope(Scope scope, const QString& name);

// Whether the database is an SQLite file (tests of what only a file has).
bool OnSqliteFile(const Database& db);
// How the engine would run a query, as its own planner tells (for tests that a query uses an
// index). The statement must not need parameters.
QString QueryPlan(Database& db, const QString& sql);
// The columns of an index as its engine lists them, upper-case and comma-separated; an
// expression counts as no column.
QString IndexColumns(Database& db, const QString& index);
// How long the connection waits for another's write, in milliseconds, as the engine says.
int EngineBusyTimeoutMs(Database& db);

// Inserts a row into a table; the values keyed by column names.
void InsertRow(Database& db, const QString& table, const QVariantMap& values);

// The numbering of accounting orders: mask "$$$$/@@/PK/####" from 1, automatic, restarting
// every month.
void InsertOrderNumbering(Database& db);

// One line of a posting scheme: the event type, its amount code, the accounts debited and
// credited, and the description mask; the multiplier is 1.
struct SchemeLine
{
    int event;
    const char* amount;
    const char* debit;
    const char* credit;
    const char* text;
};
// A posting scheme with its lines, numbered from `firstLine` on.
void InsertPostingScheme(Database& db, qint64 id, const QString& name,
                         std::initializer_list<SchemeLine> lines, qint64 firstLine = 1);

// Keeps what a check shows in its progress box: the caption with the step count, then
// every text.
struct RecordingProgress : ProgressSink
{
    void start(const QString& caption, const QString& text, int n) override
    {
        log << caption + QStringLiteral(" ") + QString::number(n);
        if (!text.isEmpty())
            log << text;
    }
    void setText(const QString& text) override { log << text; }
    void step() override { ++steps; }
    void finish() override { finished = true; }
    QStringList log;
    int steps = 0;
    bool finished = false;
};

} // namespace vorn::test
