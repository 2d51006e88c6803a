/*
 * Gives the events browser command its deletion hook. Marked events are deleted through
 * EventDeletion with a progress box, and the deleted ones are unmarked in the browser; without
 * marks, the current event is deleted. The busy scope holds back the periodic refresh only for the
 * deletion, and the full refresh runs once it has ended.
 */
#include "ui/operations/EventDeletionCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventDeletion.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/MainWindow.h"
#include "ui/operations/EventsBrowserCommand.h"
#include "ui/operations/TfrmWydarzenia.h"

namespace vorn {

void BindEventDeletion(EventsBrowserCommand& events, TfrmMainST& window, Session& session)
{
    events.deleteEvents = [&window, &session](TfrmWydarzenia& browser, const QList<qint64>& marked,
                                              std::optional<qint64> current) {
        {
            // The once-a-minute refresh waits until the deletion ends.
            BusyScope busy;
            try {
                Workplace place = session.workplace(window.messages());
                ProgressBox progress(&window);
                EventDeletion deletion(place, &progress);
                // Marks take precedence: with any event marked the current one is ignored, and
                // with neither marks nor a current event nothing is deleted.
                if (!marked.isEmpty())
                    browser.unmarkEvents(deletion.DeleteMarked(marked));
                else if (current)
                    deletion.DeleteCurrent(*current);
            } catch (const VornError& e) {
                window.messages().error(e);
            }
        }
        // Placed outside the inner block, so the busy scope has ended before the windows are read
        // again, even after a reported failure.
        window.refreshNow();
    };
}

} // namespace vorn
