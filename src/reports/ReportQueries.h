#pragma once

#include "common/Row.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

class Database;

// Identifiers as a list for "ID IN (...)": numbers only, so safe to place in a statement.
QString IdList(const QList<qint64>& ids);

// Reports read the register for many assets at once, a few hundred identifiers per statement.
// The asset rows keyed by ID; `columns` is a fixed column list of the program, never user
// text.
QHash<qint64, Row> ReadAssets(Database& db, const QList<qint64>& ids, const QString& columns);
// The assets' events of the types, each asset's in ID order.
QHash<qint64, QList<Row>> ReadEvents(Database& db, const QList<qint64>& ids,
                                     const QList<int>& types, const QString& columns);

} // namespace vorn
