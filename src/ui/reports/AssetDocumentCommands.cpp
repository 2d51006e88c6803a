/*
 * Prints acceptance and liquidation documents and hand-over protocols. Each public entry point
 * passes run a function that picks event ids from a workplace, and run then builds the documents
 * for those ids, lets the user fill each row's details through editDetails, and opens the preview.
 * The main-window commands bound in the constructor go through printFromMainWindow to whichever
 * browser is active. A refused right or failed check gives an empty id list, which ends the run
 * without a preview. A thrown error is shown through the window's messages, and the call gives
 * nullptr.
 */
#include "ui/reports/AssetDocumentCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "reports/AssetDocumentsReport.h"
#include "reports/DocumentDetails.h"
#include "reports/ReportCheck.h"
#include "shell/SessionReportFrame.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/reports/ReportPreview.h"
#include "ui/reports/TfrmEdDaneLT.h"
#include "ui/reports/TfrmEdDaneOT.h"
#include "ui/reports/TfrmEdDaneZO.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

// True when the user holds the firm's reports right; the right check is given the workplace's
// messages to report a refusal into.
bool mayPrint(Workplace& place)
{
    return place.rights.HasFirmRight(kReportsRight, &place.messages);
}

} // namespace

// The acceptance and liquidation documents each have their own dialog, and any other document uses
// TfrmEdDaneZO. The asset's name comes from the row's OKRESLENIE column. details is overwritten
// only on confirmation, so a cancelled dialog leaves it as it was.
bool EditDocumentDetailsInDialog(AssetDocument document, const AssetDocumentRow& row, Row& details,
                                 UserMessages& messages, QWidget* parent)
{
    const QString name = row.values.str(QStringLiteral("OKRESLENIE"));
    std::unique_ptr<DocumentDataDialog> dialog;
    if (document == AssetDocument::Acceptance)
        dialog = std::make_unique<TfrmEdDaneOT>(name, details, messages, parent);
    else if (document == AssetDocument::Liquidation)
        dialog = std::make_unique<TfrmEdDaneLT>(name, details, messages, parent);
    else
        dialog = std::make_unique<TfrmEdDaneZO>(name, details, messages, parent);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    details = dialog->details();
    return true;
}

AssetDocumentCommands::AssetDocumentCommands(TfrmMainST& window, std::function<Database*()> firm)
    : QObject(&window), m_window(window), m_firm(std::move(firm))
{
    setObjectName(QStringLiteral("AssetDocumentCommands"));
    // The default shows the document's dialog over the main window. run reaches editDetails
    // through a lambda when it is called, so a replacement assigned after construction is the one
    // used.
    editDetails = [this](AssetDocument document, const AssetDocumentRow& row, Row& details) {
        return EditDocumentDetailsInDialog(document, row, details, m_window.messages(), &m_window);
    };
    // The three main-window commands differ only in the document they pass to printFromMainWindow.
    CommandDispatcher& d = window.dispatcher();
    d.bind(QStringLiteral("dowodPrzyjecia"),
           [this] { printFromMainWindow(AssetDocument::Acceptance); });
    d.bind(QStringLiteral("dowodLikwidacji"),
           [this] { printFromMainWindow(AssetDocument::Liquidation); });
    d.bind(QStringLiteral("protokol"), [this] { printFromMainWindow(AssetDocument::HandOver); });
}

void AssetDocumentCommands::printFromMainWindow(AssetDocument document)
{
    // With no active child window the command does nothing.
    QMdiSubWindow* active = m_window.area().activeSubWindow();
    if (!active)
        return;
    // From the events browser, the protocol takes the marked events together with the current one.
    // The other documents print only the current event, and nothing when there is none.
    if (auto* events = dynamic_cast<EventListWindow*>(active->widget())) {
        if (document == AssetDocument::HandOver)
            printHandOver(events->markedEvents(), events->currentEvent());
        else if (const std::optional<qint64> current = events->currentEvent())
            printForEvents(document, {*current});
        return;
    }
    // The protocol is printed only from the events browser.
    if (document == AssetDocument::HandOver)
        return;
    // From the asset browser, an id of zero or less counts as no current asset. Any other kind of
    // active window is ignored.
    if (auto* assets = dynamic_cast<AssetListWindow*>(active->widget()))
        if (assets->currentAssetId() > 0)
            printForAsset(document, assets->currentAssetId());
}

