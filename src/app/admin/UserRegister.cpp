#include "UserRegister.h"

#include "common/Errors.h"
#include "shell/PasswordHash.h"

namespace vorn::admin {

QString NormalizedIdentifier(const QString& identifier)
{
    const QString id = identifier.trimmed().toUpper();
    if (id.isEmpty())
        throw ValidationError(QStringLiteral("Należy podać identyfikator użytkownika."));
    if (id.size() > 8)
        throw ValidationError(
            QStringLiteral("Identyfikator użytkownika może mieć najwyżej 8 znaków."));
    for (const QChar c : id)
        if (c.isSpace())
            throw ValidationError(
                QStringLiteral("Identyfikator użytkownika nie może zawierać odstępów."));
    return id;
}

namespace {

// The login compares trimmed passwords, so that is what is kept.
QString acceptedPassword(const QString& password)
{
    const QString trimmed = password.trimmed();
    if (trimmed.size() > UserRegister::kMaxPassword)
        throw ValidationError(
            QStringLiteral("Hasło może mieć najwyżej %1 znaków.").arg(UserRegister::kMaxPassword));
    return trimmed;
}

// No password stays empty: the login lets a lone user without one in directly.
QString storedPassword(const QString& password)
{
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
    const QString password = acceptedPassword(user.password);
    if (findUser(id))
        throw VornError(
            QStringLiteral("Użytkownik o identyfikatorze \"%1\" już istnieje.").arg(id));
    return m_tables.addUser(id, name, storedPassword(password), user.administrator,
                            user.moduleRights);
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
    const PasswordCheck check = VerifyPassword(user.str(QStringLiteral("HASLO")), typed);
    if (check.matches && check.needsRehash && !typed.isEmpty())
        m_tables.setStoredPassword(user.integer(QStringLiteral("ID")), HashPassword(typed));
    return check.matches;
}

void UserRegister::setPassword(const QString& identifier, const QString& password)
{
    const Row user = requireUser(identifier);
    m_tables.setStoredPassword(user.integer(QStringLiteral("ID")),
                               storedPassword(acceptedPassword(password)));
}

QStringList UserRegister::withoutPassword()
{
    QStringList out;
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
    if (m_tables.groupExists(group))
        throw VornError(QStringLiteral("Grupa nr %1 już istnieje.").arg(group));
    m_tables.addGroup(group, moduleRights);
}

void UserRegister::addMember(const QString& identifier, int group)
{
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
