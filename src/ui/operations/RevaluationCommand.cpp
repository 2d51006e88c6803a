/*
 * Runs the revaluation of the marked assets, or of the current one, and binds it as the main
 * window's "aktualizacja" command. Each step that ends the command early gives back no order: no
 * asset, an empty check result, or a dialog that was not accepted. A VornError is reported here,
 * so BindAssetOperation sees an order only after an accepted dialog.
 */
#include "ui/operations/RevaluationCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Revaluation.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
#include "ui/operations/TfrmAktualizacja.h"
#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmPolecenieKs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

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
        // Begin gives the assets that passed the check; an empty list ends the command before the
        // dialog.
        if (revaluation.Begin(current, marked).isEmpty())
            return std::nullopt;
        TfrmAktualizacja dialog(revaluation, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Once the dialog is accepted, the order is read from the operation rather than from the
        // dialog.
        return revaluation.order();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindRevaluationCommand(TfrmMainST& window, Session& session)
{
    BindAssetOperation(
        window, session, QStringLiteral("aktualizacja"),
        [&window](Workplace& place, AssetListWindow& browser, const OrderAnswers& orders) {
            return RunRevaluationCommand(place, browser.currentAssetId(), browser.markedAssetIds(),
                                         &window, orders);
        });
}

} // namespace vorn
