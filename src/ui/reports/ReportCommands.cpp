#include "ui/reports/ReportCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "reports/GlobalPlansReport.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/OperationLocks.h"
#include "store/Workplace.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/ProgressBox.h"
#include "ui/reports/TfrmWyborLat.h"

#include "ui/main/ChildWindows.h"

#include <QApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

const QString kReportFailed = QStringLiteral("Błąd podczas tworzenia zestawienia.");

// The hourglass while a report's rows are read.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// What the asset browser works on: its marked assets, its list, its current asset and its
// sort column. None without a browser.
std::optional<ReportSelection> browserSelection(QMdiArea& area)
{
    const AssetListWindow* browser = nullptr;
    if (QMdiSubWindow* active = area.activeSubWindow())
        browser = dynamic_cast<const AssetListWindow*>(active->widget());
    for (QMdiSubWindow* sub : area.subWindowList())
        if (!browser)
            browser = dynamic_cast<const AssetListWindow*>(sub->widget());
    if (!browser)
        return std::nullopt;
    ReportSelection s;
    s.marked = browser->markedAssetIds();
    s.current = browser->currentAssetId();
    s.sortColumn = browser->sortField();
    s.listed = [browser](qint64 id) { return browser->isListed(id); };
    return s;
}

ReportFrame frameOf(const SessionState& state)
{
    return ReportFrame{state.firm.NazwaPelna, FirmAddressText(state.firm.data),
                       state.user.Identyfikator, state.user.Nazwa, QDateTime::currentDateTime()};
}

} // namespace

ReportCommands::ReportCommands(TfrmMainST& window, std::function<Database*()> firm)
    : QObject(&window), chooseYears(&TfrmWyborLat::Choose), m_window(window),
      m_firm(std::move(firm))
{
    setObjectName(QStringLiteral("ReportCommands"));
    CommandDispatcher& d = window.dispatcher();
    d.bind(QStringLiteral("kartaSrodkaB"), [this] { printAssetCard(Kind::Book); });
    d.bind(QStringLiteral("kartaSrodkaP"), [this] { printAssetCard(Kind::Tax); });
    d.bind(QStringLiteral("planGlobalnyB"), [this] { printGlobalPlans(Kind::Book, false); });
    d.bind(QStringLiteral("planGlobalnyP"), [this] { printGlobalPlans(Kind::Tax, false); });
    d.bind(QStringLiteral("planGlobalnyBW"), [this] { printGlobalPlans(Kind::Book, true); });
    d.bind(QStringLiteral("planGlobalnyPW"), [this] { printGlobalPlans(Kind::Tax, true); });
}

void ReportCommands::setAssetSelection(std::function<ReportSelection()> selection)
{
    m_selection = std::move(selection);
}

TV2Preview1* ReportCommands::printAssetCard(Kind kind)
{
    return preview(
        {kind}, [] { return true; },
        [this, kind](Workplace& workplace, const ReportCheckResult& check,
                     const ReportSelection& selection, ProgressSink* progress) {
            return AssetCardReport(BuildAssetCard(workplace, kind, check.passed,
                                                  selection.sortColumn, selection.sortDescending,
                                                  progress),
                                   frameOf(m_window.state()));
        });
}

TV2Preview1* ReportCommands::printGlobalPlans(Kind kind, bool made)
{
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
                                                frameOf(m_window.state()));
                   });
}

TV2Preview1* ReportCommands::preview(const ReportCheckOptions& options,
                                     const std::function<bool()>& ask, const Builder& build)
{
    Database* db = m_firm ? m_firm() : nullptr;
    std::optional<ReportSelection> chosen = m_selection
                                                ? std::optional<ReportSelection>(m_selection())
                                                : browserSelection(m_window.area());
    if (!db || !chosen)
        return nullptr;
    SessionState& state = m_window.state();
    UserMessages& messages = m_window.messages();
    const LockOwner owner{state.user.Identyfikator, state.user.Nazwa};
    Workplace workplace{
        *db, nullptr, state.year, owner, state.user, messages, &state.lastOperationDate};
    try {
        ReportCheckResult check;
        {
            WaitCursor wait;
            ProgressBox progress(&m_window);
            check = CheckReportAssets(workplace, *chosen, options, &progress);
        }
        if (!check.ok || !ask())
            return nullptr;
        std::optional<Report> report;
        {
            WaitCursor wait;
            ProgressBox progress(&m_window);
            report = build(workplace, check, *chosen, &progress);
        }
        auto* preview = new TV2Preview1(std::move(*report), messages);
        // Closing the report gives up every lock the user holds.
        preview->onClosed = [firm = m_firm, owner, &messages] {
            if (Database* open = firm())
                OperationLocks(*open, owner).ReleaseLocks(-1, QLatin1Char('W'), messages);
        };
        m_window.windows().ShowChild(preview);
        return preview;
    } catch (const std::exception&) {
        messages.error(kReportFailed);
        return nullptr;
    }
}

} // namespace vorn
