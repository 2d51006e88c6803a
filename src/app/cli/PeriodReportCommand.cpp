#include "app/cli/PeriodReportCommand.h"

#include "app/cli/CliSession.h"
#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "reports/PeriodDepreciation.h"
#include "reports/PeriodDepreciationReport.h"

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::UsageError;

namespace {

// --made or --planned, exactly one.
bool madeOf(const Invocation& inv)
{
    const bool made = inv.flag(QStringLiteral("made"));
    if (made == inv.flag(QStringLiteral("planned")))
        throw UsageError(QStringLiteral("podaj --made (dokonane) albo --planned (planowane)"));
    return made;
}

// Without --from and --to the whole working year ("Wszystkie"); a date given is read as the
// dialog reads its editor: what is not a date stays empty and is refused by the check.
DepreciationPeriod periodOf(const Invocation& inv)
{
    const auto from = inv.value(QStringLiteral("from"));
    const auto to = inv.value(QStringLiteral("to"));
    if (!from && !to)
        return {};
    return {false, from ? ParseDate(*from) : QDate(), to ? ParseDate(*to) : QDate()};
}

// The assets as the browser hands them over: the marked ones, or its current asset. Their
// list's acceptance dates are not asked for: --from and --to are the dates of the printout.
QList<qint64> assetsOf(Workplace& place, ReportAssetsRequest request)
{
    request.filter.allDates = true;
    request.filter.from = request.filter.to = QDate();
    const ReportSelection selection = SelectReportAssets(place, request);
    return selection.marked.isEmpty() ? QList<qint64>{selection.current} : selection.marked;
}

int reportPeriod(const Invocation& inv)
{
    const bool made = madeOf(inv);
    const DepreciationPeriod period = periodOf(inv);
    const ReportOutput output = ReportOutputOf(inv);
    // The range's own order is told before the list's options read the same dates.
    if (!period.all && period.from.isValid() && period.to.isValid() && period.from > period.to)
        throw ValidationError(kBadPeriodRangeText);
    const ReportAssetsRequest request = ReportAssetsOf(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    if (const auto refusal = CheckDepreciationPeriod(workplace.year, period))
        throw ValidationError(refusal->text);
    const QList<qint64> assets = assetsOf(workplace, request);
    const std::optional<Report> report = BuildReport(workplace, [&](ProgressSink*) {
        return PeriodDepreciationReport(BuildPeriodDepreciation(workplace, made, period, assets),
                                        ReportFrameOf(cli.session().state()));
    });
    if (!report)
        return ExitFailure;
    WriteReportOutput(*report, output);
    inv.print(QStringLiteral("Zapisano zestawienie umorzeń w pliku %1; liczba środków: %2.")
                  .arg(output.path)
                  .arg(report->table.rowCount()));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup PeriodReportCommands()
{
    QList<cmdline::Option> options{
        {QStringLiteral("made"), {}, QStringLiteral("umorzenia dokonane (odpisy)")},
        {QStringLiteral("planned"), {}, QStringLiteral("umorzenia planowane (plany roku)")},
        {QStringLiteral("from"), QStringLiteral("dd-mm-rrrr"),
         QStringLiteral("pierwszy dzień (bez --from i --to: cały rok obrachunkowy)")},
        {QStringLiteral("to"), QStringLiteral("dd-mm-rrrr"), QStringLiteral("ostatni dzień")}};
    for (const cmdline::Option& o : ReportOutputOptions() + ReportAssetOptions())
        if (o.name != QLatin1String("from") && o.name != QLatin1String("to"))
            options << o;
    return {
        {{QStringLiteral("report"), QStringLiteral("period")},
         QStringLiteral("[ID...] (--made | --planned) [--from DATA --to DATA] (--pdf PLIK | "
                        "--csv PLIK | --xlsx PLIK) [opcje listy]"),
         QStringLiteral("zestawienie umorzeń za okres roku obrachunkowego; bez ID środki listy "
                        "roku"),
         options,
         reportPeriod},
    };
}

} // namespace vorn::cli
