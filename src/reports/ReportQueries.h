#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

class Database;

// Identifiers as a list for "ID IN (...)": numbers only, so safe to place in a statement.
QString IdList(const QList<qint64>& ids);

// Reports read the register for many assets at once, a few hundred bound identifiers per
// statement.
// The asset rows keyed by ID; `columns` is a fixed column list of the program, never user
// text.
QHash<qint64, Row> ReadAssets(Database& db, const QList<qint64>& ids, const QString& columns);
// The assets' events of the types, each asset's in ID order.
QHash<qint64, QList<Row>> ReadEvents(Database& db, const QList<qint64>& ids,
                                     const QList<int>& types, const QString& columns);
// The assets' plan rows of the kind, each asset's in period order (ROK, MIESIAC).
QHash<qint64, QList<Row>> ReadPlanRows(Database& db, const QList<qint64>& ids, Kind kind);

// The register column a report is ordered by: the browser's sort column when the register
// has it, else empty (identifier order).
QString RegisterSortColumn(const QString& sortColumn);
// Orders asset rows like the browser's sort column: empty values first, texts in the user's
// language, then by identifier.
void SortAssetRows(QList<Row>& assets, const QString& column, bool descending);
// The identifiers of the assets the register holds among `ids`, ordered as SortAssetRows
// orders their rows by the register column `sort`; only the column is read, a batch at a
// time, and each text is turned into its key of the user's language once.
QList<qint64> OrderedAssetIds(Database& db, const QList<qint64>& ids, const QString& sort,
                              bool descending);
// The asset columns a report reads, with the register sort column `sort` added when they
// lack it.
QString WithSortColumn(const QString& columns, const QString& sort);
// The asset rows in identifier order, then in the order of the register sort column `sort`
// when one is set.
QList<Row> OrderedAssetRows(const QHash<qint64, Row>& rows, const QString& sort, bool descending);
// The names of the places of use by identifier.
QHash<qint64, QString> ReadPlaceNames(Database& db);

} // namespace vorn
