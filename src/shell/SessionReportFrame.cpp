/*
 * Fills a printout frame from the session state: the firm's full name and address, the user's
 * identifier and name, and the current time.
 */
#include "shell/SessionReportFrame.h"

#include "shell/SessionState.h"

namespace vorn {

ReportFrame ReportFrameOf(const SessionState& state)
{
    return ReportFrame{state.firm.NazwaPelna, FirmAddressText(state.firm.data),
                       state.user.Identyfikator, state.user.Nazwa, QDateTime::currentDateTime()};
}

} // namespace vorn
