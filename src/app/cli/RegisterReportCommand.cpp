/*
 * Defines "report register" and "report financial", two printouts that share
 * WriteSelectedAssetsReport and differ only in the report function they build and in their saved
 * message. Each handler reads --kind first and captures it in the builder lambda. The lambda
 * receives only the assets the check passed, together with the selection's sort column and
 * direction. Both commands declare the same option list and usage text.
 */
#include "app/cli/RegisterReportCommand.h"

#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "reports/Register.h"
#include "reports/RegisterReport.h"

namespace vorn::cli {

using cmdline::Invocation;

namespace {

// Both registers run the report check of the kind alone: no plan, no write-offs required.
int reportRegister(const Invocation& inv)
{
    // ReportKindOf throws a usage error unless --kind is exactly B or P, before the output options
    // or the session are touched.
    const Kind kind = ReportKindOf(inv);
    return WriteSelectedAssetsReport(
        inv, {kind},
        [kind](Workplace& place, const ReportCheckResult& check, const ReportSelection& selection,
               const ReportFrame& frame) {
            // check.passed limits the register to the assets that passed the check. Sort column
            // and direction come from --sort through the selection.
            return RegisterReport(place, kind, check.passed, selection.sortColumn,
                                  selection.sortDescending, frame);
        },
        QStringLiteral("Zapisano ewidencję środków trwałych w pliku %1; liczba środków: %2."));
}

int reportFinancial(const Invocation& inv)
{
    const Kind kind = ReportKindOf(inv);
    return WriteSelectedAssetsReport(
        inv, {kind},
        [kind](Workplace& place, const ReportCheckResult& check, const ReportSelection& selection,
               const ReportFrame& frame) {
            // Same arguments as the register above; only the report layout differs.
            return FinancialRegisterReport(place, kind, check.passed, selection.sortColumn,
                                           selection.sortDescending, frame);
        },
        QStringLiteral(
            "Zapisano ewidencję finansową majątku trwałego w pliku %1; liczba środków: %2."));
}

} // namespace

cmdline::CommandGroup RegisterReportCommands()
{
    const cmdline::Option kind{QStringLiteral("kind"), QStringLiteral("B|P"),
                               QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")};
    // --kind comes first, then the output options (--pdf/--csv/--xlsx), then the asset-list
    // selection options.
    const QList<cmdline::Option> options =
        QList<cmdline::Option>{kind} + ReportOutputOptions() + ReportAssetOptions();
    const QString usage =
        QStringLiteral("[ID...] --kind B|P (--pdf PLIK | --csv PLIK | --xlsx PLIK) [opcje listy]");
    return {
        {{QStringLiteral("report"), QStringLiteral("register")},
         usage,
         QStringLiteral("ewidencja środków trwałych roku obrachunkowego (prawo 31); bez ID "
                        "środki listy roku"),
         options,
         reportRegister},
        {{QStringLiteral("report"), QStringLiteral("financial")},
         usage,
         QStringLiteral("ewidencja finansowa majątku trwałego roku obrachunkowego (prawo 31); bez "
                        "ID środki listy roku"),
         options,
         reportFinancial},
    };
}

} // namespace vorn::cli
