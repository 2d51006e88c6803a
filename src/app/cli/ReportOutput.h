#pragma once

#include "depreciation/KindParameters.h"
#include "register/AssetListQuery.h"
#include "reports/ReportCheck.h"
#include "reports/ReportExport.h"
#include "reports/ReportFrame.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRun.h"
#include "shell/SessionReportFrame.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {
struct Workplace;
} // namespace vorn

namespace vorn::cmdline {
class Invocation;
struct Option;
} // namespace vorn::cmdline

namespace vorn::cli {

// Where a report goes: a PDF of its pages or an export of its rows.
struct ReportOutput
{
    QString path;
    std::optional<ExportFormat> format; // none: PDF
};

// --pdf, --csv or --xlsx FILE, exactly one.
ReportOutput ReportOutputOf(const cmdline::Invocation& inv);
// --kind B|P.
Kind ReportKindOf(const cmdline::Invocation& inv);
// Writes the pages as a PDF or the rows as the export asks; tells how many rows and blocks
// were written.
ReportCount WriteReportOutput(const Report& report, const ReportOutput& output);

// The assets a printout over the selected assets covers: the identifiers given as arguments
// (one is the browser's current asset, several are marked ones), or without them every asset
// `asset list` lists with the filter options given; --sort orders the printout.
struct ReportAssetsRequest
{
    QList<qint64> ids;
    std::optional<AssetListNode> node;
    AssetListFilter filter;
    std::optional<QString> sort;
};

// Read before the session opens, so that a wrong option is refused first.
ReportAssetsRequest ReportAssetsOf(const cmdline::Invocation& inv);
// The selection as the asset browser would hand it over; an identifier the register does not
// hold, or an empty list, is refused.
ReportSelection SelectReportAssets(Workplace& place, const ReportAssetsRequest& request);
// The output options and the selection's options, for a command's usage text.
QList<cmdline::Option> ReportOutputOptions();
QList<cmdline::Option> ReportAssetOptions();

// The report built from the assets the check passed, in the order of the selection.
using ReportBuilder = std::function<Report(Workplace&, const ReportCheckResult&,
                                           const ReportSelection&, const ReportFrame&)>;

// What a printout over the selected assets shares: the options read, the session, the run of
// the report (RunReport: the assets checked, the report built), the report written; `saved` names
// the file (%1) and the number of assets printed (%2: blocks, or rows of a report without block
// headers). A failure while building is "Błąd podczas tworzenia zestawienia.".
int WriteSelectedAssetsReport(const cmdline::Invocation& inv, const ReportCheckOptions& tests,
                              const ReportBuilder& build, const QString& saved);

} // namespace vorn::cli
