#pragma once

#include "common/FiscalYear.h"
#include "store/OperationLocks.h"

#include <QDate>

namespace vorn {

class Database;
class UserMessages;
class UserRights;

// What a service works on and for: the firm's tables and the shared dictionaries, the
// working fiscal year, the user (who takes locks, which rights he holds) and the way to
// reach him. The window and the command line fill one from their session and pass it to the
// service; tests build one over throw-away databases.
struct Workplace
{
    Database& firm;
    Database* dictionaries = nullptr;
    FiscalYearContext year;
    LockOwner user;
    const UserRights& rights;
    UserMessages& messages;
    // The date last accepted in an operation dialog, proposed by the next one; may be null.
    QDate* lastOperationDate = nullptr;
};

} // namespace vorn
