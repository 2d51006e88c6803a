/*
 * Registers three reports over the selected assets: the assets' history, the list of fixed assets,
 * and the operational register. Each is given to WriteSelectedAssetsReport as a builder and a
 * success message. The builder takes the assets that passed the check and the selection's sort
 * column and direction, builds the data and wraps it with the page frame. Only the list report
 * reads a kind, which it passes both in the settings and to its builder; the other two use default
 * settings.
 */
#include "app/cli/AssetListsReportCommand.h"

#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "reports/AssetHistoryReport.h"
#include "reports/AssetListReport.h"
#include "reports/OperationalRegister.h"

namespace vorn::cli {

using cmdline::Invocation;

namespace {

int reportHistory(const Invocation& inv)
{
    // The empty settings give no kind for the check.
    return WriteSelectedAssetsReport(
        inv, {},
        [](Workplace& place, const ReportCheckResult& check, const ReportSelection& selection,
           const ReportFrame& frame) {
            return AssetHistoryReport(BuildAssetHistory(place, check.passed, selection.sortColumn,
                                                        selection.sortDescending),
                                      frame);
        },
        QStringLiteral("Zapisano historię środka trwałego w pliku %1; liczba środków: %2."));
}

int reportList(const Invocation& inv)
{
    // The kind is read once and captured, so the settings and the builder use the same one.
    const Kind kind = ReportKindOf(inv);
    return WriteSelectedAssetsReport(
        inv, {kind},
        [kind](Workplace& place, const ReportCheckResult& check, const ReportSelection& selection,
               const ReportFrame& frame) {
            return AssetListReport(BuildAssetList(place, kind, check.passed, selection.sortColumn,
                                                  selection.sortDescending),
                                   frame);
        },
        QStringLiteral("Zapisano listę środków trwałych w pliku %1; liczba środków: %2."));
}

int reportOperational(const Invocation& inv)
{
    return WriteSelectedAssetsReport(
        inv, {},
        [](Workplace& place, const ReportCheckResult& check, const ReportSelection& selection,
           const ReportFrame& frame) {
            return OperationalRegisterReport(BuildOperationalRegister(place, check.passed,
                                                                      selection.sortColumn,
                                                                      selection.sortDescending),
                                             frame);
        },
        QStringLiteral(
            "Zapisano ewidencję operacyjną środków trwałych w pliku %1; liczba środków: %2."));
}

} // namespace

cmdline::CommandGroup AssetListsReportCommands()
{
    // Output and asset-selection options shared by all three reports.
    const QList<cmdline::Option> common = ReportOutputOptions() + ReportAssetOptions();
    // The usage tail that every report's usage text ends with.
    const QString files = QStringLiteral("(--pdf PLIK | --csv PLIK | --xlsx PLIK) [opcje listy]");
    return {
        {{QStringLiteral("report"), QStringLiteral("history")},
         QStringLiteral("[ID...] ") + files,
         QStringLiteral("historia środka trwałego: wydarzenia środków (prawo 31); bez ID środki "
                        "listy roku"),
         common,
         reportHistory},
        {{QStringLiteral("report"), QStringLiteral("list")},
         QStringLiteral("[ID...] --kind B|P ") + files,
         QStringLiteral("lista środków trwałych z sumami stron (prawo 31)"),
         QList<cmdline::Option>{{QStringLiteral("kind"), QStringLiteral("B|P"),
                                 QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")}} +
             common,
         reportList},
        {{QStringLiteral("report"), QStringLiteral("operational")},
         QStringLiteral("[ID...] ") + files,
         QStringLiteral("ewidencja operacyjna środków trwałych (prawo 31)"),
         common,
         reportOperational},
    };
}

} // namespace vorn::cli
