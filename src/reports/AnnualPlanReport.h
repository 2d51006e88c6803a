#pragma once

#include "reports/AnnualPlanPrint.h"
#include "reports/ReportLayout.h"

namespace vorn {

// The printout's heading, where the frame puts a report's name.
inline const QString kAnnualPlanHeading = QStringLiteral("PLANY AMORTYZACJI");

// "Plan amortyzacji księgowej na rok 2024" (tax: "... podatkowej ..."), or for the depreciation
// made "Amortyzacja księgowa wykonana w roku 2024" (tax: "Amortyzacja podatkowa ...").
QString AnnualPlanTitle(const AnnualPlanOptions& options, int year);

// The annual plans as a table: one row per asset, its identification and values, then one
// amount per period of the year (an empty cell where the plan has no row).
ReportTable AnnualPlanTable(const AnnualPlanData& data);

// The printout (A4 landscape): each asset in a line of its values and one line of twelve
// periods (two for a year longer than twelve months). The sums of the values and periods go
// into every page footer ("Z przeniesienia", "Suma strony", "Razem") or, with
// `totalsEachPage` false, only into "Razem" at the end.
Report AnnualPlanReport(const AnnualPlanData& data, bool totalsEachPage, const ReportFrame& frame);

} // namespace vorn