// A report check on the asset, given as the selection's current one, decides whether to print. A
// failed check gives no ids; otherwise the document's event for that asset is looked up.
TV2Preview1* AssetDocumentCommands::printForAsset(AssetDocument document, qint64 asset)
{
    return run(
        [document, asset](Workplace& place) -> QList<qint64> {
            ReportSelection selection;
            selection.current = asset;
            if (!CheckReportAssets(place, selection, {}).ok)
                return {};
            return {DocumentEventOfAsset(place, document, asset)};
        },
        document);
}

TV2Preview1* AssetDocumentCommands::printForEvents(AssetDocument document,
                                                   const QList<qint64>& events)
{
    // run calls this function before it returns, so the list only has to live for the duration of
    // the run call.
    return run([&events](Workplace& place) { return mayPrint(place) ? events : QList<qint64>{}; },
               document);
}

TV2Preview1* AssetDocumentCommands::printHandOver(const QList<qint64>& marked,
                                                  std::optional<qint64> current)
{
    return run(
        [&](Workplace& place) -> QList<qint64> {
            if (!mayPrint(place))
                return {};
            // ChooseHandOverEvents decides between the marked and current events; only its events
            // list is used here.
            return ChooseHandOverEvents(place, marked, current).events;
        },
        AssetDocument::HandOver);
}

TV2Preview1* AssetDocumentCommands::printLiquidationDocument(qint64 document)
{
    return run(
        [document](Workplace& place) -> QList<qint64> {
            // A liquidation number that has no event gives an empty list, and so no preview.
            const std::optional<qint64> event = LiquidationEventOfDocument(place, document);
            return event ? QList<qint64>{*event} : QList<qint64>{};
        },
        AssetDocument::Liquidation);
}

TV2Preview1* AssetDocumentCommands::run(const std::function<QList<qint64>(Workplace&)>& events,
                                        AssetDocument document)
{
    SessionState& state = m_window.state();
    UserMessages& messages = m_window.messages();
    // The workplace source is a function because the preview is handed it as well, and not only
    // this call. It captures the window's state and messages by reference. It gives nullopt when
    // there is no firm getter or the getter returns null.
    const WorkplaceSource workplace = [firm = m_firm, &state,
                                       &messages]() -> std::optional<Workplace> {
        Database* db = firm ? firm() : nullptr;
        if (!db)
            return std::nullopt;
        return Workplace{*db,
                         nullptr,
                         state.year,
                         LockOwner{state.user.Identyfikator, state.user.Nazwa},
                         state.user,
                         messages,
                         &state.lastOperationDate};
    };
    std::optional<Workplace> place = workplace();
    if (!place)
        return nullptr;
    // A VornError is shown with its own message, and any other std::exception with the generic
    // report-failure text. Both cases fall through to nullptr.
    try {
        const QList<qint64> ids = events(*place);
        if (ids.isEmpty())
            return nullptr;
        AssetDocumentData data = BuildAssetDocuments(*place, document, ids);
        // Details are filled with today's date, one editDetails call per row, for the document
        // chosen by the caller.
        EditDocumentDetails(
            place->firm, data, QDate::currentDate(),
            [this, document](const AssetDocumentRow& row, Row& details) {
                return editDetails(document, row, details);
            },
            messages);
        // When no row is left after the details step, no preview is opened.
        if (data.rows.isEmpty())
            return nullptr;
        // Closing the document gives up every lock the user holds.
        return ShowReportPreview(m_window, AssetDocumentsReport(data, ReportFrameOf(state)),
                                 workplace);
    } catch (const VornError& e) {
        messages.error(e);
    } catch (const std::exception&) {
        messages.error(kReportFailedText);
    }
    return nullptr;
}

} // namespace vorn
