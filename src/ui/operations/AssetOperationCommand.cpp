/*
 * Ties an asset operation to a main-window command. The command finds the active asset browser,
 * builds a fresh workplace and an order-dialog host, and runs the operation. It then prints the
 * saved order, followed by whatever `afterOrder` prints. A caught VornError is reported through
 * the window's messages, and the windows are refreshed whichever way the run ended.
 */
#include "ui/operations/AssetOperationCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

AssetListWindow* ActiveAssetBrowser(TfrmMainST& window)
{
    QMdiSubWindow* active = window.area().activeSubWindow();
    // dynamic_cast gives null when the active child is another kind of window, such as the events
    // browser, so the command then does nothing.
    return active ? dynamic_cast<AssetListWindow*>(active->widget()) : nullptr;
}

void BindAssetOperation(TfrmMainST& window, Session& session, const QString& command,
                        AssetOperationRun run, AssetOperationPrint afterOrder)
{
    window.dispatcher().bind(
        command, [&window, &session, run = std::move(run), afterOrder = std::move(afterOrder)] {
            AssetListWindow* browser = ActiveAssetBrowser(window);
            if (!browser)
                return;
            try {
                // The workplace is built anew on every run of the command, from the session as it
                // is at that moment.
                Workplace place = session.workplace(window.messages());
                OrderDialogWindow face(&window);
                const std::optional<IssuedOrder> order =
                    run(place, *browser, {session.state().orderOffer, &face});
                // The order is printed once it is saved with the operation.
                if (order && order->print)
                    ShowOrderPrintout(window, place.firm, order->id);
                // `afterOrder` runs even when no order was saved; each binding's printer decides
                // from its own captured state whether there is anything to print.
                if (afterOrder)
                    afterOrder(place);
            } catch (const VornError& e) {
                window.messages().error(e);
            }
            // Reached after a normal end and after a caught VornError alike, so a failed operation
            // still refreshes the windows.
            window.refreshNow();
        });
}

} // namespace vorn
