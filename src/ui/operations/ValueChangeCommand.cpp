#include "ui/operations/ValueChangeCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/main/ChildWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/operations/TfrmZmianaWartPocz.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

std::optional<ValueChangeOutcome> RunValueChangeCommand(Workplace& place, qint64 current,
                                                        QWidget* parent, const OrderAnswers& orders)
{
    // The once-a-minute refresh waits until the change ends.
    BusyScope busy;
    try {
        ValueChange change(place);
        change.run().SetOrderAnswers(orders);
        if (current <= 0 || !change.Begin(current))
            return std::nullopt;
        TfrmZmianaWartPocz dialog(change, parent);
        dialog.exec();
        return dialog.outcome();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindValueChangeCommand(TfrmMainST& window, Session& session)
{
    window.dispatcher().bind(QStringLiteral("zmianaWartosci"), [&window, &session] {
        QMdiSubWindow* active = window.area().activeSubWindow();
        auto* browser = active ? dynamic_cast<AssetListWindow*>(active->widget()) : nullptr;
        // The change is made on one asset: never with assets marked.
        if (!browser || !browser->markedAssetIds().isEmpty())
            return;
        try {
            Workplace place = session.workplace(window.messages());
            OrderDialogWindow face(&window);
            const std::optional<ValueChangeOutcome> out = RunValueChangeCommand(
                place, browser->currentAssetId(), &window, {session.state().orderOffer, &face});
            // The order is printed once it is saved with the change.
            if (out && out->order && out->order->print)
                ShowOrderPrintout(window, place.firm, out->order->id);
        } catch (const VornError& e) {
            window.messages().error(e);
        }
        window.refreshNow();
    });
}

} // namespace vorn
