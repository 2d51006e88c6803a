#include "app/cli/ReportCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "reports/GlobalPlans.h"
#include "reports/GlobalPlansReport.h"
#include "reports/ReportCheck.h"
#include "reports/ReportExport.h"
#include "reports/ReportQueries.h"
#include "reports/ReportRender.h"
#include "shell/SessionState.h"
#include "store/Database.h"

#include <QDateTime>
#include <climits>

#include <functional>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::UsageError;

namespace {

const QString kReportFailed = QStringLiteral("Błąd podczas tworzenia zestawienia.");

// Where a report goes: a PDF of its pages or an export of its rows.
struct Output
{
    QString path;
    std::optional<ExportFormat> format; // none: PDF
};

Output outputOf(const Invocation& inv)
{
    const struct
    {
        const char* option;
        std::optional<ExportFormat> format;
    } kinds[] = {{"pdf", std::nullopt}, {"csv", ExportFormat::Csv}, {"xlsx", ExportFormat::Xlsx}};
    std::optional<Output> out;
    for (const auto& k : kinds) {
        const auto path = inv.value(QString::fromLatin1(k.option));
        if (!path)
            continue;
        if (out || path->isEmpty())
            throw UsageError(QStringLiteral("podaj jeden plik: --pdf, --csv albo --xlsx"));
        out = Output{*path, k.format};
    }
    if (!out)
        throw UsageError(QStringLiteral("podaj plik wyniku: --pdf, --csv albo --xlsx"));
    return *out;
}

Kind kindOf(const Invocation& inv)
{
    const QString kind = inv.value(QStringLiteral("kind"), {});
    if (kind == QLatin1String("B"))
        return Kind::Book;
    if (kind == QLatin1String("P"))
        return Kind::Tax;
    throw UsageError(QStringLiteral("--kind: oczekiwano B (księgowa) albo P (podatkowa)"));
}

PlanYears yearsOf(const Invocation& inv)
{
    const QString years = inv.value(QStringLiteral("years"), QStringLiteral("fiscal"));
    if (years == QLatin1String("fiscal"))
        return PlanYears::Fiscal;
    if (years == QLatin1String("calendar"))
        return PlanYears::Calendar;
    throw UsageError(
        QStringLiteral("--years: oczekiwano fiscal (obrachunkowe) albo calendar (kalendarzowe)"));
}

QList<qint64> assetsOf(const Invocation& inv)
{
    if (inv.arguments().isEmpty())
        throw UsageError(QStringLiteral("podaj identyfikatory środków (ID)"));
    QList<qint64> ids;
    for (const QString& a : inv.arguments())
        ids << cmdline::ParseNumber(a, QStringLiteral("ID"), 1, INT_MAX);
    return ids;
}

// An identifier the register does not hold cannot be printed, and says so before anything is
// read for the report.
void requireAssets(Database& db, const QList<qint64>& ids)
{
    const QHash<qint64, Row> found = ReadAssets(db, ids, QStringLiteral("ID"));
    for (qint64 id : ids)
        if (!found.contains(id))
            throw ValidationError(QStringLiteral("Nie ma środka o identyfikatorze %1.").arg(id));
}

ReportFrame frameOf(const SessionState& state)
{
    return ReportFrame{state.firm.NazwaPelna, FirmAddressText(state.firm.data),
                       state.user.Identyfikator, state.user.Nazwa, QDateTime::currentDateTime()};
}

void write(const Report& report, const Output& output)
{
    if (output.format)
        ExportReport(report.table, *output.format, output.path);
    else
        WriteReportPdf(output.path, report);
}

// One identifier is the browser's current asset (a refusal is its one message); several are
// marked assets (one line per refused asset, the others printed).
ReportSelection selectionOf(const QList<qint64>& ids)
{
    ReportSelection selection;
    if (ids.size() == 1)
        selection.current = ids.first();
    else
        selection.marked = ids;
    return selection;
}

// What a report command shares: the session, the assets checked for the report, the report
// built from those that passed and written; `saved` names the file and the count.
int writeReport(
    const Invocation& inv, const QList<qint64>& ids, const ReportCheckOptions& tests,
    const Output& output,
    const std::function<Report(Workplace&, const QList<qint64>&, const ReportFrame&)>& build,
    const QString& saved)
{
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    requireAssets(workplace.firm, ids);
    const ReportCheckResult check = CheckReportAssets(workplace, selectionOf(ids), tests);
    if (!check.ok)
        return ExitFailure;
    std::optional<Report> report;
    try {
        report = build(workplace, check.passed, frameOf(cli.session().state()));
    } catch (const std::exception&) {
        cli.messages().error(kReportFailed);
        return ExitFailure;
    }
    write(*report, output);
    inv.print(saved.arg(output.path).arg(report->table.blocks.size()));
    return ExitOk;
}

int reportCard(const Invocation& inv)
{
    const QList<qint64> ids = assetsOf(inv);
    const Kind kind = kindOf(inv);
    return writeReport(
        inv, ids, {kind}, outputOf(inv),
        [kind](Workplace& place, const QList<qint64>& passed, const ReportFrame& frame) {
            return AssetCardReport(BuildAssetCard(place, kind, passed), frame);
        },
        QStringLiteral("Zapisano kartę środka trwałego w pliku %1; liczba środków: %2."));
}

// The plan or, with --made, the depreciation made, by fiscal or calendar years.
int reportGlobal(const Invocation& inv)
{
    const QList<qint64> ids = assetsOf(inv);
    const GlobalPlansOptions options{kindOf(inv), yearsOf(inv), inv.flag(QStringLiteral("made"))};
    return writeReport(
        inv, ids, {options.kind, true, options.made}, outputOf(inv),
        [options](Workplace& place, const QList<qint64>& passed, const ReportFrame& frame) {
            return GlobalPlansReport(BuildGlobalPlans(place, options, passed), frame);
        },
        QStringLiteral("Zapisano globalne plany amortyzacji w pliku %1; liczba środków: %2."));
}

} // namespace

