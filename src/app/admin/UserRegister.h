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
    std::optional<Row> findUser(const QString& identifier);
    QList<Row> users();

    // Whether the password is the user's. A password stored as plain text by another tool
    // is accepted once and replaced by its digest.
    bool checkPassword(const QString& identifier, const QString& password);
    // Replaces the password (empty: none).
    void setPassword(const QString& identifier, const QString& password);
    // Identifiers of the users without a password.
    QStringList withoutPassword();

    void addGroup(int group, const QString& moduleRights);
    void addMember(const QString& identifier, int group);

    // Sets (replacing) the rights of a user or a group in one firm of one module.
    void grantUser(const QString& identifier, int module, qint64 firmId, const QString& rights);
    void grantGroup(int group, int module, qint64 firmId, const QString& rights);

private:
    Row requireUser(const QString& identifier);
    void requireGroup(int group);

    AdministratorTables m_tables;
};

// The login identifier as stored: trimmed and upper-cased; refused when empty, longer than
// eight characters or containing blanks.
QString NormalizedIdentifier(const QString& identifier);

} // namespace vorn::admin
