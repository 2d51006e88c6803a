/*
 * Implements "report inventory". optionsOf turns --date, --group, --place, the subtree flags and
 * --sort into InventoryOptions, refusing a bad day or an unsortable column before the session
 * opens. reportInventory then builds the inventory list inside BuildReport and renders it as an
 * InventoryListReport with the session's report frame. It writes the result to the chosen output
 * and prints the path and row count.
 */
#include "app/cli/InventoryReportCommand.h"

#include "app/cli/CliSession.h"
#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "reports/InventoryList.h"
#include "reports/InventoryListReport.h"

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// Upper bound for group and place IDs: the largest 32-bit signed int.
constexpr int kMaxId = 2147483647;

// --group or --place with its subtree (--subtree for both, or --group-subtree,
// --place-subtree for one).
std::optional<AssetListNode> nodeOf(const Invocation& inv, const QString& name, TreeKind tree)
{
    // IDs from 0 up to kMaxId are accepted, so 0 passes. When the option is absent there is no
    // node, and that tree does not narrow the list.
    const auto id = inv.number(name, 0, kMaxId);
    if (!id)
        return std::nullopt;
    // The shared --subtree applies to both trees, while --group-subtree or --place-subtree applies
    // only to its own tree.
    const bool subtree =
        inv.flag(QStringLiteral("subtree")) || inv.flag(name + QStringLiteral("-subtree"));
    return AssetListNode{tree, *id, subtree};
}

InventoryOptions optionsOf(const Invocation& inv)
{
    InventoryOptions o;
    // An absent --date is parsed from an empty default. CheckInventoryDay decides whether the
    // resulting day is refused.
    o.day = ParseDate(inv.value(QStringLiteral("date"), {}));
    if (const auto refusal = CheckInventoryDay(o.day))
        throw ValidationError(*refusal);
    o.group = nodeOf(inv, QStringLiteral("group"), TreeKind::Groups);
    o.place = nodeOf(inv, QStringLiteral("place"), TreeKind::Places);
    // A column that AssetListQuery cannot sort by is refused. Without --sort, sortColumn keeps its
    // InventoryOptions default.
    if (const auto sort = inv.value(QStringLiteral("sort"))) {
        if (!AssetListQuery::IsSortable(*sort))
            throw DataError(QStringLiteral("Sortowanie według tej kolumny jest niemożliwe."));
        o.sortColumn = *sort;
    }
    return o;
}

int reportInventory(const Invocation& inv)
{
    inv.expectAtMost(0);
    const InventoryOptions options = optionsOf(inv);
    const ReportOutput output = ReportOutputOf(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    // BuildReport runs the lambda, which ignores the progress sink. An empty result ends the
    // command with failure before any file is written.
    const std::optional<Report> report = BuildReport(workplace, [&](ProgressSink*) {
        return InventoryListReport(BuildInventoryList(workplace, options),
                                   ReportFrameOf(cli.session().state()));
    });
    if (!report)
        return ExitFailure;
    WriteReportOutput(*report, output);
    inv.print(QStringLiteral("Zapisano spis inwentaryzacyjny w pliku %1; liczba pozycji: %2.")
                  .arg(output.path)
                  .arg(report->table.rowCount()));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup InventoryReportCommands()
{
    // Names are converted as Latin-1, while values and help texts are converted as UTF-8 because
    // the help texts contain Polish letters.
    const auto opt = [](const char* name, const char* value, const char* help) {
        return cmdline::Option{QString::fromLatin1(name), QString::fromUtf8(value),
                               QString::fromUtf8(help)};
    };
    return {
        {{QStringLiteral("report"), QStringLiteral("inventory")},
         QStringLiteral("--date DATA [--group ID] [--place ID] [--subtree] (--pdf PLIK | --csv "
                        "PLIK | --xlsx PLIK)"),
         QStringLiteral("spis inwentaryzacyjny: środki w ewidencji w danym dniu"),
         QList<cmdline::Option>{
             opt("date", "dd-mm-rrrr", "dzień spisu"), opt("group", "ID", "grupa środków"),
             opt("place", "ID", "miejsce użytkowania"),
             opt("subtree", "", "z grupami i miejscami podrzędnymi"),
             opt("group-subtree", "", "z grupami podrzędnymi"),
             opt("place-subtree", "", "z miejscami podrzędnymi"),
             opt("sort", "POLE", "pole sortowania (bez niego: identyfikatory)")} +
             ReportOutputOptions(),
         reportInventory},
    };
}

} // namespace vorn::cli
