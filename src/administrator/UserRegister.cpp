/*
 * Validates and applies changes to the Administrator's users, groups, memberships and per-firm
 * rights through AdministratorTables. Text typed by the user is trimmed and checked before any
 * write. Identifiers are uppercased and passwords hashed, while an empty password is kept empty.
 * Lookups by identifier go through requireUser, which turns a missing user into a VornError. The
 * rules that need the whole user list, about the first user and the last administrator, are
 * checked against m_tables before the change is made.
 */
#include "administrator/UserRegister.h"

#include "administrator/RightsString.h"
#include "common/Errors.h"
#include "common/TextChecks.h"
#include "shell/PasswordHash.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

namespace vorn::admin {

QString NormalizedIdentifier(const QString& identifier)
{
    // " jan " becomes "JAN". The checks below run on this normalized form, so the 8-character
    // limit counts after trimming.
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
    if (!IsPlainLine(id))
        throw ValidationError(
            QStringLiteral("Identyfikator użytkownika nie może zawierać znaków sterujących."));
    return id;
}

namespace {

// The login compares trimmed passwords, so that is what is kept.
QString acceptedPassword(const QString& password)
{
    // An empty or all-space password passes and becomes empty, and storedPassword keeps it
    // unhashed.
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
    return password.isEmpty() ? QString() : HashPassword(password);
}

} // namespace

QString UserRegister::checkedName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw ValidationError(QStringLiteral("Należy podać nazwę użytkownika."));
    if (trimmed.size() > 40)
        throw ValidationError(QStringLiteral("Nazwa użytkownika może mieć najwyżej 40 znaków."));
    if (!IsPlainLine(trimmed))
        throw ValidationError(QStringLiteral("Nazwa użytkownika nie może zawierać znaków "
                                             "sterujących (podziałów wiersza, tabulacji, znaków "
                                             "zmiany kierunku pisma)."));
    return trimmed;
}

qint64 UserRegister::addUser(const NewUser& user)
{
    const QString id = NormalizedIdentifier(user.identifier);
    const QString name = checkedName(user.name);
    const QString password = acceptedPassword(user.password);
    // Without an administrator nobody could ever change users, rights or firms again.
    if (!user.administrator && m_tables.users().isEmpty())
        throw VornError(QStringLiteral("Pierwszy użytkownik instalacji musi być administratorem "
                                       "systemu (--admin)."));
    // Taken or not is decided within the write that adds the user.
    const auto added =
        m_tables.addUser(id, name, storedPassword(password), user.administrator, user.moduleRights);
    if (!added)
        throw VornError(
            QStringLiteral("Użytkownik o identyfikatorze \"%1\" już istnieje.").arg(id));
    return *added;
}

void UserRegister::editUser(const NewUser& user)
{
    // The user is looked up before the write begins. Its ID then keys both the count of
    // administrators and the update.
    const Row stored = requireUser(user.identifier);
    const QString name = checkedName(user.name);
    const qint64 id = stored.integer(QStringLiteral("ID"));
    // Decided within the write that makes the change, as two administrators may edit at once.
    WriteScope tx(m_tables.database());
    m_tables.database().lockTable(tables::AdUsers);
    // Only a demotion is checked. Every other user whose CZYADMIN is "T" is counted under the
    // table lock, and the change is refused when none is left.
    if (!user.administrator) {
        int others = 0;
        for (const Row& u : m_tables.users())
            if (u.integer(QStringLiteral("ID")) != id && IsAdministrator(u))
                ++others;
        if (others == 0)
            throw VornError(QStringLiteral("Użytkownik \"%1\" jest jedynym administratorem "
                                           "systemu i musi nim pozostać.")
                                .arg(stored.str(QStringLiteral("IDENTYFIKATOR")).trimmed()));
    }
    m_tables.setUser(id, name, user.administrator, user.moduleRights);
    tx.commit();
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
    // The typed password is trimmed, as it was when stored. On a match against a hash that
    // VerifyPassword flags for rehashing, the password is hashed and stored again, but never when
    // the entry is empty.
    const PasswordCheck check = VerifyPassword(user.str(QStringLiteral("HASLO")), typed);
    if (check.matches && check.needsRehash && !typed.isEmpty())
        m_tables.setStoredPassword(user.integer(QStringLiteral("ID")), HashPassword(typed));
    return check.matches;
}

