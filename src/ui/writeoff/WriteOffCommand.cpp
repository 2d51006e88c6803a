/*
 * Runs the monthly write-off from the main window. RunMonthlyWriteOff keeps one MonthlyWriteOff
 * through the checks, the date dialog and the list dialog, in that order. Each step that is
 * cancelled or finds nothing ends the run with false. BindWriteOffCommand ties the "umorzenie"
 * command to the active asset browser and prints the orders the run saved.
 */
#include "ui/writeoff/WriteOffCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/MonthlyWriteOff.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"
#include "ui/writeoff/TfrmMiesiaceUmorzenia.h"
#include "ui/writeoff/TfrmUmorzenia.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

bool RunMonthlyWriteOff(Workplace& place, qint64 current, const QList<qint64>& marked,
                        QWidget* parent, const OrderAnswers& orders, QList<IssuedOrder>* issued)
{
    // The once-a-minute refresh waits until the write-off is done.
    BusyScope busy;
    try {
        ProgressBox progress(parent);
        MonthlyWriteOff writeOff(place, &progress);
        writeOff.run().SetOrderAnswers(orders);
        // An empty result from Begin ends the run before any dialog opens.
        if (writeOff.Begin(current, marked).isEmpty())
            return false;
        TfrmMiesiaceUmorzenia date(writeOff, parent);
        if (date.exec() != QDialog::Accepted)
            return false;
        // The list's exec result is ignored, because written() and orders() report what was saved
        // however the list was closed.
        TfrmUmorzenia list(writeOff, place.messages, parent);
        list.exec();
        if (issued)
            *issued = list.orders();
        return list.written();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return false;
}

void BindWriteOffCommand(TfrmMainST& window, Session& session)
{
    window.dispatcher().bind(QStringLiteral("umorzenie"), [&window, &session] {
        // With no active subwindow, or one that is not an AssetListWindow, the command returns
        // without even refreshing.
        QMdiSubWindow* active = window.area().activeSubWindow();
        auto* browser = active ? dynamic_cast<AssetListWindow*>(active->widget()) : nullptr;
        if (!browser)
            return;
        try {
            Workplace place = session.workplace(window.messages());
            // face serves as the window for the order dialogs. Together with the session's
            // orderOffer, it forms the answers given at each confirmation.
            OrderDialogWindow face(&window);
            QList<IssuedOrder> issued;
            RunMonthlyWriteOff(place, browser->currentAssetId(), browser->markedAssetIds(), &window,
                               {session.state().orderOffer, &face}, &issued);
            // Each order is printed once it is saved with its write-offs.
            for (const IssuedOrder& order : std::as_const(issued))
                if (order.print)
                    ShowOrderPrintout(window, place.firm, order.id);
        } catch (const VornError& e) {
            window.messages().error(e);
        }
        // The refresh runs after success, failure and cancel alike, once the BusyScope inside
        // RunMonthlyWriteOff has ended.
        window.refreshNow();
    });
}

} // namespace vorn
