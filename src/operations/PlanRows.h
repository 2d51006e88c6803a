#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QList>
#include <optional>

namespace vorn {

class Database;
class RowSet;
struct FiscalYearContext;

// The stored plan of one asset, kind and fiscal year.
struct StoredPlan
{
    bool exists = false;                 // plan rows are there
    bool writtenOff = false;             // one of them is written off (state "T")
    std::optional<qint64> determination; // ID_WYDARZENIE of the rows: the plan's event
};

// Whether the asset has plan rows of the kind in fiscal year `rok` (0: the working year).
StoredPlan PlanExists(Database& firm, const FiscalYearContext& working, qint64 asset, Kind kind,
                      int rok = 0);

// The plan rows of an asset in period order (ROK, MIESIAC), optionally of one kind and one
// fiscal year; book rows before tax rows.
QList<Row> StoredPlanRows(Database& firm, qint64 asset, std::optional<Kind> kind = std::nullopt,
                          std::optional<int> rok = std::nullopt);

// Every plan row made by the event (ID_WYDARZENIE), removed in `planRows` (F00006ST) for the
// operation's save: the undo of a plan determination. Rows the set already holds are removed
// there, not read in a second time.
void DeletePlanOfEvent(Database& firm, RowSet& planRows, qint64 event);

} // namespace vorn
