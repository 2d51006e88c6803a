#pragma once

#include "reports/AssetCard.h"
#include "reports/ReportLayout.h"

namespace vorn {

// The asset card "KARTA ŚRODKA TRWAŁEGO" as a table: per asset its identification (the block
// header) and its year rows.
ReportTable AssetCardTable(const AssetCardData& card);

// The card with its look (A4 landscape, one block per asset under the common frame).
Report AssetCardReport(const AssetCardData& card, const ReportFrame& frame);

} // namespace vorn
