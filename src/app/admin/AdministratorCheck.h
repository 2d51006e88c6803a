#pragma once

#include "app/cmdline/CommandLine.h"
#include "app/cmdline/Passwords.h"

namespace vorn {
class Database;
}

namespace vorn::admin {

// Who gives a command that changes users, rights or firms: an administrator of the suite (a
// user with the administrator flag) named by --admin-user, with his password from
// --admin-password, the next input line (--admin-password-stdin), VORN_ADMIN_PASSWORD or the
// terminal. Nobody is asked while the installation has no users yet, nor where its only user
// is an administrator without a password (the demo's ADMIN), as the login lets such a user in
// without the dialog; an --admin-user given there is checked all the same.
inline const cmdline::PasswordSource kAdministratorPassword{
    QStringLiteral("admin-password"), QStringLiteral("admin-password-stdin"), "VORN_ADMIN_PASSWORD",
    QStringLiteral("Hasło administratora: ")};

// The options every command of the tool accepts for this.
QList<cmdline::Option> AdministratorOptions();

// Refuses (VornError, in Polish) unless the command may go on; a digest of an older kind is
// replaced by the current one on the way.
void RequireAdministrator(const cmdline::Invocation& inv, Database& admin);

} // namespace vorn::admin
