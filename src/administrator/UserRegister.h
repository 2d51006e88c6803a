#pragma once

#include "common/Row.h"
#include "shell/AdministratorTables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn::admin {

struct NewUser
{
    QString identifier;
    QString name;
    QString password; // empty: the user has no password
    bool administrator = false;
    QString moduleRights; // 255 characters
};

// The rules of who may work: users with their passwords, groups with their members, and the
// firm rights of both, kept in the Administrator tables. Input that cannot be stored is
// refused with ValidationError naming the field; names that exist already or not at all
// with VornError.
class UserRegister
{
public:
    // The longest password the login dialog takes.
    static constexpr int kMaxPassword = 8;

    explicit UserRegister(Database& admin) : m_tables(admin) {}

    // Adds a user; the password is stored as a salted digest. Returns the user's ID.
    qint64 addUser(const NewUser& user);
    // Changes the name, the administrator flag and the module rights of a user (`user`'s
    // password is not used). The installation's last administrator stays one.
    void editUser(const NewUser& user);
    std::optional<Row> findUser(const QString& identifier);
    QList<Row> users();

    // Whether the password is the user's. A password stored as plain text by another tool
    // is accepted once and replaced by its digest.
    bool checkPassword(const QString& identifier, const QString& password);
    // Replaces the password (empty: none).
    void setPassword(const QString& identifier, const QString& password);
    // A new password typed twice, as the password dialog takes it: ValidationError when the
    // two differ or the password cannot be kept.
    static void CheckTypedPassword(const QString& typed, const QString& repeated);
    // Identifiers of the users without a password.
    QStringList withoutPassword();

    void addGroup(int group, const QString& moduleRights);
    void setGroupRights(int group, const QString& moduleRights);
    // The groups by number (ID, OPCJEAD).
    QList<Row> groups();
    void addMember(const QString& identifier, int group);
    void removeMember(const QString& identifier, int group);
    // The numbers of the user's groups.
    QList<int> groupsOf(const QString& identifier);

    // Sets (replacing) the rights of a user or a group in one firm of one module.
    void grantUser(const QString& identifier, int module, qint64 firmId, const QString& rights);
    void grantGroup(int group, int module, qint64 firmId, const QString& rights);
    // The rights a user or a group holds in a firm of a module, of their own (not through
    // groups); RightsString::None() when none.
    QString userRights(const QString& identifier, int module, qint64 firmId);
    QString groupRights(int group, int module, qint64 firmId);

private:
    static QString checkedName(const QString& name);
    Row requireUser(const QString& identifier);
    void requireGroup(int group);

    AdministratorTables m_tables;
};

// Whether a row of the users' table is an administrator of the installation.
bool IsAdministrator(const Row& user);

// The login identifier as stored: trimmed and upper-cased; refused when empty, longer than
// eight characters or containing blanks.
QString NormalizedIdentifier(const QString& identifier);

} // namespace vorn::admin
