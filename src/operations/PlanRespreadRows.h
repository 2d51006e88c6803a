#pragma once

#include "depreciation/PlanRespread.h"
#include "operations/RespreadTarget.h"

#include <QList>
#include <array>
#include <optional>

namespace vorn {

// The plan rows of the asset, kind and fiscal year `rok` in the target's plan row set, in
// period order: those already there, or else read in as stored. Empty when there are none.
QList<int> YearPlanRows(RespreadTarget& target, Kind kind, int rok);

// KWOTA15 of the kind's plan event of year `rok`: the opening adjustment of its plan; 0
// without one.
double PlanOpeningAdjustment(RespreadTarget& target, Kind kind, int rok);

// The kind's plan event of the year in the target's event set (adopted as stored when it is
// not there yet); -1 when the asset has none.
int PlanEventIndex(RespreadTarget& target, const PlanYear& year, Kind kind);

// The fiscal year that holds the date, from the same table as the working year, with the
// working year's operation date.
PlanYear PlanYearHolding(const PlanYear& working, const QDate& date);

// KWOTA1 .. KWOTA24 of the kind's correction events (13 book, 12 tax) of the working year,
// summed.
std::array<double, MaxPeriods> SummedCorrections(RespreadTarget& target, Kind kind);

// The rewrite of the kind's rows of the year: a snapshot for the event first (unless the
// snapshot is to be put back after, which it then is). The sum of the planned amounts the
// rewrite went through; nothing when the kind has no rows of the year.
std::optional<double> RewriteStoredPlan(RespreadTarget& target, const PlanYear& year,
                                        const Row* event, Kind kind,
                                        const RespreadPlanInputs& amounts, char frequency);

// The amounts of the kind's rows of the working year kept for the undo of `event`. A new
// snapshot takes a provisional identifier (the highest stored + 1 book, + 2 tax); the save
// gives the new snapshots theirs inside its transaction, in the order they were kept.
void SavePlanSnapshot(RespreadTarget& target, qint64 event, Kind kind);
// The snapshot of `event` and the kind put back into the rows and deleted; nothing when
// there is none.
void RestorePlanSnapshot(RespreadTarget& target, qint64 event, Kind kind);

} // namespace vorn
