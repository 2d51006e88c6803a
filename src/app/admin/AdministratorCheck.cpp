#include "AdministratorCheck.h"

#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "shell/AdministratorTables.h"
#include "shell/PasswordHash.h"

namespace vorn::admin {

namespace {

const QString kAdminUser = QStringLiteral("admin-user");

bool isAdministrator(const Row& user)
{
    return user.str(QStringLiteral("CZYADMIN")).trimmed() == QLatin1String("T");
}

} // namespace

QList<cmdline::Option> AdministratorOptions()
{
    return {
        {kAdminUser, QStringLiteral("IDENTYFIKATOR"),
         QStringLiteral("administrator, który zmienia użytkowników, uprawnienia lub firmy")},
        cmdline::PasswordOption(kAdministratorPassword, QStringLiteral("hasło administratora")),
        cmdline::PasswordSwitch(kAdministratorPassword, QStringLiteral("hasło administratora"))};
}

void RequireAdministrator(const cmdline::Invocation& inv, Database& admin)
{
    AdministratorTables tables(admin);
    const QList<Row> users = tables.users();
    const auto identifier = inv.value(kAdminUser);
    if (!identifier) {
        if (users.isEmpty())
            return; // the first user is yet to come
        if (users.size() == 1 && isAdministrator(users.first()) &&
            users.first().str(QStringLiteral("HASLO")).trimmed().isEmpty())
            return;
        throw VornError(QStringLiteral("Polecenie zmienia użytkowników, uprawnienia lub firmy: "
                                       "należy podać identyfikator administratora (--admin-user "
                                       "IDENTYFIKATOR) i jego hasło (--admin-password-stdin, "
                                       "zmienna VORN_ADMIN_PASSWORD lub terminal)."));
    }
    const QString password = cmdline::ReadPassword(inv, kAdministratorPassword).trimmed();
    const auto user = tables.userByIdentifier(*identifier);
    if (!user)
        throw VornError(QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".")
                            .arg(identifier->trimmed().toUpper()));
    const PasswordCheck check = VerifyPassword(user->str(QStringLiteral("HASLO")), password);
    if (!check.matches)
        throw VornError(QStringLiteral("Podane hasło jest nieprawidłowe."));
    if (!isAdministrator(*user))
        throw VornError(QStringLiteral("Użytkownik \"%1\" nie jest administratorem systemu.")
                            .arg(user->str(QStringLiteral("IDENTYFIKATOR")).trimmed()));
    if (check.needsRehash && !password.isEmpty())
        tables.setStoredPassword(user->integer(QStringLiteral("ID")), HashPassword(password));
}

} // namespace vorn::admin
