#pragma once

#include "store/Workplace.h"

namespace vorn {

class Session;
class UserMessages;

// What a service works on in the running session: its firm's tables and dictionaries, the
// working fiscal year (as it is now) and the logged-in user. Throws DataError while no firm
// is open.
Workplace SessionWorkplace(Session& session, UserMessages& messages);

} // namespace vorn
