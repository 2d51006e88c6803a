/*
 * Runs a printout in two steps, the asset check and then the build, and each step gets its own
 * progress sink that lives only while that step runs. BuildReport turns any std::exception from
 * the build into the report failure message and no result. RunReport stops before building when
 * the check fails or the question is declined.
 */
#include "reports/ReportRun.h"

#include "common/Messages.h"
#include "store/CheckReport.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

std::unique_ptr<ProgressSink> progressOf(const ReportProgress& progress)
{
    // An empty progress function gives no sink, so the step gets nullptr.
    return progress ? progress() : nullptr;
}

} // namespace

std::optional<Report> BuildReport(Workplace& workplace,
                                  const std::function<Report(ProgressSink*)>& build,
                                  const ReportProgress& progress)
{
    try {
        const std::unique_ptr<ProgressSink> shown = progressOf(progress);
        return build(shown.get());
    } catch (const std::exception&) {
        workplace.messages.error(kReportFailedText);
        return std::nullopt;
    }
}

std::optional<Report> RunReport(Workplace& workplace, const ReportSelection& selection,
                                const ReportCheckOptions& options, const std::function<bool()>& ask,
                                const ReportBuild& build, const ReportProgress& progress)
{
    ReportCheckResult check;
    {
        const std::unique_ptr<ProgressSink> shown = progressOf(progress);
        check = CheckReportAssets(workplace, selection, options, shown.get());
    }
    if (!check.ok || (ask && !ask()))
        return std::nullopt;
    return BuildReport(
        workplace, [&](ProgressSink* shown) { return build(workplace, check, selection, shown); },
        progress);
}

} // namespace vorn
