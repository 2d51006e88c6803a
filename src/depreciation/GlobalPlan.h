#pragma once

#include "depreciation/GlobalPlanTypes.h"
#include "depreciation/ProjectedYears.h"

#include <QDate>

namespace vorn {

// The whole-life plan: the stored past with its states, then (unless pastOnly) the years
// projected one after another by the kind's method and frequency until nothing is left.
GlobalPlan ComputeGlobalPlan(const GlobalPlanInput& in, bool pastOnly = false);

// The opening adjustment of a plan recomputed by an operation dated `date` in fiscal year
// `rokob`: what the whole-life plan gives the year's months before the operation's month and
// was not written off (neither `T` nor `Z`), passed-over months included; the recomputed
// plan adds it to its first write-off.
double OpeningAdjustment(const GlobalPlan& plan, int rokob, const QDate& date);

} // namespace vorn
