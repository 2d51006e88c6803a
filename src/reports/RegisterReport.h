#pragma once

#include "reports/Register.h"
#include "reports/ReportLayout.h"

namespace vorn {

inline const QString kRegisterHeading = QStringLiteral("EWIDENCJA ŚRODKÓW TRWAŁYCH");
inline const QString kFinancialRegisterHeading =
    QStringLiteral("EWIDENCJA FINANSOWA MAJĄTKU TRWAŁEGO ");

// "Amortyzacja księgowa na rok 2024" (tax: "Amortyzacja podatkowa na rok 2024").
QString RegisterTitle(Kind kind, int year);

// The register as a table: one row per entry, its first and second printed line side by side.
// The symbol "B" of an asset without one is an empty cell, and so are the rate and coefficient
// of a one-off asset.
ReportTable RegisterTable(const RegisterData& data);
// The printout: A4 landscape, two printed lines per entry, the seven amount columns summed in
// every page footer above the legend of the methods.
Report RegisterReport(const RegisterData& data, const ReportFrame& frame);
// The same read a batch of assets at a time as the pages or an export need them: only the
// order of the assets (the browser's sort column, else their identifiers) is read at once.
// The workplace's database must outlive the report.
Report RegisterReport(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                      const QString& sortColumn, bool sortDescending, const ReportFrame& frame);

ReportTable FinancialRegisterTable(const FinancialRegisterData& data);
// A4 landscape, one line per entry, columns 4 to 7 summed in every page footer.
Report FinancialRegisterReport(const FinancialRegisterData& data, const ReportFrame& frame);
Report FinancialRegisterReport(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                               const QString& sortColumn, bool sortDescending,
                               const ReportFrame& frame);

} // namespace vorn
