#pragma once

#include "reports/GlobalPlans.h"
#include "reports/ReportLayout.h"

namespace vorn {

// The printout's heading, where the frame puts a report's name.
inline const QString kGlobalPlansHeading = QStringLiteral("GLOBALNE PLANY AMORTYZACJI");

// "Globalne plany amortyzacji księgowej" (tax: "... podatkowej"), with " (amortyzacja
// dokonana)" for the depreciation made.
QString GlobalPlansTitle(const GlobalPlansOptions& options);
// "dla lat obrachunkowych" or "dla lat kalendarzowych".
QString GlobalPlansSubtitle(PlanYears years);

// The whole-life plans as a table: per asset its name, inventory number and values of the kind
// (the block header), then its years.
ReportTable GlobalPlansTable(const GlobalPlansData& data);

// The printout with its look (A4 landscape, one block per asset under the common frame).
Report GlobalPlansReport(const GlobalPlansData& data, const ReportFrame& frame);

} // namespace vorn
