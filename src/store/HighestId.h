#pragma once

#include <QString>

namespace vorn {

class Database;
class RowSet;

// Identifiers of the tables that have no counter (order lines, the document details of events,
// revaluation tables and coefficients): the table's highest ID + 1, 1 for an empty table.
// Only inside a write transaction, which holds the table against other writers from this read
// to the commit, so two workstations never take the same number. Throws DataError outside a
// transaction.
qint64 NextFreeId(Database& db, const QString& table, const QString& column = QStringLiteral("ID"));

// A completion for RowSet::completeOnSave: every new row of the set without an ID gets the next
// free one, in the save's own transaction, in the order the rows were added.
void NumberNewRowsOnSave(Database& db, RowSet& set);

} // namespace vorn
