#pragma once

#include "reports/InventoryList.h"
#include "reports/ReportLayout.h"

namespace vorn {

inline const QString kInventoryHeading = QStringLiteral("SPIS INWENTARYZACYJNY");

// The summary's first line: "Spis zakończono na pozycji : " with the number of printed lines.
QString InventoryEndText(qsizetype lines);

// One row per asset: "Lp.", its number, its name, the recorded quantity, and the empty
// columns of the quantity found and the remarks.
ReportTable InventoryListTable(const InventoryListData& data);

// The counting sheet (A4 portrait): the day and the narrowing under the title, numbered
// column headings, and at the end the line count and the participants' signature lines.
Report InventoryListReport(const InventoryListData& data, const ReportFrame& frame);

} // namespace vorn
