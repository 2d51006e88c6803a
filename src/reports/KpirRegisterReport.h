#pragma once

#include "reports/KpirRegister.h"
#include "reports/ReportLayout.h"

namespace vorn {

// The register's heading, where the frame puts a report's name.
inline const QString kKpirHeading =
    QStringLiteral("EWIDENCJA PODATKOWEJ KSIĘGI PRZYCHODÓW I ROZCHODÓW");

// "Amortyzacja księgowa na rok 2024" or "Amortyzacja podatkowa na rok 2024".
QString KpirTitle(Kind kind, int year);

// The register as a table: one row per asset with its dates, identification, rate, values,
// write-offs of the year and accumulated depreciation, and its disposal with the cause.
ReportTable KpirTable(const KpirData& data);

// The register (A4 landscape), each asset in two lines; the values, the write-offs and the
// accumulated depreciation are summed in every page footer ("Z przeniesienia", "Suma strony",
// "Razem") or, with `totalsEachPage` false, only into "Razem" at the end.
Report KpirRegisterReport(const KpirData& data, bool totalsEachPage, const ReportFrame& frame);

} // namespace vorn
