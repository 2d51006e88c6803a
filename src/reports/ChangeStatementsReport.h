#pragma once

#include "reports/ChangeStatements.h"
#include "reports/ReportLayout.h"

namespace vorn {

inline const QString kValueChangesHeading =
    QStringLiteral("ZESTAWIENIE ZMIAN WARTOŚCI ŚRODKÓW TRWAŁYCH");
inline const QString kDepreciationChangesHeading =
    QStringLiteral("ZESTAWIENIE ZMIAN UMORZENIA ŚRODKÓW TRWAŁYCH");

// The lines under the heading: "Amortyzacja księgowa na rok 2024" (tax: "... podatkowa ..."),
// "Podział środków trwałych według : Grup" (or "Rodzajów") and "Dla grupy : <name>" (or
// "Dla rodzaju : <name>").
QStringList ChangeStatementSubtitles(const ChangeStatementHeading& heading);

// The statements as tables: one row per line, the name first, then the amounts in the order
// of their printed columns 3 to 13 (value) or 3 to 6 (depreciation).
ReportTable ValueChangesTable(const ValueChangesData& data);
ReportTable DepreciationChangesTable(const DepreciationChangesData& data);

// The printouts: the value statement on A4 landscape, the depreciation statement on A4
// portrait, every amount column summed per page and carried forward.
Report ValueChangesReport(const ValueChangesData& data, const ReportFrame& frame);
Report DepreciationChangesReport(const DepreciationChangesData& data, const ReportFrame& frame);

} // namespace vorn
