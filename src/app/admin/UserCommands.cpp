/*
 * Defines the user, group and grant subcommands of the administrator tool and the option helpers
 * they share. Most handlers follow one order. They read positional arguments and refuse extras,
 * parse the rights and other options, open the installation's Administrator database, and require
 * an administrator. Only then do they call UserRegister (plus FirmRegister for grant) and print
 * one confirmation line. Because options are parsed before the database is opened, usage errors
 * are reported without touching it. A new password is read only after RequireAdministrator,
 * because with --admin-password-stdin the administrator's password comes first on the input.
 * check-password and user list skip the administrator check.
 */
#include "AdminProgram.h"

#include "AdministratorCheck.h"
#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/Maintenance.h"
#include "administrator/RightsString.h"
#include "administrator/UserRegister.h"
#include "app/cmdline/Passwords.h"
#include "common/Errors.h"
#include "shell/Modules.h"
#include "store/Database.h"

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::Option;
using cmdline::UsageError;

namespace {

// --rights takes numbers and ranges, converted by RightsString::FromList; it excludes
// --rights-string, which rightsOption checks.
const Option kRights{QStringLiteral("rights"), QStringLiteral("LISTA"),
                     QStringLiteral("numery i zakresy uprawnień (np. 41,1-3) albo \"all\"")};
// --rights-string takes the raw 0/1 text, converted by RightsString::FromDigits.
const Option kRightsString{QStringLiteral("rights-string"), QStringLiteral("CIĄG"),
                           QStringLiteral("uprawnienia jako ciąg znaków 0 i 1")};
// The new password of a user; with --admin-password-stdin too, the administrator's comes
// first on the input and the new one on the next line.
const cmdline::PasswordSource kNewPassword{
    QStringLiteral("password"), QStringLiteral("password-stdin"), nullptr, {}};
// Takes its name from kNewPassword, so the help text and ReadPassword refer to the same option.
const Option kPassword{kNewPassword.option, QStringLiteral("HASŁO"),
                       QStringLiteral("hasło (najwyżej 8 znaków; widoczne dla innych "
                                      "użytkowników komputera, bezpieczniej --password-stdin)")};
// No value name: --password-stdin is a plain flag, and the password itself comes from the input.
const Option kPasswordStdin{
    kNewPassword.inputSwitch, {}, QStringLiteral("hasło w kolejnym wierszu wejścia")};

// Returns the rights of whichever option was given, in stored form; with neither option it returns
// fallback. A null fallback (QString()) makes rights mandatory, as for group set-rights and grant,
// while RightsString::None() makes them optional for user add and group add.
QString rightsOption(const Invocation& inv, const QString& fallback)
{
    const auto list = inv.value(kRights.name);
    const auto digits = inv.value(kRightsString.name);
    if (list && digits)
        throw UsageError(QStringLiteral("opcje --rights i --rights-string wykluczają się"));
    if (list)
        return RightsString::FromList(*list);
    if (digits)
        return RightsString::FromDigits(*digits);
    // isNull rather than isEmpty: only a null fallback means that no default exists.
    if (fallback.isNull())
        throw UsageError(
            QStringLiteral("należy podać uprawnienia: --rights LISTA lub --rights-string CIĄG"));
    return fallback;
}

// The password of --password or, with --password-stdin, the next line of the input (which
// keeps it out of the process list); empty when neither is given: no password. Read after
// the administrator's.
QString passwordOption(const Invocation& inv)
{
    // With neither option the result is an empty string and nothing is read from the input, so a
    // user added without a password consumes no input line.
    if (!inv.has(kNewPassword.option) && !inv.flag(kNewPassword.inputSwitch))
        return {};
    return cmdline::ReadPassword(inv, kNewPassword);
}

// Group numbers run from 1 to 2147483647, the int maximum, so 0 never names a group; grant uses 0
// only as a filler when --user is given.
int groupNumber(const QString& text)
{
    return cmdline::ParseNumber(text, QStringLiteral("Numer grupy"), 1, 2147483647);
}

// Compares the trimmed code with each module's code from kFirstModule to kLastModule, ignoring
// case, so " st " finds the module whose code is ST; no match raises UsageError.
int moduleNumber(const QString& code)
{
    for (int m = kFirstModule; m <= kLastModule; ++m)
        if (ModuleCode(m).compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return m;
    throw UsageError(QStringLiteral("nieznany moduł: %1").arg(code));
}

int addUser(const Invocation& inv)
{
    const QString id = inv.argument(0, QStringLiteral("IDENTYFIKATOR"));
    const QString name = inv.argument(1, QStringLiteral("NAZWA"));
    // Both arguments are read first; a third positional argument is refused.
    inv.expectAtMost(2);
    // Rights are parsed before the database is opened, so a malformed --rights fails early;
    // without rights the user gets RightsString::None().
    const QString rights = rightsOption(inv, RightsString::None());
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    // Read only after the administrator check, since that check may read the administrator's
    // password from the first input line.
    const QString password = passwordOption(inv);
    UserRegister users(*admin);
    // The identifier is passed as typed; UserRegister::addUser normalizes and validates it.
    users.addUser({id, name, password, inv.flag(QStringLiteral("admin")), rights});
    QStringList done{QStringLiteral("Dodano użytkownika %1 (%2); uprawnienia modułów: %3.")
                         .arg(NormalizedIdentifier(id),
                              password.trimmed().isEmpty() ? QStringLiteral("bez hasła")
                                                           : QStringLiteral("z hasłem"),
                              RightsString::ToList(rights))};
    // With more than one user nobody gets in without the login dialog, and there an empty
    // password opens the account to anyone.
    if (users.users().size() > 1)
        for (const QString& open : users.withoutPassword())
            done << QStringLiteral("Uwaga: użytkownik %1 nie ma hasła (vornst-admin user "
                                   "set-password %1 --password-stdin).")
                        .arg(open);
    // One line for the addition, followed by a warning line for each user still without a
    // password.
    inv.print(done);
    return ExitOk;
}

int editUser(const Invocation& inv)
{
    const QString id = inv.argument(0, QStringLiteral("IDENTYFIKATOR"));
    inv.expectAtMost(1);
    // The two flags are checked for conflict before the database is opened.
    if (inv.flag(QStringLiteral("admin")) && inv.flag(QStringLiteral("no-admin")))
        throw UsageError(QStringLiteral("opcje --admin i --no-admin wykluczają się"));
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    UserRegister users(*admin);
    // Looked up with the identifier as typed; the not-found message shows it normalized, and
    // normalizing can itself raise ValidationError for a malformed identifier.
    const auto stored = users.findUser(id);
    if (!stored)
        throw VornError(QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".")
                            .arg(NormalizedIdentifier(id)));
    // What is not given stays as it is.
    NewUser edited{
        id,
        inv.value(QStringLiteral("name"), stored->str(QStringLiteral("NAZWA"))),
        {},
        IsAdministrator(*stored),
        rightsOption(inv, RightsString::FromStored(stored->str(QStringLiteral("OPCJEAD"))))};
    // The administrator bit changes only when one of the flags is given: --admin sets it, and
    // --no-admin alone clears it.
    if (inv.flag(QStringLiteral("admin")) || inv.flag(QStringLiteral("no-admin")))
        edited.administrator = inv.flag(QStringLiteral("admin"));
    users.editUser(edited);
    // The printed name is trimmed, and the rights are shown as a list whether they were given or
    // kept from the stored OPCJEAD value.
    inv.print(QStringLiteral("Zmieniono dane użytkownika %1 (%2, administrator: %3); uprawnienia "
                             "modułów: %4.")
                  .arg(NormalizedIdentifier(id), edited.name.trimmed(),
                       edited.administrator ? QStringLiteral("tak") : QStringLiteral("nie"),
                       RightsString::ToList(edited.moduleRights)));
    return ExitOk;
}

// Without either password option the password is empty, so the user is left with no password; the
// message tests the trimmed text, the same way the register trims it.
int setPassword(const Invocation& inv)
{
    const QString id = inv.argument(0, QStringLiteral("IDENTYFIKATOR"));
    inv.expectAtMost(1);
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    // Read after RequireAdministrator, so the administrator's password is taken from the input
    // before the new one.
    const QString password = passwordOption(inv);
    UserRegister(*admin).setPassword(id, password);
    inv.print(
        password.trimmed().isEmpty()
            ? QStringLiteral("Użytkownik %1 nie ma hasła.").arg(NormalizedIdentifier(id))
            : QStringLiteral("Zmieniono hasło użytkownika %1.").arg(NormalizedIdentifier(id)));
    return ExitOk;
}

// Takes the password from the next input line and needs no administrator login; a wrong password
// becomes a VornError rather than a printed line.
int checkPassword(const Invocation& inv)
{
    const QString id = inv.argument(0, QStringLiteral("IDENTYFIKATOR"));
    inv.expectAtMost(1);
    // The input line is read before the database is opened.
    const QString typed = cmdline::NextInputLine(inv);
    auto admin = InstallationOf(inv).openAdmin();
    if (!UserRegister(*admin).checkPassword(id, typed))
        throw VornError(QStringLiteral("Podane hasło jest nieprawidłowe."));
    inv.print(QStringLiteral("Hasło jest prawidłowe."));
    return ExitOk;
}

int addGroup(const Invocation& inv)
{
    const int group = groupNumber(inv.argument(0, QStringLiteral("NUMER")));
    inv.expectAtMost(1);
    // Rights are optional; a new group without them gets RightsString::None().
    const QString rights = rightsOption(inv, RightsString::None());
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    // An existing group number makes the register raise VornError.
    UserRegister(*admin).addGroup(group, rights);
    inv.print(QStringLiteral("Dodano grupę nr %1; uprawnienia modułów: %2.")
                  .arg(group)
                  .arg(RightsString::ToList(rights)));
    return ExitOk;
}

int joinGroup(const Invocation& inv)
{
    const QString id = inv.argument(0, QStringLiteral("IDENTYFIKATOR"));
    const int group = groupNumber(inv.argument(1, QStringLiteral("NUMER")));
    inv.expectAtMost(2);
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    // The register requires both the user and the group to exist before adding the membership.
    UserRegister(*admin).addMember(id, group);
    inv.print(QStringLiteral("Użytkownik %1 należy do grupy nr %2.")
                  .arg(NormalizedIdentifier(id))
                  .arg(group));
    return ExitOk;
}

int leaveGroup(const Invocation& inv)
{
    const QString id = inv.argument(0, QStringLiteral("IDENTYFIKATOR"));
    const int group = groupNumber(inv.argument(1, QStringLiteral("NUMER")));
    inv.expectAtMost(2);
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    // The register removes the membership; this handler checks nothing beyond the argument forms.
    UserRegister(*admin).removeMember(id, group);
    inv.print(QStringLiteral("Użytkownik %1 nie należy do grupy nr %2.")
                  .arg(NormalizedIdentifier(id))
                  .arg(group));
    return ExitOk;
}

int setGroupRights(const Invocation& inv)
{
    const int group = groupNumber(inv.argument(0, QStringLiteral("NUMER")));
    inv.expectAtMost(1);
    // The fallback is QString(), so rights are mandatory; they replace the group's previous module
    // rights.
    const QString rights = rightsOption(inv, QString());
    auto admin = InstallationOf(inv).openAdmin();
    RequireAdministrator(inv, *admin);
    UserRegister(*admin).setGroupRights(group, rights);
    inv.print(QStringLiteral("Grupa nr %1: uprawnienia modułów: %2.")
                  .arg(group)
                  .arg(RightsString::ToList(rights)));
    return ExitOk;
}

int grant(const Invocation& inv)
{
    // grant takes only options, no positional arguments.
    inv.expectAtMost(0);
    const auto userId = inv.value(QStringLiteral("user"));
    const auto groupText = inv.value(QStringLiteral("group"));
    // Comparing the two presence flags refuses both "neither" and "both": exactly one of --user
    // and --group must be given.
    if (bool(userId) == bool(groupText))
        throw UsageError(QStringLiteral("należy podać --user albo --group"));
    // The firm number must lie between 1 and 99999 and has no default.
    const auto number = inv.number(QStringLiteral("firm"), 1, 99999);
    if (!number)
        throw UsageError(QStringLiteral("należy podać --firm NUMER"));
    // Without --module the code of ModuleST is used, and it is resolved like any typed code.
    const int module = moduleNumber(inv.value(QStringLiteral("module"), ModuleCode(ModuleST)));
    const QString rights = rightsOption(inv, QString());
    // 0 is only a filler for the --user case; groupNumber never returns it.
    const int group = groupText ? groupNumber(*groupText) : 0;

    // Kept in a local variable because FirmRegister needs both the installation and the open
    // Administrator database.
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    RequireAdministrator(inv, *admin);
    // require turns the firm number into the firm's row, and its ID column, not the number, is
    // what the rights are stored under.
    const qint64 firmId =
        FirmRegister(installation, *admin).require(*number).integer(QStringLiteral("ID"));
    UserRegister users(*admin);
    QString who;
    if (userId) {
        users.grantUser(*userId, module, firmId, rights);
        who = QStringLiteral("Użytkownik %1").arg(NormalizedIdentifier(*userId));
    } else {
        users.grantGroup(group, module, firmId, rights);
        who = QStringLiteral("Grupa nr %1").arg(group);
    }
    // The confirmation shows the firm number the user typed, not the internal ID.
    inv.print(QStringLiteral("%1: uprawnienia w firmie nr %2, moduł %3: %4.")
                  .arg(who)
                  .arg(*number)
                  .arg(ModuleCode(module), RightsString::ToList(rights)));
    return ExitOk;
}

} // namespace

