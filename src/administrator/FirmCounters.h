#pragma once

#include "common/Domain.h"

#include <QString>

namespace vorn {
class Database;
}

namespace vorn::admin {

// Identifiers of new firm rows, taken the way the program takes them: from the counters
// table, whose row keeps the last identifier given. The counter never goes below the
// table's highest ID, so rows written before a counter existed are not given again.
class FirmCounters
{
public:
    explicit FirmCounters(Database& firm) : m_db(firm) {}

    // The next identifier of `counter` (Counter::…), whose rows live in `table`; the counter row is
    // stored at once. Call inside the caller's transaction.
    int next(int counter, const QString& table);
    // Raises the counter to the table's highest ID (for rows inserted with fixed IDs):
    // CatchUpCounter.
    void catchUp(int counter, const QString& table);

private:
    Database& m_db;
};

} // namespace vorn::admin
