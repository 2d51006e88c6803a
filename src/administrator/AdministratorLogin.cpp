/*
 * Decides whether this installation needs an administrator to log in and, if it does, checks an
 * identifier and password against the users table. It keeps asking until one pair passes or the
 * prompt is cancelled. AdministratorRequired decides whether the dialog runs at all.
 * CheckAdministrator throws VornError with a Polish message on each refusal, and the login loop
 * shows that message and asks again.
 */
#include "administrator/AdministratorLogin.h"

#include "administrator/UserRegister.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/AdministratorTables.h"
#include "shell/LoginInterfaces.h"
#include "shell/PasswordHash.h"

namespace vorn::admin {

bool AdministratorRequired(Database& admin)
{
    const QList<Row> users = AdministratorTables(admin).users();
    if (users.isEmpty())
        return false; // the first user is yet to come
    // Only one case skips the dialog: exactly one user, who is an administrator and whose stored
    // HASLO trims to empty. Two users, or a single non-administrator, always need the dialog.
    return !(users.size() == 1 && IsAdministrator(users.first()) &&
             users.first().str(QStringLiteral("HASLO")).trimmed().isEmpty());
}

QString CheckAdministrator(Database& admin, const QString& identifier, const QString& password)
{
    AdministratorTables tables(admin);
    // The trimmed password is used both for the check and for any new digest, so surrounding
    // spaces never count.
    const QString typed = password.trimmed();
    const auto user = tables.userByIdentifier(identifier);
    if (!user)
        throw VornError(QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".")
                            .arg(identifier.trimmed().toUpper()));
    const PasswordCheck check = VerifyPassword(user->str(QStringLiteral("HASLO")), typed);
    if (!check.matches)
        throw VornError(QStringLiteral("Podane hasło jest nieprawidłowe."));
    const QString stored = user->str(QStringLiteral("IDENTYFIKATOR")).trimmed();
    if (!IsAdministrator(*user))
        throw VornError(
            QStringLiteral("Użytkownik \"%1\" nie jest administratorem systemu.").arg(stored));
    // An empty typed password is never stored as a digest, even when the check asks for a rehash.
    if (check.needsRehash && !typed.isEmpty())
        tables.setStoredPassword(user->integer(QStringLiteral("ID")), HashPassword(typed));
    return stored;
}

std::optional<QString> LogInAdministrator(Database& admin, LoginPrompt& prompt,
                                          UserMessages& messages)
{
    if (!AdministratorRequired(admin)) {
        // Reaching here means either no users (an empty identifier is returned) or the single
        // password-less administrator, whose identifier is returned unasked.
        const QList<Row> users = AdministratorTables(admin).users();
        return users.isEmpty() ? QString()
                               : users.first().str(QStringLiteral("IDENTYFIKATOR")).trimmed();
    }
    QString identifier;
    QString password;
    while (prompt.ask(&identifier, &password)) {
        try {
            return CheckAdministrator(admin, identifier, password);
        } catch (const VornError& refusal) {
            messages.error(refusal.message());
        }
    }
    return std::nullopt;
}

} // namespace vorn::admin
