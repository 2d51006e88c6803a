/*
 * Registers and runs the "report plan" command. The --variant text is turned into a kind and a
 * choice between the plan and the depreciation made. These, with the --totals-each-page flag, are
 * captured by a builder that WriteSelectedAssetsReport calls with the workplace, the checked
 * assets, the selection's sort and the page frame. The built plan is wrapped by AnnualPlanReport
 * and written in the format that the output options name.
 */
#include "app/cli/AnnualPlanReportCommand.h"

#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "reports/AnnualPlanReport.h"

namespace vorn::cli {

using cmdline::Invocation;
using cmdline::UsageError;

namespace {

// --variant: the plan or the depreciation made, of the book or the tax kind.
AnnualPlanOptions variantOf(const Invocation& inv)
{
    // With an empty default, a missing --variant matches none of the four names and is refused
    // below, like a misspelt one.
    const QString variant = inv.value(QStringLiteral("variant"), {});
    const struct
    {
        const char* name;
        AnnualPlanOptions options;
    } variants[] = {{"plan-B", {Kind::Book, false}},
                    {"plan-P", {Kind::Tax, false}},
                    {"made-B", {Kind::Book, true}},
                    {"made-P", {Kind::Tax, true}}};
    // The match is exact and case-sensitive, so "plan-b" is refused.
    for (const auto& v : variants)
        if (variant == QLatin1String(v.name))
            return v.options;
    throw UsageError(QStringLiteral("--variant: oczekiwano plan-B, plan-P, made-B albo made-P"));
}

int reportPlan(const Invocation& inv)
{
    const AnnualPlanOptions options = variantOf(inv);
    // The flag is read here and captured by value, so the builder needs nothing more from the
    // invocation.
    const bool eachPage = inv.flag(QStringLiteral("totals-each-page"));
    // The settings carry the variant's kind: made-P, for example, passes Kind::Tax, and plan-B
    // passes Kind::Book.
    return WriteSelectedAssetsReport(
        inv, {options.kind, true, false, false},
        [options, eachPage](Workplace& place, const ReportCheckResult& check,
                            const ReportSelection& selection, const ReportFrame& frame) {
            // Only the assets that passed the check are built into the plan, ordered by the
            // selection's sort column and direction.
            return AnnualPlanReport(BuildAnnualPlan(place, options, check.passed,
                                                    selection.sortColumn, selection.sortDescending),
                                    eachPage, frame);
        },
        QStringLiteral("Zapisano plany amortyzacji w pliku %1; liczba środków: %2."));
}

} // namespace

// The variant and page-sum options are joined to the shared output and asset-selection options, so
// --pdf, --csv, --xlsx and the list options are declared for this command too.
cmdline::CommandGroup AnnualPlanReportCommands()
{
    return {
        {{QStringLiteral("report"), QStringLiteral("plan")},
         QStringLiteral("[ID...] --variant plan-B|plan-P|made-B|made-P [--totals-each-page] "
                        "(--pdf PLIK | --csv PLIK | --xlsx PLIK) [opcje listy]"),
         QStringLiteral("plany amortyzacji roku obrachunkowego, okres po okresie (prawo 31)"),
         QList<cmdline::Option>{
             {QStringLiteral("variant"), QStringLiteral("plan-B|plan-P|made-B|made-P"),
              QStringLiteral("plan księgowy (plan-B) albo podatkowy (plan-P), amortyzacja "
                             "wykonana księgowa (made-B) albo podatkowa (made-P)")},
             {QStringLiteral("totals-each-page"),
              {},
              QStringLiteral("sumy na każdej stronie zamiast na ostatniej")}} +
             ReportOutputOptions() + ReportAssetOptions(),
         reportPlan},
    };
}

} // namespace vorn::cli