cmdline::CommandGroup ReportCommands()
{
    const QString file = QStringLiteral("PLIK");
    return {
        {{QStringLiteral("report"), QStringLiteral("card")},
         QStringLiteral("ID... --kind B|P (--pdf PLIK | --csv PLIK | --xlsx PLIK)"),
         QStringLiteral("karta środka trwałego (prawo 31)"),
         {{QStringLiteral("kind"), QStringLiteral("B|P"),
           QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")},
          {QStringLiteral("pdf"), file, QStringLiteral("strony wydruku jako PDF")},
          {QStringLiteral("csv"), file, QStringLiteral("wiersze jako CSV (średnik, UTF-8)")},
          {QStringLiteral("xlsx"), file, QStringLiteral("wiersze jako arkusz XLSX")}},
         reportCard},
        {{QStringLiteral("report"), QStringLiteral("global")},
         QStringLiteral("ID... --kind B|P [--years fiscal|calendar] [--made] (--pdf PLIK | --csv "
                        "PLIK | --xlsx PLIK)"),
         QStringLiteral("globalne plany amortyzacji: lata planu każdego środka do pełnego "
                        "umorzenia (prawo 31)"),
         {{QStringLiteral("kind"), QStringLiteral("B|P"),
           QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")},
          {QStringLiteral("years"), QStringLiteral("fiscal|calendar"),
           QStringLiteral("lata obrachunkowe (domyślnie) albo kalendarzowe")},
          {QStringLiteral("made"), {}, QStringLiteral("amortyzacja dokonana zamiast planowanej")},
          {QStringLiteral("pdf"), file, QStringLiteral("strony wydruku jako PDF")},
          {QStringLiteral("csv"), file, QStringLiteral("wiersze jako CSV (średnik, UTF-8)")},
          {QStringLiteral("xlsx"), file, QStringLiteral("wiersze jako arkusz XLSX")}},
         reportGlobal},
    };
}

} // namespace vorn::cli
