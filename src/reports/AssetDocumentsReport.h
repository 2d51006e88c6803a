#pragma once

#include "reports/AssetDocuments.h"
#include "reports/ReportLayout.h"

namespace vorn {

// The titles of the three forms.
inline const QString kAcceptanceDocumentTitle = QStringLiteral("DOWÓD PRZYJĘCIA ŚRODKA TRWAŁEGO ");
inline const QString kLiquidationDocumentTitle = QStringLiteral("DOWÓD LIKWIDACJI ŚRODKA TRWAŁEGO");
inline const QString kHandOverTitle = QStringLiteral("PROTOKÓŁ ZDAWCZO-ODBIORCZY");

// The documents as a table: one row per document, its memory row's columns (named as there;
// the method as its name, "Liniowa", "Degresywna" or
// "Jednorazowa") followed by the detail columns.
ReportTable AssetDocumentsTable(const AssetDocumentData& data);

// The printout: the acceptance and the liquidation document one form per page; the hand-over
// protocol one page header with the number and date of the details confirmed last, a row of
// boxes per asset, then the closing boxes with those details and the signatures.
Report AssetDocumentsReport(const AssetDocumentData& data, const ReportFrame& frame);

} // namespace vorn
