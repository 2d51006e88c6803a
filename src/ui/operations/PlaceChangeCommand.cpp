/*
 * Runs the change of place of one or more assets. Begin performs the check, then a date dialog is
 * shown, then the places window, which calls TakePlace for each place picked until one is saved.
 * The result carries the saved order, the assets moved and the events for the hand-over protocol.
 * The binding unmarks the moved assets and keeps the events in a shared list, which its print step
 * empties after the order printout.
 */
#include "ui/operations/PlaceChangeCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/PlaceChange.h"
#include "shell/PeriodicRefresh.h"
#include "store/Workplace.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/register/RegisterWindowEnv.h"
#include "ui/register/TfrmWyborMiejsca.h"

#include <memory>
#include <utility>

namespace vorn {

namespace {

// The place taken in the places window: the change saved, or refused (told) with the window
// left open for another place.
bool TakePlace(PlaceChange& change, UserMessages& messages, qint64 placeId,
               PlaceChangeResult& result)
{
    try {
        const PlaceChangeOutcome out = change.ChoosePlace(placeId);
        // An unsaved choice returns false, so the places window stays open; `result` is filled
        // only by a saved change.
        if (!out.saved)
            return false;
        result.order = out.order;
        result.moved = out.moved;
        // The hand-over events are read from the change after the save has been made.
        result.handOver = change.handOverEvents();
        return true;
    } catch (const VornError& e) {
        // A failure is reported and also keeps the places window open for another choice.
        messages.error(e);
    }
    return false;
}

} // namespace

PlaceChangeResult RunPlaceChangeCommand(Workplace& place, const RegisterWindowEnv& env,
                                        qint64 current, const QList<qint64>& marked,
                                        QWidget* parent, const OrderAnswers& orders)
{
    // The once-a-minute refresh waits until the change ends.
    BusyScope busy;
    PlaceChangeResult result;
    try {
        // Nothing to change: no marks and no positive current id.
        if (marked.isEmpty() && current <= 0)
            return result;
        ProgressBox progress(parent);
        PlaceChange change(place, &progress);
        change.run().SetOrderAnswers(orders);
        // An empty list from Begin means no asset passed the check, so no dialog is shown.
        if (change.Begin(current, marked).isEmpty())
            return result;
        TfrmDlgData date(change.dateQuestion(), parent);
        // Leaving the date dialog ends the command with an empty result.
        if (date.exec() != QDialog::Accepted)
            return result;
        TfrmWyborMiejsca chooser(env, PlaceWindowMode::ChangeOfPlace, std::nullopt, parent);
        // The callback holds `result` by reference, so whatever the places window saves ends up in
        // the value returned below; the return of exec is not used.
        chooser.setChangeOfPlace([&change, &place, &result](qint64 placeId) {
            return TakePlace(change, place.messages, placeId, result);
        });
        chooser.exec();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return result;
}

void BindPlaceChangeCommand(TfrmMainST& window, Session& session,
                            std::function<RegisterWindowEnv()> env, HandOverPrint printHandOver)
{
    // The events of the last change whose protocol is still to be printed.
    auto handOver = std::make_shared<QList<qint64>>();
    BindAssetOperation(
        window, session, QStringLiteral("zmianaMiejsca"),
        [&window, env = std::move(env), handOver](Workplace& place, AssetListWindow& browser,
                                                  const OrderAnswers& orders) {
            const PlaceChangeResult result = RunPlaceChangeCommand(
                place, env(), browser.currentAssetId(), browser.markedAssetIds(), &window, orders);
            // Runs on every command, with an empty list when nothing moved.
            browser.unmarkAssets(result.moved);
            *handOver = result.handOver;
            return result.order;
        },
        [handOver, printHandOver](Workplace& place) {
            // exchange empties the shared list, so a later command that asks for no protocol
            // cannot print these events again.
            const QList<qint64> events = std::exchange(*handOver, {});
            if (printHandOver && !events.isEmpty())
                printHandOver(place, events);
        });
}

} // namespace vorn
