#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "depreciation/PlanInputs.h"

#include <QDate>

namespace vorn {

class Database;
class RowSet;

// What the re-spread of an asset's stored plans works on inside the operation that changes
// the asset's values: the firm, the working fiscal year (its operation date the
// operation's), the asset as stored before the operation and as the operation leaves it,
// and the operation's row sets the changes go into. Nothing is saved here: the operation
// saves its row sets once. Queries see only stored rows; the plan rows, plan events and
// snapshots already in the row sets are worked on as they stand there.
struct RespreadTarget
{
    Database& firm;
    const PlanYear& year;
    const Row& storedAsset; // before the operation
    const Row& editedAsset; // as the operation leaves it
    RowSet& planRows;       // F00006ST
    RowSet& events;         // F00007ST: the plan events of the year
    RowSet& snapshots;      // F00022ST

    qint64 asset() const;
};

// The stored plan rows of the kind and working year rewritten from x's month on for the
// values after the operation; `event` (the operation's event, or none) gets a snapshot of
// the amounts before, for its undo. The plan event's totals follow. False when the kind has
// no plan rows of the year (nothing changes). Throws ValidationError when the kind has no
// month of use in the year.
bool RespreadPlan(RespreadTarget& target, const Row* event, Kind kind, const QDate& x);

// k times the summed corrections of the kind's plan in the working year added to each of its
// rows from the period of date d on.
void ReapplyCorrections(RespreadTarget& target, Kind kind, double k, const QDate& d);

// The rows of the fiscal year holding t rewritten from the values the undo of `event` put
// back into the edited asset, `startAccumulated` being the accumulated depreciation at the
// start of that year before the event; then the snapshot the event kept is put back. False
// when the kind has no plan rows of that year.
bool ReplanAfterUndo(RespreadTarget& target, const Row& event, Kind kind, double startAccumulated,
                     const QDate& t);

// The plan event of the kind and working year: KWOTA11 the gross value, KWOTA12 the
// accumulated depreciation + `planned`, KWOTA14 their difference (values after the
// operation). Nothing when the kind has no plan event of the year.
void UpdatePlanEventTotals(RespreadTarget& target, Kind kind, double planned);
// KWOTA11 the gross value after the operation, KWOTA14 = KWOTA11 - KWOTA12.
void UpdatePlanEventValue(RespreadTarget& target, Kind kind);

// The amounts of the kind's rows of the working year kept for the undo of `event`. A new
// snapshot takes a provisional identifier (the highest stored + 1 book, + 2 tax); the save
// gives the new snapshots theirs inside its transaction, in the order they were kept.
void SavePlanSnapshot(RespreadTarget& target, qint64 event, Kind kind);
// The snapshot of `event` and the kind put back into the rows and deleted; nothing when
// there is none.
void RestorePlanSnapshot(RespreadTarget& target, qint64 event, Kind kind);

} // namespace vorn
