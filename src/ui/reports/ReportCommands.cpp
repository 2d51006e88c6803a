#include "ui/reports/ReportCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/OperationLocks.h"
#include "store/Workplace.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/ProgressBox.h"

#include <QApplication>
#include <QDateTime>

namespace vorn {

namespace {

const QString kReportFailed = QStringLiteral("Błąd podczas tworzenia zestawienia.");

// The hourglass while a report's rows are read.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

ReportFrame frameOf(const SessionState& state)
{
    return ReportFrame{state.firm.NazwaPelna, FirmAddressText(state.firm.data),
                       state.user.Identyfikator, state.user.Nazwa, QDateTime::currentDateTime()};
}

} // namespace

ReportCommands::ReportCommands(TfrmMainST& window, std::function<Database*()> firm)
    : QObject(&window), m_window(window), m_firm(std::move(firm))
{
    setObjectName(QStringLiteral("ReportCommands"));
    CommandDispatcher& d = window.dispatcher();
    d.bind(QStringLiteral("kartaSrodkaB"), [this] { printAssetCard(Kind::Book); });
    d.bind(QStringLiteral("kartaSrodkaP"), [this] { printAssetCard(Kind::Tax); });
}

void ReportCommands::setAssetSelection(std::function<ReportSelection()> selection)
{
    m_selection = std::move(selection);
}

TV2Preview1* ReportCommands::printAssetCard(Kind kind)
{
    Database* db = m_firm ? m_firm() : nullptr;
    if (!db || !m_selection)
        return nullptr;
    SessionState& state = m_window.state();
    UserMessages& messages = m_window.messages();
    const LockOwner owner{state.user.Identyfikator, state.user.Nazwa};
    Workplace workplace{
        *db, nullptr, state.year, owner, state.user, messages, &state.lastOperationDate};
    try {
        std::optional<Report> report;
        {
            WaitCursor wait;
            ProgressBox progress(&m_window);
            const ReportSelection selection = m_selection();
            const ReportCheckResult check =
                CheckReportAssets(workplace, selection, {kind}, &progress);
            if (!check.ok)
                return nullptr;
            report =
                AssetCardReport(BuildAssetCard(workplace, kind, check.passed, selection.sortColumn,
                                               selection.sortDescending, &progress),
                                frameOf(state));
        }
        auto* preview = new TV2Preview1(std::move(*report), messages);
        // Closing the card gives up every lock the user holds.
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
