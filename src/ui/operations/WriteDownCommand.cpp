/*
 * Runs an impairment write-down or its reversal for one asset. RunWriteDownCommand builds an
 * ImpairmentWriteDown in the given mode, begins it for the asset and shows TFrmDlgOdpisAkt
 * modally. BindWriteDownCommands binds two command names, each paired with its mode, to that run.
 * An error is shown through the workplace's messages and gives no outcome.
 */
#include "ui/operations/WriteDownCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/PeriodicRefresh.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/AssetOperationCommand.h"
#include "ui/operations/TFrmDlgOdpisAkt.h"

namespace vorn {

std::optional<WriteDownOutcome> RunWriteDownCommand(Workplace& place, qint64 current,
                                                    WriteDownMode mode, QWidget* parent)
{
    // The once-a-minute refresh waits until the operation ends.
    BusyScope busy;
    try {
        ImpairmentWriteDown operation(place, mode);
        // A non-positive id skips Begin. A false Begin ends without showing the dialog.
        if (current <= 0 || !operation.Begin(current))
            return std::nullopt;
        TFrmDlgOdpisAkt dialog(operation, parent);
        dialog.exec();
        return dialog.outcome();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

void BindWriteDownCommands(TfrmMainST& window, Session& session)
{
    // Each lambda captures its own mode by value, so each command keeps the mode it was bound
    // with.
    for (const auto& [command, mode] :
         {std::pair{QStringLiteral("acnOdpisAkt"), WriteDownMode::WriteDown},
          std::pair{QStringLiteral("acnStornoOdp"), WriteDownMode::Reversal}})
        BindAssetOperation(window, session, command,
                           [&window, mode](Workplace& place, AssetListWindow& browser,
                                           const OrderAnswers&) -> std::optional<IssuedOrder> {
                               // One asset at a time: never with assets marked.
                               if (!browser.markedAssetIds().isEmpty())
                                   return std::nullopt;
                               // The outcome is not used here; the order answers are ignored as
                               // well.
                               RunWriteDownCommand(place, browser.currentAssetId(), mode, &window);
                               // No accounting order follows a write-down.
                               return std::nullopt;
                           });
}

} // namespace vorn
