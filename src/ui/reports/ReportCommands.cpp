/*
 * Binds the report command names to the main window's dispatcher and turns each into one preview
 * run. Every print method hands preview() check options, an ask step and a build lambda. preview()
 * fetches the workplace and the asset selection, runs RunReport with progress boxes over the main
 * window and, when a report comes back, opens it with ShowReportPreview. The selection comes from
 * the function given to setAssetSelection when one is set, otherwise from an asset browser found
 * in the MDI area. A std::exception thrown during the run becomes an error message and a null
 * result.
 */
#include "ui/reports/ReportCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "reports/AnnualPlanReport.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "reports/AssetHistoryReport.h"
#include "reports/AssetListReport.h"
#include "reports/GlobalPlansReport.h"
#include "reports/KpirRegisterReport.h"
#include "reports/OperationalRegister.h"
#include "shell/SessionReportFrame.h"
#include "shell/SessionState.h"
#include "store/Workplace.h"
#include "ui/host/MainWindow.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/TfrmDlgWydrukPlanu.h"
#include "ui/reports/TfrmWyborLat.h"

#include "ui/host/ChildWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

// What the asset browser works on: its marked assets, its list, its current asset and its
// sort column. None without a browser.
std::optional<ReportSelection> browserSelection(QMdiArea& area)
{
    // Without a browser there is no selection, and preview() returns nullptr before asking
    // anything.
    const AssetListWindow* browser = ReportAssetBrowser(area);
    if (!browser)
        return std::nullopt;
    ReportSelection s;
    s.marked = browser->markedAssetIds();
    s.current = browser->currentAssetId();
    s.sortColumn = browser->sortField();
    // The predicate holds the browser pointer instead of a copy of its list, so whether an asset
    // is listed is read from the window each time it is called.
    s.listed = [browser](qint64 id) { return browser->isListed(id); };
    return s;
}

} // namespace

// chooseYears and chooseTotals start as the static dialog choosers. They are public members, so
// they can be replaced before a command runs. The object is parented to the window whose
// dispatcher holds lambdas capturing this.
ReportCommands::ReportCommands(TfrmMainST& window, WorkplaceSource workplace)
    : QObject(&window), chooseYears(&TfrmWyborLat::Choose),
      chooseTotals(&TfrmDlgWydrukPlanu::Choose), m_window(window), m_workplace(std::move(workplace))
{
    setObjectName(QStringLiteral("ReportCommands"));
    CommandDispatcher& d = window.dispatcher();
    // Each name ends in B for the book kind or P for the tax kind, and a trailing W passes made =
    // true, so that command prints the depreciation made instead of the planned one.
    d.bind(QStringLiteral("kartaSrodkaB"), [this] { printAssetCard(Kind::Book); });
    d.bind(QStringLiteral("kartaSrodkaP"), [this] { printAssetCard(Kind::Tax); });
    d.bind(QStringLiteral("planGlobalnyB"), [this] { printGlobalPlans(Kind::Book, false); });
    d.bind(QStringLiteral("planGlobalnyP"), [this] { printGlobalPlans(Kind::Tax, false); });
    d.bind(QStringLiteral("planGlobalnyBW"), [this] { printGlobalPlans(Kind::Book, true); });
    d.bind(QStringLiteral("planGlobalnyPW"), [this] { printGlobalPlans(Kind::Tax, true); });
    d.bind(QStringLiteral("ewidencjaB"), [this] { printRegister(Kind::Book); });
    d.bind(QStringLiteral("ewidencjaP"), [this] { printRegister(Kind::Tax); });
    d.bind(QStringLiteral("ewidencjaFinB"), [this] { printFinancialRegister(Kind::Book); });
    d.bind(QStringLiteral("ewidencjaFinP"), [this] { printFinancialRegister(Kind::Tax); });
    // The annual plan and KPiR commands go to the same dispatcher through a separate method.
    bindPlanPrintCommands();
    d.bind(QStringLiteral("historia"), [this] { printAssetHistory(); });
    d.bind(QStringLiteral("listaB"), [this] { printAssetList(Kind::Book); });
    d.bind(QStringLiteral("listaP"), [this] { printAssetList(Kind::Tax); });
    d.bind(QStringLiteral("ewidencjaOper"), [this] { printOperationalRegister(); });
}

