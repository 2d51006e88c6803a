/*
 * Runs a value change of one asset from the main window. RunValueChangeCommand creates a
 * ValueChange on the workplace, hands it the order answers, begins it for the asset and shows the
 * dialog modally. BindValueChangeCommand wires the command "zmianaWartosci" to that run for the
 * browser's current asset. An error from any step is shown through the workplace's messages and
 * gives no outcome.
 */
#include "ui/operations/ValueChangeCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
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
        // A non-positive id skips Begin entirely. A false Begin ends the run without showing the
        // dialog.
        if (current <= 0 || !change.Begin(current))
            return std::nullopt;
        TfrmZmianaWartPocz dialog(change, parent);
        dialog.exec();
        // The outcome is returned even when the dialog was left; it then holds whatever the last
        // confirmation set.
        return dialog.outcome();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindValueChangeCommand(TfrmMainST& window, Session& session)
{
    BindAssetOperation(window, session, QStringLiteral("zmianaWartosci"),
                       [&window](Workplace& place, AssetListWindow& browser,
                                 const OrderAnswers& orders) -> std::optional<IssuedOrder> {
                           // The change is made on one asset: never with assets marked.
                           if (!browser.markedAssetIds().isEmpty())
                               return std::nullopt;
                           const std::optional<ValueChangeOutcome> out = RunValueChangeCommand(
                               place, browser.currentAssetId(), &window, orders);
                           // Both a missing outcome and an outcome without an order give no order
                           // to the caller.
                           return out ? out->order : std::nullopt;
                       });
}

} // namespace vorn
