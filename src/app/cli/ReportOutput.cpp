/*
 * Shared plumbing for the printouts over selected assets. ReportOutputOf, ReportKindOf and
 * ReportAssetsOf read only the invocation, so a bad option fails before any session opens.
 * SelectReportAssets then turns the given identifiers, or the filtered asset list, into a
 * ReportSelection. WriteSelectedAssetsReport strings these together with RunReport and
 * WriteReportOutput. At the end it prints the command's saved message with the file and the asset
 * count.
 */
#include "app/cli/ReportOutput.h"

#include "app/cli/AssetListOptions.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "register/AssetListRows.h"
#include "reports/ReportQueries.h"
#include "reports/ReportRender.h"
#include "shell/SessionState.h"
#include "store/Database.h"

#include <climits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::UsageError;

namespace {

// The list is read a block at a time, as the browser pages it.
constexpr int kListBlock = 1000;

// An identifier the register does not hold cannot be printed, and says so before anything is
// read for the report.
void requireAssets(Database& db, const QList<qint64>& ids)
{
    // One read for all the identifiers, fetching only the ID column. The loop then reports the
    // first missing identifier in argument order.
    const QHash<qint64, Row> found = ReadAssets(db, ids, QStringLiteral("ID"));
    for (qint64 id : ids)
        if (!found.contains(id))
            throw ValidationError(QStringLiteral("Nie ma środka o identyfikatorze %1.").arg(id));
}

QList<qint64> listedAssets(Workplace& place, const ReportAssetsRequest& request)
{
    // The same query `asset list` would run for the node, filter and sort given.
    const AssetListQuery query = ListQuery(place, request.node, request.filter, request.sort);
    AssetListReader reader(place.firm);
    QList<qint64> ids;
    std::optional<AssetListKey> after;
    for (;;) {
        // Keyset paging: `after` is the sort key of the previous page's last row, and a short page
        // ends the loop. With 2500 assets the pages hold 1000, 1000 and 500 rows. With exactly
        // 2000 a third, empty page is read before the loop stops.
        const QList<AssetListRow> rows = reader.page(query, after, kListBlock);
        for (const AssetListRow& r : rows)
            ids << r.id;
        if (rows.size() < kListBlock)
            break;
        after = rows.constLast().keyFor(query.sortField());
    }
    // Sorted by identifier, so the listing order does not carry into the selection; the printout
    // order comes from the sort column instead.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

ReportOutput ReportOutputOf(const Invocation& inv)
{
    const struct
    {
        const char* option;
        std::optional<ExportFormat> format;
    } kinds[] = {{"pdf", std::nullopt}, {"csv", ExportFormat::Csv}, {"xlsx", ExportFormat::Xlsx}};
    std::optional<ReportOutput> out;
    for (const auto& k : kinds) {
        const auto path = inv.value(QString::fromLatin1(k.option));
        if (!path)
            continue;
        // A second output option, or an empty path, is a usage error: "--pdf a.pdf --csv b.csv" is
        // refused.
        if (out || path->isEmpty())
            throw UsageError(QStringLiteral("podaj jeden plik: --pdf, --csv albo --xlsx"));
        out = ReportOutput{*path, k.format};
    }
    // Giving none of the three output options is also a usage error.
    if (!out)
        throw UsageError(QStringLiteral("podaj plik wyniku: --pdf, --csv albo --xlsx"));
    return *out;
}

Kind ReportKindOf(const Invocation& inv)
{
    // The empty default sends a missing --kind to the error below. The match is case-sensitive, so
    // "b" is refused.
    const QString kind = inv.value(QStringLiteral("kind"), {});
    if (kind == QLatin1String("B"))
        return Kind::Book;
    if (kind == QLatin1String("P"))
        return Kind::Tax;
    throw UsageError(QStringLiteral("--kind: oczekiwano B (księgowa) albo P (podatkowa)"));
}

ReportCount WriteReportOutput(const Report& report, const ReportOutput& output)
{
    // A format means an export of the rows; no format means a PDF of the pages.
    if (output.format)
        return ExportReport(report, *output.format, output.path);
    return WriteReportPdf(output.path, report);
}

ReportAssetsRequest ReportAssetsOf(const Invocation& inv)
{
    ReportAssetsRequest request;
    for (const QString& a : inv.arguments())
        request.ids << cmdline::ParseNumber(a, QStringLiteral("ID"), 1, INT_MAX);
    request.node = NodeOption(inv, QStringLiteral("asset-kind"));
    request.filter = FilterOptions(inv);
    request.sort = inv.value(QStringLiteral("sort"));
    // An unsortable --sort column is refused here, before the session opens.
    if (request.sort && !AssetListQuery::IsSortable(*request.sort))
        throw DataError(QStringLiteral("Sortowanie według tej kolumny jest niemożliwe."));
    return request;
}

ReportSelection SelectReportAssets(Workplace& place, const ReportAssetsRequest& request)
{
    ReportSelection selection;
    selection.sortColumn = request.sort.value_or(QString());
    // One identifier becomes the current asset, as the browser's cursor would. Several become
    // marked assets. None means the filtered list.
    if (request.ids.size() == 1) {
        requireAssets(place.firm, request.ids);
        selection.current = request.ids.first();
        return selection;
    }
    if (!request.ids.isEmpty()) {
        requireAssets(place.firm, request.ids);
        selection.marked = request.ids;
        return selection;
    }
    selection.marked = listedAssets(place, request);
    // Only the list path can come out empty, since given identifiers were required to exist.
    if (selection.marked.isEmpty())
        throw DataError(QStringLiteral("Brak środków trwałych spełniających warunki wydruku."));
    return selection;
}

QList<cmdline::Option> ReportOutputOptions()
{
    const QString file = QStringLiteral("PLIK");
    return {{QStringLiteral("pdf"), file, QStringLiteral("strony wydruku jako PDF")},
            {QStringLiteral("csv"), file, QStringLiteral("wiersze jako CSV (średnik, UTF-8)")},
            {QStringLiteral("xlsx"), file, QStringLiteral("wiersze jako arkusz XLSX")}};
}

QList<cmdline::Option> ReportAssetOptions()
{
    // Named "asset-kind", matching the NodeOption read in ReportAssetsOf.
    return ListOptions(QStringLiteral("asset-kind"));
}

int WriteSelectedAssetsReport(const Invocation& inv, const ReportCheckOptions& tests,
                              const ReportBuilder& build, const QString& saved)
{
    // The output and the assets are parsed before the session opens, so usage errors never touch
    // the database.
    const ReportOutput output = ReportOutputOf(inv);
    const ReportAssetsRequest request = ReportAssetsOf(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    const ReportSelection selection = SelectReportAssets(workplace, request);
    // The frame is taken once from the session state and handed to the builder through the
    // lambda's capture.
    const ReportFrame frame = ReportFrameOf(cli.session().state());
    // The builder ignores the progress sink. The fourth argument is passed empty.
    const std::optional<Report> report = RunReport(
        workplace, selection, tests, {},
        [&](Workplace& place, const ReportCheckResult& check, const ReportSelection& chosen,
            ProgressSink*) { return build(place, check, chosen, frame); });
    // No report means failure, and nothing is written.
    if (!report)
        return ExitFailure;
    // A report read in batches is built while it is written; its rows tell a failure with the
    // same words.
    const ReportCount written = WriteReportOutput(*report, output);
    // A report without block headers has one row per asset, else one block per asset.
    const qsizetype assets = report->table.headerColumns.isEmpty() ? written.rows : written.blocks;
    inv.print(saved.arg(output.path).arg(assets));
    return ExitOk;
}

} // namespace vorn::cli
