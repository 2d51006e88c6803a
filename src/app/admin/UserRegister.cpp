/*
 * Implements UserRegister on top of AdministratorTables, together with identifier normalization.
 * Identifiers are trimmed and upper-cased, and passwords are trimmed, limited, then hashed unless
 * empty. Taken identifiers and group numbers are detected by the table writes themselves, whose
 * empty or false result becomes a VornError. Lookups by identifier pass through requireUser, so
 * missing users are reported with one message.
 */
#include "UserRegister.h"

#include "common/Errors.h"
#include "common/TextChecks.h"
#include "shell/PasswordHash.h"

namespace vorn::admin {

QString NormalizedIdentifier(const QString& identifier)
{
    // For example " jan " becomes "JAN"; the checks run in order: empty, longer than 8 characters,
    // blanks, control characters.
    const QString id = identifier.trimmed().toUpper();
    if (id.isEmpty())
        throw ValidationError(QStringLiteral("Należy podać identyfikator użytkownika."));
    if (id.size() > 8)
        throw ValidationError(
            QStringLiteral("Identyfikator użytkownika może mieć najwyżej 8 znaków."));
    // After trimming, only inner blanks remain, as in "JAN K", which is refused.
    for (const QChar c : id)
        if (c.isSpace())
            throw ValidationError(
                QStringLiteral("Identyfikator użytkownika nie może zawierać odstępów."));
    if (!IsPlainLine(id))
        throw ValidationError(
            QStringLiteral("Identyfikator użytkownika nie może zawierać znaków sterujących."));
    return id;
}

namespace {

// The login compares trimmed passwords, so that is what is kept.
QString acceptedPassword(const QString& password)
{
    // The limit counts trimmed characters: " abcdefgh " is 8 long and accepted.
    const QString trimmed = password.trimmed();
    if (trimmed.size() > UserRegister::kMaxPassword)
        throw ValidationError(
            QStringLiteral("Hasło może mieć najwyżej %1 znaków.").arg(UserRegister::kMaxPassword));
    if (!IsPlainLine(trimmed))
        throw ValidationError(QStringLiteral("Hasło nie może zawierać znaków sterujących."));
    return trimmed;
}

// No password stays empty: the login lets a lone user without one in directly.
QString storedPassword(const QString& password)
{
    // Only an empty password stays unhashed; callers pass text already trimmed by
    // acceptedPassword.
    return password.isEmpty() ? QString() : HashPassword(password);
}

} // namespace

qint64 UserRegister::addUser(const NewUser& user)
{
    const QString id = NormalizedIdentifier(user.identifier);
    const QString name = user.name.trimmed();
    if (name.isEmpty())
        throw ValidationError(QStringLiteral("Należy podać nazwę użytkownika."));
    if (name.size() > 40)
        throw ValidationError(QStringLiteral("Nazwa użytkownika może mieć najwyżej 40 znaków."));
    if (!IsPlainLine(name))
        throw ValidationError(QStringLiteral("Nazwa użytkownika nie może zawierać znaków "
                                             "sterujących (podziałów wiersza, tabulacji, znaków "
                                             "zmiany kierunku pisma)."));
    const QString password = acceptedPassword(user.password);
    // Without an administrator nobody could ever change users, rights or firms again.
    if (!user.administrator && m_tables.users().isEmpty())
        throw VornError(QStringLiteral("Pierwszy użytkownik instalacji musi być administratorem "
                                       "systemu (--admin)."));
    // Taken or not is decided within the write that adds the user.
    const auto added =
        m_tables.addUser(id, name, storedPassword(password), user.administrator, user.moduleRights);
    // An empty result means the identifier is already taken.
    if (!added)
        throw VornError(
            QStringLiteral("Użytkownik o identyfikatorze \"%1\" już istnieje.").arg(id));
    return *added;
}

std::optional<Row> UserRegister::findUser(const QString& identifier)
{
    return m_tables.userByIdentifier(identifier);
}

QList<Row> UserRegister::users()
{
    return m_tables.users();
}

Row UserRegister::requireUser(const QString& identifier)
{
    const auto user = findUser(identifier);
    if (!user)
        throw VornError(QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".")
                            .arg(identifier.trimmed().toUpper()));
    return *user;
}

bool UserRegister::checkPassword(const QString& identifier, const QString& password)
{
    const Row user = requireUser(identifier);
    const QString typed = password.trimmed();
    // The typed text is trimmed like stored passwords, so " abc " matches a user whose password is
    // "abc".
    const PasswordCheck check = VerifyPassword(user.str(QStringLiteral("HASLO")), typed);
    // Re-hashing happens only after a successful match that asks for it, and never for an empty
    // password, so a user with no password keeps an empty stored value.
    if (check.matches && check.needsRehash && !typed.isEmpty())
        m_tables.setStoredPassword(user.integer(QStringLiteral("ID")), HashPassword(typed));
    return check.matches;
}

void UserRegister::setPassword(const QString& identifier, const QString& password)
{
    const Row user = requireUser(identifier);
    // The new password gets the same trimming, limit and hashing as in addUser.
    m_tables.setStoredPassword(user.integer(QStringLiteral("ID")),
                               storedPassword(acceptedPassword(password)));
}

QStringList UserRegister::withoutPassword()
{
    QStringList out;
    // A user counts as having no password when the stored HASLO value is blank after trimming.
    for (const Row& user : users())
        if (user.str(QStringLiteral("HASLO")).trimmed().isEmpty())
            out << user.str(QStringLiteral("IDENTYFIKATOR")).trimmed();
    return out;
}

void UserRegister::requireGroup(int group)
{
    if (!m_tables.groupExists(group))
        throw VornError(QStringLiteral("Nie znaleziono grupy nr %1.").arg(group));
}

void UserRegister::addGroup(int group, const QString& moduleRights)
{
    // false from the table means the group number is taken.
    if (!m_tables.addGroup(group, moduleRights))
        throw VornError(QStringLiteral("Grupa nr %1 już istnieje.").arg(group));
}

void UserRegister::addMember(const QString& identifier, int group)
{
    // The user is checked before the group, so when both are missing the error names the user.
    const Row user = requireUser(identifier);
    requireGroup(group);
    m_tables.addMember(user.integer(QStringLiteral("ID")), group);
}

void UserRegister::grantUser(const QString& identifier, int module, qint64 firmId,
                             const QString& rights)
{
    const Row user = requireUser(identifier);
    m_tables.setUserFirmRights(module, firmId, user.integer(QStringLiteral("ID")), rights);
}

void UserRegister::grantGroup(int group, int module, qint64 firmId, const QString& rights)
{
    requireGroup(group);
    m_tables.setGroupFirmRights(group, module, firmId, rights);
}

} // namespace vorn::admin
