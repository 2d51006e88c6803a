#pragma once

#include <QString>

namespace vorn {

class Database;

// Identifiers of the tables that have no counter (order lines, the document details of events,
// revaluation tables and coefficients): the table's highest ID + 1, 1 for an empty table.
// Only inside a write transaction, which holds the table against other writers from this read
// to the commit, so two workstations never take the same number. Throws DataError outside a
// transaction. A set whose new rows are numbered so: RowSet::numberNewRowsOnSave.
qint64 NextFreeId(Database& db, const QString& table, const QString& column = QStringLiteral("ID"));

} // namespace vorn
