#include "ui/reports/ReportCommands.h"

#include "reports/RegisterReport.h"

namespace vorn {

// Both registers run the report check of the kind alone: no plan, no write-offs required.
TV2Preview1* ReportCommands::printRegister(Kind kind)
{
    return preview(
        {kind}, [] { return true; },
        [this, kind](Workplace& workplace, const ReportCheckResult& check,
                     const ReportSelection& selection, ProgressSink*) {
            // Read a batch at a time while the preview lays the pages out.
            return RegisterReport(workplace, kind, check.passed, selection.sortColumn,
                                  selection.sortDescending, frame());
        });
}

TV2Preview1* ReportCommands::printFinancialRegister(Kind kind)
{
    return preview(
        {kind}, [] { return true; },
        [this, kind](Workplace& workplace, const ReportCheckResult& check,
                     const ReportSelection& selection, ProgressSink*) {
            return FinancialRegisterReport(workplace, kind, check.passed, selection.sortColumn,
                                           selection.sortDescending, frame());
        });
}

} // namespace vorn
