#pragma once

#include "reports/ReportCheck.h"
#include "reports/ReportLayout.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;

// The report built from the assets the check passed, in the order of the selection.
using ReportBuild = std::function<Report(Workplace&, const ReportCheckResult&,
                                         const ReportSelection&, ProgressSink*)>;

// What shows the progress of one step of a run (the check, then the build) while the step
// lasts; empty, or nullptr given: nothing is shown.
using ReportProgress = std::function<std::unique_ptr<ProgressSink>()>;

// A printout built with its progress shown; a failure while building is told as "Błąd podczas
// tworzenia zestawienia." and gives nothing.
std::optional<Report> BuildReport(Workplace& workplace,
                                  const std::function<Report(ProgressSink*)>& build,
                                  const ReportProgress& progress = {});

// The run of a printout over the selected assets, whichever face starts it: the report check
// over the selection, the printout's own questions (`ask`; false: the user gave up), then the
// report built from the assets that pass. Nothing when the check passes nothing or the user
// gave up. A failure while building is told as "Błąd podczas tworzenia zestawienia." and gives
// nothing; a failure of the check itself is thrown (DataError).
std::optional<Report> RunReport(Workplace& workplace, const ReportSelection& selection,
                                const ReportCheckOptions& options, const std::function<bool()>& ask,
                                const ReportBuild& build, const ReportProgress& progress = {});

} // namespace vorn
