/*
 * Implements "report changes". reportChanges parses and checks every option before it opens a
 * session, so a malformed command line never logs in. It then opens a CliSession with a working
 * year and resolves the chosen tree node to its name. Inside BuildReport it builds the value or
 * the depreciation statement with the frame taken from the session state, and writes the table
 * through WriteReportOutput. An empty table is announced as information and ends with failure
 * instead of writing a file.
 */
#include "app/cli/ChangesReportCommand.h"

#include "app/cli/CliSession.h"
#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "register/Trees.h"
#include "reports/ChangeStatementsReport.h"
#include "shell/SessionState.h"
#include "store/Database.h"

#include <climits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::UsageError;

namespace {

// --value or --depreciation, exactly one: true for the value statement.
bool valueStatementOf(const Invocation& inv)
{
    // Both flags being equal means both were given or neither was, and either case is a usage
    // error. So "--value --depreciation" and a command with neither flag are both rejected.
    const bool value = inv.flag(QStringLiteral("value"));
    if (value == inv.flag(QStringLiteral("depreciation")))
        throw UsageError(QStringLiteral("podaj jedno: --value albo --depreciation"));
    return value;
}

bool groupTreeOf(const Invocation& inv)
{
    // With an empty default, a missing --tree gives empty text, which falls through to the same
    // usage error as any unknown word.
    const QString tree = inv.value(QStringLiteral("tree"), {});
    if (tree == QLatin1String("groups"))
        return true;
    if (tree == QLatin1String("kinds"))
        return false;
    throw UsageError(QStringLiteral("--tree: oczekiwano groups (grupy) albo kinds (rodzaje)"));
}

qint64 nodeIdOf(const Invocation& inv)
{
    const auto node = inv.value(QStringLiteral("node"));
    if (!node)
        throw UsageError(QStringLiteral("podaj węzeł drzewa: --node ID"));
    // The range starts at 0, so --node 0 passes here; whether such a node exists is left to
    // TreeNode in nodeOf.
    return cmdline::ParseNumber(*node, QStringLiteral("--node"), 0, INT_MAX);
}

// The chosen node with its name, as the dialog of the group or kind gives it.
ChangeStatementNode nodeOf(Database& firm, bool groups, qint64 id)
{
    // A missing row is a DataError, not a usage error, because the ID itself was well formed.
    const std::optional<Row> row = TreeNode(firm, groups ? TreeKind::Groups : TreeKind::Kinds, id);
    if (!row)
        throw DataError(groups ? QStringLiteral("Wybrana grupa nie istnieje.")
                               : QStringLiteral("Wybrany rodzaj nie istnieje."));
    return {groups, id, row->str(QStringLiteral("NAZWA"))};
}

int reportChanges(const Invocation& inv)
{
    const bool value = valueStatementOf(inv);
    const Kind kind = ReportKindOf(inv);
    const bool groups = groupTreeOf(inv);
    const qint64 id = nodeIdOf(inv);
    const ReportOutput output = ReportOutputOf(inv);
    // The command takes no positional arguments. This is checked before the session, like the
    // options above, so nothing is opened for a malformed line.
    inv.expectAtMost(0);
    // true makes the session choose the working year, which both statements are built for.
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    const ChangeStatementNode node = nodeOf(workplace.firm, groups, id);
    const ReportFrame frame = ReportFrameOf(cli.session().state());
    // BuildReport returns no report when building failed, and that case exits with failure just
    // below.
    const std::optional<Report> report = BuildReport(workplace, [&](ProgressSink*) {
        return value ? ValueChangesReport(BuildValueStatement(workplace, node, kind), frame)
                     : DepreciationChangesReport(BuildDepreciationStatement(workplace, node, kind),
                                                 frame);
    });
    if (!report)
        return ExitFailure;
    // Zero rows gives information and a failure exit, so a script can tell that no file was
    // written.
    if (report->table.rowCount() == 0) {
        cli.messages().information(kNoAssetsInGroupsText);
        return ExitFailure;
    }
    WriteReportOutput(*report, output);
    // The count printed is the table's row count. Per the --node help, that count includes the
    // node's own row as well as one per child.
    inv.print(QStringLiteral("Zapisano zestawienie w pliku %1; liczba pozycji: %2.")
                  .arg(output.path)
                  .arg(report->table.rowCount()));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup ChangesReportCommand()
{
    QList<cmdline::Option> options{
        {QStringLiteral("value"), {}, QStringLiteral("zestawienie zmian wartości")},
        {QStringLiteral("depreciation"), {}, QStringLiteral("zestawienie zmian umorzenia")},
        {QStringLiteral("kind"), QStringLiteral("B|P"),
         QStringLiteral("amortyzacja księgowa (B) albo podatkowa (P)")},
        {QStringLiteral("tree"), QStringLiteral("groups|kinds"),
         QStringLiteral("podział według grup albo rodzajów")},
        {QStringLiteral("node"), QStringLiteral("ID"),
         QStringLiteral("węzeł drzewa: jego wiersz i po jednym dla każdego podrzędnego")}};
    options << ReportOutputOptions();
    return {
        {{QStringLiteral("report"), QStringLiteral("changes")},
         QStringLiteral("--value|--depreciation --kind B|P --tree groups|kinds --node ID (--pdf "
                        "PLIK | --csv PLIK | --xlsx PLIK)"),
         QStringLiteral("zestawienie zmian wartości albo umorzenia środków trwałych w roku "
                        "obrachunkowym, według grup albo rodzajów"),
         options,
         reportChanges},
    };
}

} // namespace vorn::cli
