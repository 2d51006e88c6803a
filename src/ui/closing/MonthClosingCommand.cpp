/*
 * Runs the month-closing flow and binds it to the main window's "zamkniecie" command.
 * RunMonthClosing keeps a busy scope over the checks in Begin and the dialog, and opens the dialog
 * only when Begin succeeds. The bound action copies the new closed-to date into the session only
 * on success and refreshes the main window after every attempt.
 */
#include "ui/closing/MonthClosingCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/MonthClosing.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Workplace.h"
#include "ui/closing/ChooseMonthToClose.h"
#include "ui/host/MainWindow.h"

namespace vorn {

bool RunMonthClosing(Workplace& place, QWidget* parent)
{
    BusyScope busy;
    try {
        MonthClosing closing(place);
        // A refused Begin ends here with false and no dialog.
        if (!closing.Begin())
            return false;
        ChooseMonthToClose window(closing, place.messages, parent);
        return window.exec() == QDialog::Accepted;
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return false;
}

void BindMonthClosingCommand(TfrmMainST& window, Session& session)
{
    window.dispatcher().bind(QStringLiteral("zamkniecie"), [&window, &session] {
        try {
            Workplace place = session.workplace(window.messages());
            // Errors from building the workplace are caught below as well.
            if (RunMonthClosing(place, &window))
                session.state().year.ClosedTo = place.year.ClosedTo;
        } catch (const VornError& e) {
            window.messages().error(e);
        }
        // Runs on every path, errors included.
        window.refreshNow();
    });
}

} // namespace vorn
