#pragma once

#include "reports/PeriodDepreciation.h"
#include "reports/ReportLayout.h"

namespace vorn {

// "ZESTAWIENIE UMORZEŃ", or for a range of dates "ZESTAWIENIE UMORZEŃ ZA OKRES OD 01-02-2024
// DO 31-03-2024".
QString PeriodDepreciationTitle(const DepreciationPeriod& period);
// "UMORZENIA DOKONANE" or "UMORZENIA PLANOWANE".
QString PeriodDepreciationSubtitle(bool made);

// One row per asset: "Lp.", its number and name, the book and the tax amount.
ReportTable PeriodDepreciationTable(const PeriodDepreciationData& data);

// The printout (A4 portrait) with the two amounts summed per page and carried forward.
Report PeriodDepreciationReport(const PeriodDepreciationData& data, const ReportFrame& frame);

} // namespace vorn
