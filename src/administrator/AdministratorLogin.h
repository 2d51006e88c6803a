#pragma once

#include <QString>

#include <optional>

namespace vorn {
class Database;
class LoginPrompt;
class UserMessages;
} // namespace vorn

namespace vorn::admin {

// Who may change users, rights and firms: an administrator of the installation (a user with
// the administrator flag), the same for the command-line tool and the desktop Administrator.

// Whether the installation asks for an administrator at all: not while it has no users yet,
// nor where its only user is an administrator without a password (the demo's ADMIN), as the
// login lets such a user in without the dialog.
bool AdministratorRequired(Database& admin);

// Refuses (VornError, in Polish) unless the identifier names an administrator whose password
// this is; a digest of an older kind is replaced by the current one on the way. The user's
// identifier as stored.
QString CheckAdministrator(Database& admin, const QString& identifier, const QString& password);

// The login of the desktop Administrator, by the rules above: nobody is asked where the
// installation asks for no administrator; otherwise the dialog asks until an administrator
// identifies himself (each refusal told) or the user cancels (none then). The identifier of
// the user who logged in; empty when nobody had to.
std::optional<QString> LogInAdministrator(Database& admin, LoginPrompt& prompt,
                                          UserMessages& messages);

} // namespace vorn::admin
