/*
 * Runs the liquidation and the sale of a single asset through one template. The template begins
 * the operation, shows its dialog modally and returns the dialog's outcome. Both are bound as
 * main-window commands through BindAssetOperation. The liquidation binding keeps its last outcome
 * in a shared slot, so the print step that follows the order printout can decide whether to print
 * the liquidation document. Both commands refuse to act while any assets are marked.
 */
#include "ui/operations/DisposalCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/PeriodicRefresh.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
#include "ui/operations/TfrmLikwidacja.h"
#include "ui/operations/TfrmSprzedazSrodka.h"

#include <memory>

namespace vorn {

namespace {

// Runs one disposal: the operation begun on the asset, its dialog shown until it closes.
template <typename Operation, typename Dialog>
std::optional<DisposalOutcome> RunDisposal(Workplace& place, qint64 current, QWidget* parent,
                                           const OrderAnswers& orders)
{
    // The once-a-minute refresh waits until the operation ends.
    BusyScope busy;
    try {
        // The operation is built inside the try, so a VornError from construction, Begin or the
        // dialog is reported here and ends with no outcome.
        Operation operation(place);
        operation.run().SetOrderAnswers(orders);
        // A current id of zero or below means there is no current asset. Begin returning false
        // also ends the command before any dialog is shown.
        if (current <= 0 || !operation.Begin(current))
            return std::nullopt;
        Dialog dialog(operation, parent);
        dialog.exec();
        // The outcome is taken whatever exec returned, so it is read both for a confirmed dialog
        // and for one that was left.
        return dialog.outcome();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

} // namespace

std::optional<DisposalOutcome> RunLiquidationCommand(Workplace& place, qint64 current,
                                                     QWidget* parent, const OrderAnswers& orders)
{
    return RunDisposal<Liquidation, TfrmLikwidacja>(place, current, parent, orders);
}

std::optional<DisposalOutcome> RunSaleCommand(Workplace& place, qint64 current, QWidget* parent,
                                              const OrderAnswers& orders)
{
    return RunDisposal<AssetSale, TfrmSprzedazSrodka>(place, current, parent, orders);
}

void BindDisposalCommands(TfrmMainST& window, Session& session,
                          LiquidationDocumentPrint printDocument)
{
    // The liquidation saved by the last command, whose document may still be printed.
    auto saved = std::make_shared<std::optional<DisposalOutcome>>();
    BindAssetOperation(
        window, session, QStringLiteral("likwidacja"),
        [&window, saved](Workplace& place, AssetListWindow& browser,
                         const OrderAnswers& orders) -> std::optional<IssuedOrder> {
            // Cleared first, so a refused or failed run leaves nothing from an earlier liquidation
            // for the print step.
            saved->reset();
            // A disposal is made on one asset: never with assets marked.
            if (!browser.markedAssetIds().isEmpty())
                return std::nullopt;
            *saved = RunLiquidationCommand(place, browser.currentAssetId(), &window, orders);
            // Only the order goes back to BindAssetOperation; the rest of the outcome stays in
            // `saved` for the print step.
            return *saved ? (*saved)->order : std::nullopt;
        },
        [saved, printDocument](Workplace& place) {
            const std::optional<DisposalOutcome>& out = *saved;
            // All five must hold: a printer was given, there is an outcome, it was saved, the user
            // asked for the document, and a document id exists.
            if (printDocument && out && out->saved && out->printDocument && out->document)
                printDocument(place, *out->document);
        });
    BindAssetOperation(window, session, QStringLiteral("sprzedaz"),
                       [&window](Workplace& place, AssetListWindow& browser,
                                 const OrderAnswers& orders) -> std::optional<IssuedOrder> {
                           if (!browser.markedAssetIds().isEmpty())
                               return std::nullopt;
                           // The sale has no document print step, so its outcome serves only to
                           // hand back the order.
                           const std::optional<DisposalOutcome> out =
                               RunSaleCommand(place, browser.currentAssetId(), &window, orders);
                           return out ? out->order : std::nullopt;
                       });
}

} // namespace vorn