ReportFrame ReportCommands::frame() const
{
    // The frame is read from the window state when this is called, so firm, user and printing time
    // are those at build time, not at construction.
    return ReportFrameOf(m_window.state());
}

void ReportCommands::setAssetSelection(std::function<ReportSelection()> selection)
{
    // Leaving this empty makes preview() fall back to the browser in the MDI area.
    m_selection = std::move(selection);
}

TV2Preview1* ReportCommands::printAssetCard(Kind kind)
{
    return preview(
        {kind}, [] { return true; },
        [this, kind](Workplace& workplace, const ReportCheckResult& check,
                     const ReportSelection& selection, ProgressSink* progress) {
            // The card is built from the assets that passed the check, ordered by the selection's
            // sort column and direction, with progress reported to the sink passed in.
            return AssetCardReport(BuildAssetCard(workplace, kind, check.passed,
                                                  selection.sortColumn, selection.sortDescending,
                                                  progress),
                                   ReportFrameOf(m_window.state()));
        });
}

TV2Preview1* ReportCommands::printGlobalPlans(Kind kind, bool made)
{
    // ask stores the chosen years here and returns false when the dialog gives nothing. The build
    // lambda dereferences *years, so it depends on running only after ask returned true. Both
    // lambdas capture these locals by reference, and the locals live only for the duration of this
    // call.
    std::optional<PlanYears> years;
    const auto ask = [this, &years] {
        years = chooseYears(&m_window);
        return years.has_value();
    };
    return preview({kind, true, made}, ask,
                   [&](Workplace& workplace, const ReportCheckResult& check,
                       const ReportSelection& selection, ProgressSink* progress) {
                       return GlobalPlansReport(BuildGlobalPlans(workplace, {kind, *years, made},
                                                                 check.passed, selection.sortColumn,
                                                                 selection.sortDescending,
                                                                 progress),
                                                ReportFrameOf(m_window.state()));
                   });
}

void ReportCommands::bindPlanPrintCommands()
{
    CommandDispatcher& d = m_window.dispatcher();
    d.bind(QStringLiteral("planRocznyB"), [this] { printAnnualPlan(Kind::Book, false); });
    d.bind(QStringLiteral("planRocznyP"), [this] { printAnnualPlan(Kind::Tax, false); });
    d.bind(QStringLiteral("planRocznyBW"), [this] { printAnnualPlan(Kind::Book, true); });
    d.bind(QStringLiteral("planRocznyPW"), [this] { printAnnualPlan(Kind::Tax, true); });
    d.bind(QStringLiteral("ewidencjaKpirB"), [this] { printKpirRegister(Kind::Book); });
    d.bind(QStringLiteral("ewidencjaKpirP"), [this] { printKpirRegister(Kind::Tax); });
}

TV2Preview1* ReportCommands::printAnnualPlan(Kind kind, bool made)
{
    // The dialog's modes: 0 and 1 the book and tax plans, 2 and 3 the depreciation made.
    const int mode = (made ? 2 : 0) + (kind == Kind::Tax ? 1 : 0);
    // eachPage stays empty when the dialog is cancelled, and ask then returns false. For example,
    // printAnnualPlan(Kind::Tax, true) gives mode 2 + 1 = 3, and the chosen bool goes to
    // AnnualPlanReport.
    std::optional<bool> eachPage;
    const auto ask = [this, &eachPage, mode] {
        eachPage = chooseTotals(&m_window, mode);
        return eachPage.has_value();
    };
    return preview({kind, true, false, false}, ask,
                   [&](Workplace& workplace, const ReportCheckResult& check,
                       const ReportSelection& selection, ProgressSink* progress) {
                       return AnnualPlanReport(BuildAnnualPlan(workplace, {kind, made},
                                                               check.passed, selection.sortColumn,
                                                               selection.sortDescending, progress),
                                               *eachPage, ReportFrameOf(m_window.state()));
                   });
}

