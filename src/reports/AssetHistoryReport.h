#pragma once

#include "reports/AssetHistory.h"
#include "reports/ReportLayout.h"

namespace vorn {

inline const QString kAssetHistoryHeading = QStringLiteral("HISTORIA ŚRODKA TRWAŁEGO");

// The history as a table: per asset its name and inventory number (the block header), then
// one row per event with its date, the name of its type and the lines of "Szczegóły" in one
// cell, one under the other.
ReportTable AssetHistoryTable(const AssetHistoryData& data);

// The printout (A4 landscape): a block per asset under the common frame, each event's band as
// high as its lines.
Report AssetHistoryReport(const AssetHistoryData& data, const ReportFrame& frame);

} // namespace vorn