void UserRegister::setPassword(const QString& identifier, const QString& password)
{
    const Row user = requireUser(identifier);
    // An empty password is stored as empty, which leaves the user without one.
    m_tables.setStoredPassword(user.integer(QStringLiteral("ID")),
                               storedPassword(acceptedPassword(password)));
}

void UserRegister::CheckTypedPassword(const QString& typed, const QString& repeated)
{
    // The two entries are compared before trimming, so "abc " and "abc" differ here even though
    // both would be stored as "abc". acceptedPassword is called only as a check; its result is not
    // used.
    if (typed != repeated)
        throw ValidationError(QStringLiteral("Hasło i jego powtórzenie nie są zgodne."));
    acceptedPassword(typed);
}

QStringList UserRegister::withoutPassword()
{
    QStringList out;
    // HASLO is read trimmed, so a value made only of spaces counts as no password.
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
    if (!m_tables.addGroup(group, moduleRights))
        throw VornError(QStringLiteral("Grupa nr %1 już istnieje.").arg(group));
}

void UserRegister::setGroupRights(int group, const QString& moduleRights)
{
    requireGroup(group);
    m_tables.setGroupModuleRights(group, moduleRights);
}

QList<Row> UserRegister::groups()
{
    return m_tables.groups();
}

void UserRegister::addMember(const QString& identifier, int group)
{
    const Row user = requireUser(identifier);
    requireGroup(group);
    m_tables.addMember(user.integer(QStringLiteral("ID")), group);
}

void UserRegister::removeMember(const QString& identifier, int group)
{
    const Row user = requireUser(identifier);
    m_tables.removeMember(user.integer(QStringLiteral("ID")), group);
}

QList<int> UserRegister::groupsOf(const QString& identifier)
{
    return m_tables.groupsOfUser(requireUser(identifier).integer(QStringLiteral("ID")));
}

void UserRegister::grantUser(const QString& identifier, int module, qint64 firmId,
                             const QString& rights)
{
    const Row user = requireUser(identifier);
    // The firm is named by its ID and the module by its number; the rights string is stored as
    // passed, with no checks here.
    m_tables.setUserFirmRights(module, firmId, user.integer(QStringLiteral("ID")), rights);
}

void UserRegister::grantGroup(int group, int module, qint64 firmId, const QString& rights)
{
    requireGroup(group);
    m_tables.setGroupFirmRights(group, module, firmId, rights);
}

QString UserRegister::userRights(const QString& identifier, int module, qint64 firmId)
{
    const Row user = requireUser(identifier);
    const QStringList held =
        m_tables.userFirmRights(module, firmId, user.integer(QStringLiteral("ID")));
    // Only the first stored row counts, and having no row means no rights. A stored string is
    // normalized by FromStored, so the answer always has kLength characters.
    return held.isEmpty() ? RightsString::None() : RightsString::FromStored(held.first());
}

QString UserRegister::groupRights(int group, int module, qint64 firmId)
{
    requireGroup(group);
    const QString held = m_tables.groupFirmRights(group, module, firmId);
    // An empty stored string also reads as None, since FromStored starts from all zeros.
    return RightsString::FromStored(held);
}

bool IsAdministrator(const Row& user)
{
    // Only an exact "T" after trimming makes an administrator; "t" or "TAK" do not.
    return user.str(QStringLiteral("CZYADMIN")).trimmed() == QLatin1String("T");
}

} // namespace vorn::admin
