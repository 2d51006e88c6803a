/*
 * Defines "report card" and "report global". Both run through WriteSelectedAssetsReport: options
 * are read, the session opens, assets are selected and checked, and the builder turns the checked
 * assets into a Report. The builder uses BuildAssetCard or BuildGlobalPlans, each with its
 * matching report layout. The global report also reads --years and --made. These shape both the
 * check options and the build.
 */
#include "app/cli/ReportCommands.h"

#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "reports/GlobalPlans.h"
#include "reports/GlobalPlansReport.h"

namespace vorn::cli {

using cmdline::Invocation;
using cmdline::UsageError;

namespace {

PlanYears yearsOf(const Invocation& inv)
{
    // Defaults to "fiscal" when the option is absent. Any other text, including "Fiscal" in
    // another case, is a usage error.
    const QString years = inv.value(QStringLiteral("years"), QStringLiteral("fiscal"));
    if (years == QLatin1String("fiscal"))
        return PlanYears::Fiscal;
    if (years == QLatin1String("calendar"))
        return PlanYears::Calendar;
    throw UsageError(
        QStringLiteral("--years: oczekiwano fiscal (obrachunkowe) albo calendar (kalendarzowe)"));
}

int reportCard(const Invocation& inv)
{
    const Kind kind = ReportKindOf(inv);
    return WriteSelectedAssetsReport(
        inv, {kind},
        [kind](Workplace& place, const ReportCheckResult& check, const ReportSelection& selection,
               const ReportFrame& frame) {
            // The card gets the passed assets and the sort column; the sort direction of the
            // selection is not passed to it.
            return AssetCardReport(BuildAssetCard(place, kind, check.passed, selection.sortColumn),
                                   frame);
        },
        QStringLiteral("Zapisano kartę środka trwałego w pliku %1; liczba środków: %2."));
}

// The plan or, with --made, the depreciation made, by fiscal or calendar years.
int reportGlobal(const Invocation& inv)
{
    // Evaluated before anything opens, so a wrong --kind or --years fails first.
    const GlobalPlansOptions options{ReportKindOf(inv), yearsOf(inv),
                                     inv.flag(QStringLiteral("made"))};
    return WriteSelectedAssetsReport(
        inv, {options.kind, true, options.made},
        [options](Workplace& place, const ReportCheckResult& check,
                  const ReportSelection& selection, const ReportFrame& frame) {
            return GlobalPlansReport(
                BuildGlobalPlans(place, options, check.passed, selection.sortColumn), frame);
        },
        QStringLiteral("Zapisano globalne plany amortyzacji w pliku %1; liczba środków: %2."));
}

} // namespace

cmdline::CommandGroup ReportCommands()
{
    const cmdline::Option kind{QStringLiteral("kind"), QStringLiteral("B|P"),
                               QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")};
    // The output and selection options shared by both commands follow each command's own options.
    const QList<cmdline::Option> common = ReportOutputOptions() + ReportAssetOptions();
    return {
        {{QStringLiteral("report"), QStringLiteral("card")},
         QStringLiteral("[ID...] --kind B|P (--pdf PLIK | --csv PLIK | --xlsx PLIK) [opcje listy]"),
         QStringLiteral("karta środka trwałego (prawo 31); bez ID środki listy roku"),
         QList<cmdline::Option>{kind} + common,
         reportCard},
        {{QStringLiteral("report"), QStringLiteral("global")},
         QStringLiteral("[ID...] --kind B|P [--years fiscal|calendar] [--made] (--pdf PLIK | --csv "
                        "PLIK | --xlsx PLIK) [opcje listy]"),
         QStringLiteral("globalne plany amortyzacji: lata planu każdego środka do pełnego "
                        "umorzenia (prawo 31)"),
         QList<cmdline::Option>{kind,
                                {QStringLiteral("years"), QStringLiteral("fiscal|calendar"),
                                 QStringLiteral("lata obrachunkowe (domyślnie) albo kalendarzowe")},
                                {QStringLiteral("made"),
                                 {},
                                 QStringLiteral("amortyzacja dokonana zamiast planowanej")}} +
             common,
         reportGlobal},
    };
}

} // namespace vorn::cli
