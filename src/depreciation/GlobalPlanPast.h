#pragma once

#include "depreciation/GlobalPlanTables.h"
#include "depreciation/GlobalPlanTypes.h"

#include <optional>

namespace vorn {

// Where the copy of the stored plans ended.
struct CopiedPast
{
    std::optional<YearMonth> lastMonth; // nothing when no row was copied
    double remaining = 0;               // KWOTA_DO_UMORZ of the last copied month
    bool ended = false;                 // the value was used up inside the stored plans
};

// Copies the stored plan years with their states and the value changes and write-downs
// dated in them.
CopiedPast CopyStoredPast(const GlobalPlanInput& in, GlobalPlanTables& tables);

// Write-downs less reversals of the kind dated up to the day, or (with `after`) after it.
double NetWriteDowns(const GlobalPlanInput& in, const QDate& day, bool after = false);

} // namespace vorn
