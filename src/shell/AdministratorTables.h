#pragma once

#include "common/Row.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

class Database;

// One row of D00011AD: a user working in a module now, and from where.
struct LoginRecord
{
    QString module; // MODUL: the module's code
    QString user;   // USERNAME: the login identifier
    QDateTime loginTime;
    QString computer;
    QString ip;
    QString netFileDir;
    bool holdsModule = false; // LOCKMODUL: nobody else may start the module
    int firm = 0;             // FIRM: the firm's number, 0 before one is chosen
    // PROCESSID: the program's process on its computer; 0 when not known (a row written
    // before the column existed, or by a program that does not say).
    qint64 process = 0;
};

enum class FirmOrder
{
    ByName,  // NazwaPelna, as the firm chooser lists them
    ByNumber // Numer
};

// The Administrator module's tables as this suite reads and keeps them: users (D00013AD),
// groups (D00005AD) and their members (D00006AD), firm rights of users (D00008AD) and of
// groups (D00003AD), firms (D00002AD), who works now (D00011AD), each user's last firm and
// year (D00012AD) and the archiving dates (D00001AD). Every statement on those tables is
// here: the login and the administrator tool work with rows and values. A change of several
// statements is one write, part of the caller's write transaction when one is open (so that
// a firm, its user and his rights are registered together). Failures throw DataError with
// the database's text.
class AdministratorTables
{
public:
    explicit AdministratorTables(Database& db) : m_db(db) {}

    Database& database() { return m_db; }

    // Users.
    QList<Row> users(); // by identifier
    std::optional<Row> userById(qint64 id);
    // Trimmed and compared without regard to case.
    std::optional<Row> userByIdentifier(const QString& identifier);
    // Adds a user under the next free ID and returns it; `storedPassword` as kept (a digest
    // or empty). Nothing when the identifier is taken: the check and the insert are one
    // write, so of several workstations adding one identifier at once exactly one does.
    std::optional<qint64> addUser(const QString& identifier, const QString& name,
                                  const QString& storedPassword, bool administrator,
                                  const QString& moduleRights);
    void setStoredPassword(qint64 userId, const QString& storedPassword);
    // The name, the administrator flag and the module rights of a user.
    void setUser(qint64 userId, const QString& name, bool administrator,
                 const QString& moduleRights);

    // Groups and members.
    bool groupExists(int group);
    // False when the group exists already (checked within the same write).
    bool addGroup(int group, const QString& moduleRights);
    // The groups by number (ID, OPCJEAD).
    QList<Row> groups();
    void setGroupModuleRights(int group, const QString& moduleRights);
    // Adds the membership unless the user is in the group already.
    void addMember(qint64 userId, int group);
    void removeMember(qint64 userId, int group);
    // The numbers of the groups the user belongs to, in order.
    QList<int> groupsOfUser(qint64 userId);
    // The module rights of every group the user belongs to.
    QStringList groupModuleRights(qint64 userId);

    // Firm rights in one module.
    QStringList userFirmRights(int module, qint64 firmId, qint64 userId);
    QStringList groupFirmRightsOfUser(int module, qint64 firmId, qint64 userId);
    // Replaces (in one transaction) the rights of a user or a group to a firm.
    void setUserFirmRights(int module, qint64 firmId, qint64 userId, const QString& rights);
    void setGroupFirmRights(int group, int module, qint64 firmId, const QString& rights);
    // The rights of one group to a firm; empty when it has none.
    QString groupFirmRights(int group, int module, qint64 firmId);
    // Numbers of the firms the user holds rights to himself.
    QList<int> firmNumbersGrantedTo(int module, qint64 userId);

    // Firms.
    std::optional<Row> firmById(qint64 id);
    std::optional<Row> firmByNumber(int number);
    // Firms whose MODULY marks the module as used.
    QList<Row> firmsOfModule(int module, FirmOrder order);
    // Firms the user holds rights to in the module, himself or through a group.
    QList<Row> permittedFirms(int module, qint64 userId);
    // Adds a firm under the next free ID and returns it; nothing when the number is taken
    // (checked within the same write).
    std::optional<qint64> addFirm(int number, const QString& fullName, const QString& shortName,
                                  const QString& modules);
    void setFirmNames(qint64 firmId, const QString& fullName, const QString& shortName);

    // Who works now. A row's LOGINTIME is the last time its program said it still works (at
    // login, then at every refresh); rows older than `freshSince` belong to programs that
    // ended without logging out and count for nothing.
    // The users whose fresh rows hold the module (LOCKMODUL = 1).
    QStringList moduleHolders(const QString& module, const QDateTime& freshSince);
    QList<LoginRecord> logins(const QString& module); // by login time
    void addLogin(const LoginRecord& login);
    void removeLogin(const QString& module, const QString& user);
    // Removes the user's row only when it is the one this workstation registered.
    void removeOwnLogin(const LoginRecord& own);
    // Marks the workstation's row as still working (LOGINTIME := at); false when the row is
    // no longer there.
    bool refreshLogin(const LoginRecord& own, const QDateTime& at);
    // Removes the rows of the module not refreshed since `freshSince`, except `keep`'s.
    void removeStaleLogins(const QString& module, const QDateTime& freshSince,
                           const QString& keep = {});
    void setLoginFirm(const QString& module, const QString& user, int firmNumber);
    int othersOnFirm(const QString& module, int firmNumber, const QString& user,
                     const QDateTime& freshSince);
    // Whether the user's row in the module was refreshed since `freshSince`.
    bool isAtWork(const QString& module, const QString& user, const QDateTime& freshSince);

    // Last choices.
    std::optional<qint64> lastFirm(int module, qint64 userId);
    // Stores the last firm, adding the row (with no last year) when there is none.
    void storeLastFirm(int module, qint64 userId, qint64 firmId);
    void storeLastChoices(int module, qint64 userId, qint64 firmId, int year);
    void forgetLastChoices(int module, qint64 userId);
    std::optional<int> lastYear(int module, qint64 userId);
    // A missing row is not added.
    void saveLastYear(int module, qint64 userId, int year);

    // Archiving dates.
    std::optional<QDateTime> archiveDate(int module, int firmNumber);
    // The date from which the module counts as in use, kept as its row for firm number 0.
    std::optional<QDateTime> moduleStart(int module);
    void setArchiveDate(int module, int firmNumber, const QDateTime& when);
    // Records the start unless one is recorded already.
    void recordModuleStart(int module, const QDateTime& when);

private:
    qint64 nextId(const QString& table);
    // Runs an insert; false when a key or unique index refused it.
    bool insertUnlessTaken(const QString& statement, const QVariantMap& values);

    Database& m_db;
};

// MODULY of a firm that uses only the module given: "1" at the module's number.
QString ModulesOfFirm(int module);

} // namespace vorn
