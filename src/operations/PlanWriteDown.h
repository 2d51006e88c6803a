#pragma once

#include "depreciation/KindParameters.h"
#include "operations/PlanRespread.h"

#include <functional>

namespace vorn {

// The stored plan rows of the kind and working year cut where the value left for the year
// by the impairment write-down `event` (type 14: KWOTA3 book, KWOTA15 tax) is used up, after
// keeping them in a write-down snapshot for the undo. The sum of the year's amounts up to the
// cut; 0 when the kind has no plan rows of the year (nothing is kept then).
double CapPlanAfterWriteDown(RespreadTarget& target, const Row& event, Kind kind);

// What the reversal did to the kind's rows: whether there were any, and the sum of the
// amounts laid out again.
struct ReversalOutcome
{
    bool rowsExisted = false;
    double sum = 0;
};

// The stored plan rows of the kind and working year laid out again with the regular amounts
// from the month of the reversal `event` (type 15) dated x, after keeping them in a
// write-down snapshot for the undo (kept also when the kind has no rows of the year).
ReversalOutcome RespreadAfterReversal(RespreadTarget& target, const Row& event, Kind kind,
                                      const QDate& x);

// The write-down snapshot of `event` and the kind put back into the rows of the working year
// and deleted: amounts before its change month come back as they were; from it on, rows not
// written off get their amount back and are planned on a write-off period, else not planned.
// False when the event kept none.
bool RestoreWriteDownPlan(RespreadTarget& target, qint64 event, Kind kind,
                          const std::function<bool(int period)>& isWriteOffPeriod);

} // namespace vorn
