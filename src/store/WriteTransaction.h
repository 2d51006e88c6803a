#pragma once

#include "store/Database.h"

namespace vorn {

// One write transaction of a connection, as a scope: begun when made, rolled back when the
// scope ends without commit() (an exception, an early return). Every multi-statement write
// of the program goes through one of these instead of a hand-written begin/rollback pair.
//
//     WriteTransaction tx(db);
//     db.exec(...);
//     db.exec(...);
//     tx.commit();
class WriteTransaction
{
public:
    explicit WriteTransaction(Database& db) : m_db(db) { m_db.beginWrite(); }
    ~WriteTransaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    // Ends the transaction at once without keeping anything (before the scope ends).
    void rollback()
    {
        if (!m_done)
            m_db.rollback();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

// A write that is part of the caller's transaction when one is open on the connection, and a
// transaction of its own otherwise: a piece of work the caller may combine with others into
// one all-or-nothing write. commit() ends only a transaction of its own.
class WriteScope
{
public:
    explicit WriteScope(Database& db) : m_db(db), m_own(!db.inTransaction())
    {
        if (m_own)
            m_db.beginWrite();
    }
    ~WriteScope()
    {
        if (m_own && !m_done)
            m_db.rollback();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    void commit()
    {
        if (m_own && !m_done)
            m_db.commit();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_own;
    bool m_done = false;
};

} // namespace vorn
