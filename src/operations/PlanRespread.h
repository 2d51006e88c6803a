#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "depreciation/PlanInputs.h"
#include "operations/RespreadTarget.h"

#include <QDate>

namespace vorn {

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

} // namespace vorn
