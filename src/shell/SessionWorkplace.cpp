/*
 * Assembles a Workplace from the session's open databases, working year and logged-in user, and
 * refuses while no firm database is open.
 */
#include "shell/SessionWorkplace.h"

#include "common/Errors.h"
#include "shell/Session.h"

namespace vorn {

Workplace SessionWorkplace(Session& session, UserMessages& messages)
{
    if (!session.firmDb())
        throw DataError(QStringLiteral("Brak otwartej firmy."));
    SessionState& state = session.state();
    // The last-operation date goes by address, pointing into the session's own state rather than
    // at a separate value.
    return Workplace{*session.firmDb(),
                     session.globalDb(),
                     state.year,
                     LockOwner{state.user.Identyfikator, state.user.Nazwa},
                     state.user,
                     messages,
                     &state.lastOperationDate};
}

} // namespace vorn
