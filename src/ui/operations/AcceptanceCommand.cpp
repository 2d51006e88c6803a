/*
 * Runs an asset acceptance, either for the marked assets or for the current asset, and binds it as
 * the "przyjecie" command. RunAcceptanceCommand picks the path, blocks the periodic refresh while
 * it runs and turns a VornError into a message. Each path sets the order answers, begins the
 * acceptance and runs its dialogs; the issued order is whatever the acceptance reports at the end.
 * BindOperationCommands passes a shared id from the command lambda to the follow-up lambda, so the
 * acceptance document is printed once for the asset the user chose to print. Value-change and
 * write-down commands are bound in the same call.
 */
#include "ui/operations/AcceptanceCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Acceptance.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
#include "ui/operations/TfrmDataPrzyjecia.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/operations/TfrmPrzyjecieZazn.h"
#include "ui/operations/ValueChangeCommand.h"
#include "ui/operations/WriteDownCommand.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <utility>

namespace vorn {

namespace {

std::optional<IssuedOrder> acceptMarked(Workplace& place, const QList<qint64>& marked,
                                        QWidget* parent, const OrderAnswers& orders)
{
    // The progress box lives through the whole marked run, date dialog and list included.
    ProgressBox progress(parent);
    MarkedAcceptance acceptance(place, &progress);
    // The order answers are set before Begin. An empty list from Begin means nothing can be
    // accepted, and no dialog opens.
    acceptance.run().SetOrderAnswers(orders);
    if (acceptance.Begin(marked).isEmpty())
        return std::nullopt;
    // Cancelling the date question ends the run with no order; the list dialog's own result is not
    // checked.
    TfrmDlgData date(acceptance.dateQuestion(), parent);
    if (date.exec() != QDialog::Accepted)
        return std::nullopt;
    TfrmPrzyjecieZazn list(acceptance, parent);
    list.exec();
    return acceptance.order();
}

std::optional<IssuedOrder> acceptCurrent(Workplace& place, qint64 current, QWidget* parent,
                                         const OrderAnswers& orders, bool* printDocument)
{
    SingleAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(orders);
    if (!acceptance.Begin(current))
        return std::nullopt;
    TfrmDataPrzyjecia dialog(acceptance, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Printing is asked for only when the dialog was accepted and the print box was enabled and
    // checked.
    if (printDocument)
        *printDocument =
            accepted && dialog.printBox()->isEnabled() && dialog.printBox()->isChecked();
    // The order comes from the acceptance, not from the dialog's result.
    return acceptance.order();
}

} // namespace

std::optional<IssuedOrder> RunAcceptanceCommand(Workplace& place, qint64 current,
                                                const QList<qint64>& marked, QWidget* parent,
                                                const OrderAnswers& orders, bool* printDocument)
{
    // The once-a-minute refresh waits until the acceptance ends.
    BusyScope busy;
    try {
        // Marked assets take precedence over the current asset. With nothing marked and no current
        // asset above 0, the result is nullopt.
        if (!marked.isEmpty())
            return acceptMarked(place, marked, parent, orders);
        if (current > 0)
            return acceptCurrent(place, current, parent, orders, printDocument);
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindOperationCommands(TfrmMainST& window, Session& session,
                           AcceptanceDocumentPrint printDocument)
{
    // The asset accepted by the last command whose document is to be printed; 0: none.
    auto printed = std::make_shared<qint64>(0);
    BindAssetOperation(
        window, session, QStringLiteral("przyjecie"),
        [&window, printed](Workplace& place, AssetListWindow& browser, const OrderAnswers& orders) {
            bool print = false;
            const qint64 current = browser.currentAssetId();
            const std::optional<IssuedOrder> order = RunAcceptanceCommand(
                place, current, browser.markedAssetIds(), &window, orders, &print);
            *printed = print ? current : 0;
            return order;
        },
        [printed, printDocument](Workplace& place) {
            // std::exchange reads and resets the id in one step, so a later follow-up cannot print
            // the same asset again.
            const qint64 asset = std::exchange(*printed, 0);
            if (printDocument && asset > 0)
                printDocument(place, asset);
        });
    // Value-change and write-down commands are bound alongside acceptance.
    BindValueChangeCommand(window, session);
    BindWriteDownCommands(window, session);
}

} // namespace vorn
