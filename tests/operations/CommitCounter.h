#pragma once

#include "store/Database.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace vorn::test {

// Counts the commits of an SQLite connection while it lives (a commit hook; on a file each
// commit is a journal and its disk syncs). Only for a connection to an SQLite file.
class CommitCounter
{
public:
    explicit CommitCounter(Database& db)
        : m_connection(*static_cast<sqlite3* const*>(db.handle().driver()->handle().constData()))
    {
        sqlite3_commit_hook(m_connection, &CommitCounter::counted, &m_commits);
    }
    ~CommitCounter() { sqlite3_commit_hook(m_connection, nullptr, nullptr); }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    int commits() const { return m_commits; }

private:
    static int counted(void* count)
    {
        ++*static_cast<int*>(count);
        return 0; // the commit goes on
    }

    sqlite3* m_connection;
    int m_commits = 0;
};

} // namespace vorn::test
