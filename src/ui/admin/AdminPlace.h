#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace vorn {
class UserMessages;
class Workstation;
namespace admin {
class Installation;
}

// What the Administrator's windows work on: the installation, the workstation (which holds the
// module for a repair or a restore), the way to tell the user, and the clock (whole seconds,
// as stored times are).
struct AdminPlace
{
    const admin::Installation& installation;
    const Workstation& workstation;
    UserMessages& messages;
    std::function<QDateTime()> now;
};

// Runs a service call at the window's boundary: its refusal or failure is told to the user in
// its Polish words. False when it was refused.
bool RunTold(UserMessages& messages, const std::function<void()>& work);

} // namespace vorn
