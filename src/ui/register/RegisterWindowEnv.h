#pragma once

#include "store/OperationLocks.h"

#include <QString>

namespace vorn {

class Database;
class UserMessages;
class UserRights;

// What the windows of the trees and of the classification work on, filled by the main
// window from its session.
struct RegisterWindowEnv
{
    Database* firm = nullptr;
    Database* dictionaries = nullptr;
    UserMessages* messages = nullptr;
    const UserRights* rights = nullptr;
    LockOwner user;
    // The user's "Dlg" profile file, where dialogs keep their option boxes; empty: nothing
    // is kept.
    QString dialogsProfile;
};

} // namespace vorn
