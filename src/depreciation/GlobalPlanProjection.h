#pragma once

#include "depreciation/GlobalPlanTables.h"
#include "depreciation/GlobalPlanTypes.h"

namespace vorn {

// Where the projection starts: its first month, the value left to depreciate and the
// accumulated depreciation the degressive amount is computed from.
struct ProjectionStart
{
    YearMonth month;
    double remaining = 0;
    double accumulated = 0;
    double oneOff = 0; // pending one-off amount
};

// Appends the projected years, fiscal year after fiscal year, until nothing is left.
void ProjectFuture(const GlobalPlanInput& in, const ProjectionStart& start,
                   GlobalPlanTables& tables);

} // namespace vorn
