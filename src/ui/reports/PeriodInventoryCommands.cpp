/*
 * Runs the period depreciation and inventory list reports from the main window's commands. The
 * constructor puts default dialogs into choosePeriod and chooseInventory, which read the
 * environment when they open, and binds three command names. Each command gathers its input from
 * the asset browser and the chosen options, builds a Workplace from the environment and the
 * window's session state, and hands a build function to show, which builds the report with
 * progress and opens the preview.
 */
#include "ui/reports/PeriodInventoryCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "register/Trees.h"
#include "reports/InventoryListReport.h"
#include "reports/PeriodDepreciationReport.h"
#include "shell/SessionReportFrame.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/register/TfrmWyborMiejsca.h"
#include "ui/reports/ReportPreview.h"
#include "ui/reports/TfrmDlgWydrukUmorzen.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

// The tree window of groups ("GRUPY ŚRODKÓW") or places on the node shown.
std::optional<std::optional<NamedNode>> chooseNode(const RegisterWindowEnv& env, TreeKind tree,
                                                   std::optional<qint64> start, QWidget* parent)
{
    // Groups use the place window in group filter mode with its own title; places use it in place
    // filter mode.
    const bool groups = tree == TreeKind::Groups;
    TfrmWyborMiejsca window(
        env, groups ? PlaceWindowMode::FilterGroup : PlaceWindowMode::FilterPlace, start, parent);
    if (groups)
        window.setWindowTitle(QStringLiteral("GRUPY ŚRODKÓW"));
    // Outer empty: the window was cancelled or nothing was chosen, so the caller shows nothing.
    if (window.exec() != QDialog::Accepted || !window.chosenKey())
        return std::nullopt;
    // The "all" entry gives a present but empty node, so this tree puts no limit on the list.
    if (window.chosenText() == kInventoryAllText)
        return std::optional<NamedNode>();
    return std::optional<NamedNode>(NamedNode{*window.chosenKey(), window.chosenText()});
}

// The node proposed, with its name; a node no longer in its tree is not proposed.
std::optional<NamedNode> named(Database& db, TreeKind tree, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    // An id the tree no longer has gives no proposal, so the dialog opens without a node there.
    const std::optional<Row> row = TreeNode(db, tree, *id);
    if (!row)
        return std::nullopt;
    return NamedNode{*id, row->str(QStringLiteral("NAZWA"))};
}

} // namespace

PeriodInventoryCommands::PeriodInventoryCommands(TfrmMainST& window,
                                                 std::function<RegisterWindowEnv()> env)
    : QObject(&window), m_window(window), m_env(std::move(env))
{
    setObjectName(QStringLiteral("PeriodInventoryCommands"));
    // m_env is called each time the dialog opens, so the dialog profile the session has then is
    // used.
    choosePeriod = [this](const FiscalYearContext& year, QWidget* parent) {
        const RegisterWindowEnv e = m_env();
        return TfrmDlgWydrukUmorzen::Choose(year, m_window.messages(), e.dialogsProfile, parent);
    };
    chooseInventory = [this](const std::optional<NamedNode>& group,
                             const std::optional<NamedNode>& place,
                             QWidget* parent) -> std::optional<InventoryOptions> {
        const RegisterWindowEnv e = m_env();
        TfrmDlgWydrukSI dialog(
            m_window.messages(),
            [e](TreeKind tree, std::optional<qint64> start, QWidget* p) {
                return chooseNode(e, tree, start, p);
            },
            group, place, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.options();
    };
    CommandDispatcher& d = window.dispatcher();
    // true lists the depreciation made, false the planned one.
    d.bind(QStringLiteral("umorzenieDokonane"), [this] { printPeriodDepreciation(true); });
    d.bind(QStringLiteral("umorzeniePlanowane"), [this] { printPeriodDepreciation(false); });
    d.bind(QStringLiteral("spis"), [this] { printInventoryList(); });
}

TV2Preview1* PeriodInventoryCommands::printPeriodDepreciation(bool made)
{
    const RegisterWindowEnv env = m_env();
    const AssetListWindow* browser = ReportAssetBrowser(m_window.area());
    // Without an open firm or an asset browser found in the window's area there is nothing to
    // list.
    if (!env.firm || !browser)
        return nullptr;
    QList<qint64> assets = browser->markedAssetIds();
    // Marked assets come first; with none marked the current asset is used, and an id of 0 counts
    // as none.
    if (assets.isEmpty() && browser->currentAssetId() != 0)
        assets << browser->currentAssetId();
    if (assets.isEmpty())
        return nullptr;
    SessionState& state = m_window.state();
    const std::optional<DepreciationPeriod> period = choosePeriod(state.year, &m_window);
    if (!period)
        return nullptr;
    Workplace workplace{
        *env.firm,           env.dictionaries,        state.year, env.user, state.user,
        m_window.messages(), &state.lastOperationDate};
    // The build function captures workplace, period and assets by reference; it is a temporary
    // that lives until this statement ends, after show has built the report.
    return show(workplace, [&](ProgressSink* progress) {
        return PeriodDepreciationReport(
            BuildPeriodDepreciation(workplace, made, *period, assets, progress),
            ReportFrameOf(state));
    });
}

TV2Preview1* PeriodInventoryCommands::printInventoryList()
{
    const RegisterWindowEnv env = m_env();
    if (!env.firm)
        return nullptr;
    const AssetListWindow* browser = ReportAssetBrowser(m_window.area());
    std::optional<AssetListWindow::TreeNodeShown> shown;
    if (browser)
        shown = browser->treeNodeShown();
    // Without a browser, or with no tree node shown in it, the proposal is made with no tree and
    // no node.
    const InventoryProposal proposal =
        shown ? ProposeInventoryNodes(shown->tree, shown->id, shown->top)
              : ProposeInventoryNodes(std::nullopt, std::nullopt, false);
    SessionState& state = m_window.state();
    Workplace workplace{
        *env.firm,           env.dictionaries,        state.year, env.user, state.user,
        m_window.messages(), &state.lastOperationDate};
    std::optional<InventoryOptions> options;
    try {
        // Only failures of naming the proposed nodes or of the dialog are caught here; they give
        // the report failure text and no preview.
        options = chooseInventory(named(*env.firm, TreeKind::Groups, proposal.group),
                                  named(*env.firm, TreeKind::Places, proposal.place), &m_window);
    } catch (const std::exception&) {
        m_window.messages().error(kReportFailedText);
        return nullptr;
    }
    if (!options)
        return nullptr;
    // The browser's sort field orders the list, always ascending; without a browser the options
    // keep the dialog's sort.
    if (browser) {
        options->sortColumn = browser->sortField();
        options->sortDescending = false;
    }
    return show(workplace, [&](ProgressSink* progress) {
        return InventoryListReport(BuildInventoryList(workplace, *options, progress),
                                   ReportFrameOf(state));
    });
}

TV2Preview1* PeriodInventoryCommands::show(Workplace& workplace,
                                           const std::function<Report(ProgressSink*)>& build)
{
    // An empty result from BuildReport gives nullptr and no preview.
    std::optional<Report> report = BuildReport(workplace, build, ReportProgressOver(&m_window));
    return report ? ShowReportPreview(m_window, std::move(*report)) : nullptr;
}

} // namespace vorn