// Each entry lists command words, usage text, summary, options and handler; the handlers check the
// option combinations that the usage text shows with | and parentheses.
cmdline::CommandGroup UserCommands(const AdminContext& context)
{
    return {
        {{QStringLiteral("user"), QStringLiteral("add")},
         QStringLiteral("IDENTYFIKATOR NAZWA [--password HASŁO | --password-stdin] [--admin] "
                        "[--rights LISTA | --rights-string CIĄG]"),
         QStringLiteral("nowy użytkownik (hasło jako skrót z solą)"),
         {kPassword,
          kPasswordStdin,
          {QStringLiteral("admin"), {}, QStringLiteral("administrator systemu")},
          kRights,
          kRightsString},
         addUser},
        {{QStringLiteral("user"), QStringLiteral("edit")},
         QStringLiteral("IDENTYFIKATOR [--name NAZWA] [--admin | --no-admin] [--rights LISTA | "
                        "--rights-string CIĄG]"),
         QStringLiteral("zmiana danych użytkownika (czego nie podano, pozostaje)"),
         {{QStringLiteral("name"), QStringLiteral("NAZWA"), QStringLiteral("nazwa użytkownika")},
          {QStringLiteral("admin"), {}, QStringLiteral("administrator systemu")},
          {QStringLiteral("no-admin"), {}, QStringLiteral("nie administrator systemu")},
          kRights,
          kRightsString},
         editUser},
        {{QStringLiteral("user"), QStringLiteral("list")},
         {},
         QStringLiteral("użytkownicy z uprawnieniami"),
         {},
         [context](const Invocation& inv) {
             // user list takes no arguments.
             inv.expectAtMost(0);
             // Lists through Maintenance, as the /U switch does, and this handler makes no
             // administrator check.
             inv.print(Maintenance(InstallationOf(inv), context.now).listUsers());
             return ExitOk;
         }},
        {{QStringLiteral("user"), QStringLiteral("set-password")},
         QStringLiteral("IDENTYFIKATOR [--password HASŁO | --password-stdin]"),
         QStringLiteral("nowe hasło (bez hasła: usunięcie hasła)"),
         {kPassword, kPasswordStdin},
         setPassword},
        {{QStringLiteral("user"), QStringLiteral("check-password")},
         QStringLiteral("IDENTYFIKATOR"),
         QStringLiteral("sprawdzenie hasła podanego w pierwszym wierszu wejścia"),
         {},
         checkPassword},
        {{QStringLiteral("group"), QStringLiteral("add")},
         QStringLiteral("NUMER [--rights LISTA | --rights-string CIĄG]"),
         QStringLiteral("nowa grupa użytkowników"),
         {kRights, kRightsString},
         addGroup},
        {{QStringLiteral("group"), QStringLiteral("join")},
         QStringLiteral("IDENTYFIKATOR NUMER"),
         QStringLiteral("przyłączenie użytkownika do grupy"),
         {},
         joinGroup},
        {{QStringLiteral("group"), QStringLiteral("leave")},
         QStringLiteral("IDENTYFIKATOR NUMER"),
         QStringLiteral("odłączenie użytkownika od grupy"),
         {},
         leaveGroup},
        {{QStringLiteral("group"), QStringLiteral("set-rights")},
         QStringLiteral("NUMER (--rights LISTA | --rights-string CIĄG)"),
         QStringLiteral("uprawnienia modułów grupy (zastępują poprzednie)"),
         {kRights, kRightsString},
         setGroupRights},
        {{QStringLiteral("grant")},
         QStringLiteral("(--user IDENTYFIKATOR | --group NUMER) --firm NUMER (--rights LISTA | "
                        "--rights-string CIĄG) [--module KOD]"),
         QStringLiteral("uprawnienia użytkownika lub grupy do firmy (zastępują poprzednie)"),
         {{QStringLiteral("user"), QStringLiteral("IDENTYFIKATOR"), QStringLiteral("użytkownik")},
          {QStringLiteral("group"), QStringLiteral("NUMER"), QStringLiteral("grupa")},
          {QStringLiteral("firm"), QStringLiteral("NUMER"), QStringLiteral("firma")},
          kRights,
          kRightsString,
          {QStringLiteral("module"), QStringLiteral("KOD"),
           QStringLiteral("moduł systemu (domyślnie ST)")}},
         grant},
    };
}

} // namespace vorn::admin