TV2Preview1* ReportCommands::printKpirRegister(Kind kind)
{
    // Modes 4 and 5 of the dialog: the register of the book and of the tax kind.
    const int mode = kind == Kind::Tax ? 5 : 4;
    // This follows the same pattern as the annual plans. Mode 4 or 5 selects the KPiR caption of
    // the dialog, and *eachPage, valid only after ask succeeded, goes to KpirRegisterReport.
    std::optional<bool> eachPage;
    const auto ask = [this, &eachPage, mode] {
        eachPage = chooseTotals(&m_window, mode);
        return eachPage.has_value();
    };
    return preview({kind}, ask,
                   [&](Workplace& workplace, const ReportCheckResult& check,
                       const ReportSelection& selection, ProgressSink* progress) {
                       return KpirRegisterReport(
                           BuildKpirRegister(workplace, kind, check.passed, selection.sortColumn,
                                             selection.sortDescending, progress),
                           *eachPage, ReportFrameOf(m_window.state()));
                   });
}

TV2Preview1* ReportCommands::printAssetHistory()
{
    // The history and the operational register take no kind, so their check options are empty and
    // nothing is asked.
    return preview(
        {}, [] { return true; },
        [this](Workplace& workplace, const ReportCheckResult& check,
               const ReportSelection& selection, ProgressSink* progress) {
            return AssetHistoryReport(BuildAssetHistory(workplace, check.passed,
                                                        selection.sortColumn,
                                                        selection.sortDescending, progress),
                                      ReportFrameOf(m_window.state()));
        });
}

TV2Preview1* ReportCommands::printAssetList(Kind kind)
{
    return preview(
        {kind}, [] { return true; },
        [this, kind](Workplace& workplace, const ReportCheckResult& check,
                     const ReportSelection& selection, ProgressSink* progress) {
            return AssetListReport(BuildAssetList(workplace, kind, check.passed,
                                                  selection.sortColumn, selection.sortDescending,
                                                  progress),
                                   ReportFrameOf(m_window.state()));
        });
}

TV2Preview1* ReportCommands::printOperationalRegister()
{
    return preview(
        {}, [] { return true; },
        [this](Workplace& workplace, const ReportCheckResult& check,
               const ReportSelection& selection, ProgressSink* progress) {
            return OperationalRegisterReport(
                BuildOperationalRegister(workplace, check.passed, selection.sortColumn,
                                         selection.sortDescending, progress),
                ReportFrameOf(m_window.state()));
        });
}

TV2Preview1* ReportCommands::preview(const ReportCheckOptions& options,
                                     const std::function<bool()>& ask, const ReportBuild& build)
{
    // A missing source, a source returning nothing, or no selection ends the command here with
    // nullptr, before any dialog or progress box appears.
    std::optional<Workplace> workplace = m_workplace ? m_workplace() : std::nullopt;
    // When m_selection is set it is called and the browser is not consulted.
    std::optional<ReportSelection> chosen = m_selection
                                                ? std::optional<ReportSelection>(m_selection())
                                                : browserSelection(m_window.area());
    if (!workplace || !chosen)
        return nullptr;
    try {
        // An empty result means the run was stopped, for example by the check or by a cancelled
        // ask step, and no preview opens.
        std::optional<Report> report =
            RunReport(*workplace, *chosen, options, ask, build, ReportProgressOver(&m_window));
        // Passing m_workplace makes the preview give up the user's locks when it closes.
        return report ? ShowReportPreview(m_window, std::move(*report), m_workplace) : nullptr;
    } catch (const std::exception&) {
        workplace->messages.error(kReportFailedText);
        return nullptr;
    }
}

} // namespace vorn
