/*
 * Registers the "report kpir" command. Its handler reads the B|P kind and the per-page totals
 * flag, then passes them to WriteSelectedAssetsReport together with a builder. The builder turns
 * the checked assets into a KpirRegisterReport, and the writer renders that report to whichever of
 * the PDF, CSV or XLSX outputs was chosen. The writer is also given the completion message, with
 * the file and the asset count as its two placeholders.
 */
#include "app/cli/KpirReportCommand.h"

#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "reports/KpirRegisterReport.h"

namespace vorn::cli {

using cmdline::Invocation;

namespace {

int reportKpir(const Invocation& inv)
{
    // The kind is read once, before the builder exists. It is passed to the writer as the
    // one-element list {kind}, and the builder captures it by value so it can reuse it when
    // building the register.
    const Kind kind = ReportKindOf(inv);
    const bool eachPage = inv.flag(QStringLiteral("totals-each-page"));
    return WriteSelectedAssetsReport(
        inv, {kind},
        [kind, eachPage](Workplace& place, const ReportCheckResult& check,
                         const ReportSelection& selection, const ReportFrame& frame) {
            // The register is built from check.passed, ordered by the selection's sort column and
            // direction. eachPage and the frame only affect how the finished register is laid out.
            return KpirRegisterReport(BuildKpirRegister(place, kind, check.passed,
                                                        selection.sortColumn,
                                                        selection.sortDescending),
                                      eachPage, frame);
        },
        QStringLiteral("Zapisano ewidencję dla KPiR w pliku %1; liczba środków: %2."));
}

} // namespace

cmdline::CommandGroup KpirReportCommands()
{
    // The command's own options (--kind and --totals-each-page) come first. The shared output
    // options and asset-list options are appended to them with +.
    return {
        {{QStringLiteral("report"), QStringLiteral("kpir")},
         QStringLiteral("[ID...] --kind B|P [--totals-each-page] (--pdf PLIK | --csv PLIK | "
                        "--xlsx PLIK) [opcje listy]"),
         QStringLiteral("ewidencja dla podatkowej księgi przychodów i rozchodów (prawo 31)"),
         QList<cmdline::Option>{{QStringLiteral("kind"), QStringLiteral("B|P"),
                                 QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")},
                                {QStringLiteral("totals-each-page"),
                                 {},
                                 QStringLiteral("sumy na każdej stronie zamiast na ostatniej")}} +
             ReportOutputOptions() + ReportAssetOptions(),
         reportKpir},
    };
}

} // namespace vorn::cli
