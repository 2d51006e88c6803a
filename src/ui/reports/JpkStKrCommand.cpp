/*
 * Binds the main window's "jpkStKr" command to a modal JPK_ST_KR export dialog built from the
 * session's open firm, its identity and its fiscal years.
 */
#include "ui/reports/JpkStKrCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/FirmIdentityRecord.h"
#include "shell/FiscalYears.h"
#include "shell/Session.h"
#include "ui/host/MainWindow.h"
#include "ui/reports/JpkStKrDialog.h"

namespace vorn {

void BindJpkStKrCommand(TfrmMainST& window, Session& session)
{
    window.dispatcher().bind(QStringLiteral("jpkStKr"), [&window, &session] {
        try {
            // Without an open firm or its fiscal years the command does nothing, with no message.
            if (!session.firmDb() || !session.fiscalYears())
                return;
            JpkStKrExportInput input;
            input.firm = session.firmDb();
            input.identity = FirmIdentityOf(session.state().firm.data);
            input.years = session.fiscalYears()->years();
            input.workingYear = session.state().year.Year;
            JpkStKrDialog dialog(std::move(input), window.messages(), &window);
            dialog.exec();
        } catch (const VornError& e) {
            // A VornError raised while gathering the input or inside the dialog is shown to the
            // user and not passed on.
            window.messages().error(e);
        }
    });
}

} // namespace vorn
