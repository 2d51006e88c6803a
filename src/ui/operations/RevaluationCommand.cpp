#include "ui/operations/RevaluationCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Revaluation.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/main/ChildWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/operations/TfrmAktualizacja.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"
#include "ui/reports/ProgressBox.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

namespace {

AssetListWindow* activeAssetBrowser(TfrmMainST& window)
{
    QMdiSubWindow* active = window.area().activeSubWindow();
    return active ? dynamic_cast<AssetListWindow*>(active->widget()) : nullptr;
}

} // namespace

std::optional<IssuedOrder> RunRevaluationCommand(Workplace& place, qint64 current,
                                                 const QList<qint64>& marked, QWidget* parent,
                                                 const OrderAnswers& orders)
{
    // The once-a-minute refresh waits until the revaluation ends.
    BusyScope busy;
    try {
        if (marked.isEmpty() && current <= 0)
            return std::nullopt;
        ProgressBox progress(parent);
        Revaluation revaluation(place, &progress);
        revaluation.run().SetOrderAnswers(orders);
        if (revaluation.Begin(current, marked).isEmpty())
            return std::nullopt;
        TfrmAktualizacja dialog(revaluation, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return revaluation.order();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindRevaluationCommand(TfrmMainST& window, Session& session)
{
    window.dispatcher().bind(QStringLiteral("aktualizacja"), [&window, &session] {
        AssetListWindow* browser = activeAssetBrowser(window);
        if (!browser)
            return;
        try {
            Workplace place = session.workplace(window.messages());
            OrderDialogWindow face(&window);
            const std::optional<IssuedOrder> order =
                RunRevaluationCommand(place, browser->currentAssetId(), browser->markedAssetIds(),
                                      &window, {session.state().orderOffer, &face});
            // The order is printed once it is saved with the revaluation.
            if (order && order->print)
                ShowOrderPrintout(window, place.firm, order->id);
        } catch (const VornError& e) {
            window.messages().error(e);
        }
        window.refreshNow();
    });
}

} // namespace vorn
