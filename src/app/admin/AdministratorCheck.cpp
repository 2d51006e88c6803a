/*
 * Declares the options by which a command names its administrator. From them and the admin
 * database, it decides whether a command that changes users, rights or firms may go on.
 */
#include "AdministratorCheck.h"

#include "administrator/AdministratorLogin.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"

namespace vorn::admin {

namespace {

const QString kAdminUser = QStringLiteral("admin-user");

} // namespace

QList<cmdline::Option> AdministratorOptions()
{
    // The password option and the password switch share one PasswordSource, so both are read
    // through kAdministratorPassword.
    return {
        {kAdminUser, QStringLiteral("IDENTYFIKATOR"),
         QStringLiteral("administrator, który zmienia użytkowników, uprawnienia lub firmy")},
        cmdline::PasswordOption(kAdministratorPassword, QStringLiteral("hasło administratora")),
        cmdline::PasswordSwitch(kAdministratorPassword, QStringLiteral("hasło administratora"))};
}

void RequireAdministrator(const cmdline::Invocation& inv, Database& admin)
{
    const auto identifier = inv.value(kAdminUser);
    if (!identifier) {
        // Without --admin-user, the command goes on only where AdministratorRequired finds no
        // administrator needed; otherwise the refusal lists every way to give one.
        if (!AdministratorRequired(admin))
            return;
        throw VornError(QStringLiteral("Polecenie zmienia użytkowników, uprawnienia lub firmy: "
                                       "należy podać identyfikator administratora (--admin-user "
                                       "IDENTYFIKATOR) i jego hasło (--admin-password-stdin, "
                                       "zmienna VORN_ADMIN_PASSWORD lub terminal)."));
    }
    // A given identifier is always checked, even where nobody would have been asked.
    CheckAdministrator(admin, *identifier, cmdline::ReadPassword(inv, kAdministratorPassword));
}

} // namespace vorn::admin
