/*
 * Holds every SQL statement on the Administrator module's tables: users, groups and their members,
 * firm rights, firms, logins, last choices and archiving dates. Each statement is written with
 * {placeholders} that sql() swaps for names from tables::, while all values go in as named
 * parameters to the Database. Changes of several statements open a WriteScope and reach commit()
 * only on their success path. Adding a user or firm locks the table, checks for a clash, takes the
 * next free ID and inserts through insertUnlessTaken, which turns a duplicate-key refusal into an
 * empty result. Login rows count as current only when their LOGINTIME is at or after the caller's
 * freshSince.
 */
#include "shell/AdministratorTables.h"

#include "store/Database.h"
#include "store/HighestId.h"
#include "store/Schema.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

namespace vorn {

namespace {

// The length of every MODULY mask; module numbers 1 to 20 map to positions 0 to 19.
constexpr int kModulesLength = 20;

// Statements name their tables through tables::; only names from the code go in, values are
// always bound.
QString sql(const char* text)
{
    // Every occurrence of each listed placeholder is replaced; a brace name not listed here stays
    // in the SQL as literal text.
    return QString::fromLatin1(text)
        .replace(QLatin1String("{archive}"), tables::AdArchiveDates)
        .replace(QLatin1String("{firms}"), tables::AdFirms)
        .replace(QLatin1String("{groupRights}"), tables::AdGroupFirmRights)
        .replace(QLatin1String("{groups}"), tables::AdGroups)
        .replace(QLatin1String("{members}"), tables::AdGroupMembers)
        .replace(QLatin1String("{userRights}"), tables::AdUserFirmRights)
        .replace(QLatin1String("{logins}"), tables::AdLogins)
        .replace(QLatin1String("{last}"), tables::AdLastChoices)
        .replace(QLatin1String("{users}"), tables::AdUsers);
}

// One entry per row, in the rows' order; no rows give an empty list.
QStringList column(const QList<Row>& rows, const QString& name)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.str(name);
    return out;
}

LoginRecord loginOf(const Row& r)
{
    LoginRecord l;
    l.module = r.str(QStringLiteral("MODUL"));
    l.user = r.str(QStringLiteral("USERNAME"));
    l.loginTime = r.value(QStringLiteral("LOGINTIME")).toDateTime();
    l.computer = r.str(QStringLiteral("COMPUTERNAME"));
    l.ip = r.str(QStringLiteral("IP"));
    l.netFileDir = r.str(QStringLiteral("NETFILEDIR"));
    // Only the value 1 counts as holding the module; any other value reads as false.
    l.holdsModule = r.integer(QStringLiteral("LOCKMODUL")) == 1;
    l.firm = int(r.integer(QStringLiteral("FIRM")));
    // A null PROCESSID converts to 0, the header's "not known".
    l.process = r.value(kLoginProcessColumn).toLongLong();
    return l;
}

std::optional<QDateTime> dateOf(const std::optional<Row>& row)
{
    // A missing row and a null ARCHDATE both give nullopt, so callers cannot tell the two apart.
    if (!row || row->isNull(QStringLiteral("ARCHDATE")))
        return std::nullopt;
    return row->value(QStringLiteral("ARCHDATE")).toDateTime();
}

} // namespace

QString ModulesOfFirm(int module)
{
    // Example: module 3 gives "00100000000000000000". A module outside 1 to 20 gives twenty zeros,
    // which marks no module.
    QString mask(kModulesLength, QLatin1Char('0'));
    if (module >= 1 && module <= kModulesLength)
        mask[module - 1] = QLatin1Char('1');
    return mask;
}

bool AdministratorTables::insertUnlessTaken(const QString& statement, const QVariantMap& values)
{
    try {
        // Only a failure the dialect classes as a duplicate key becomes false; every other
        // SqlFailure is rethrown unchanged.
        m_db.exec(statement, values);
        return true;
    } catch (const SqlFailure& e) {
        // A unique index is the last word where another tool wrote without the check.
        if (m_db.dialect().isDuplicateKey(e.sqlError()))
            return false;
        throw;
    }
}

qint64 AdministratorTables::nextId(const QString& table)
{
    // Inside the caller's write transaction, holding the table until the row is in.
    return NextFreeId(m_db, table);
}

// Users.

QList<Row> AdministratorTables::users()
{
    return m_db.rows(sql("SELECT * FROM {users} ORDER BY IDENTYFIKATOR"), {},
                     FindTable(tables::AdUsers));
}

std::optional<Row> AdministratorTables::userById(qint64 id)
{
    return m_db.firstRow(sql("SELECT * FROM {users} WHERE ID = :id"), {{QStringLiteral("id"), id}},
                         FindTable(tables::AdUsers));
}

std::optional<Row> AdministratorTables::userByIdentifier(const QString& identifier)
{
    // Both sides are trimmed and upper-cased, so " abc " finds a stored "ABC ".
    return m_db.firstRow(sql("SELECT * FROM {users} WHERE UPPER(TRIM(IDENTYFIKATOR)) = :ident"),
                         {{QStringLiteral("ident"), identifier.trimmed().toUpper()}},
                         FindTable(tables::AdUsers));
}

std::optional<qint64> AdministratorTables::addUser(const QString& identifier, const QString& name,
                                                   const QString& storedPassword,
                                                   bool administrator, const QString& moduleRights)
{
    // The lock is taken before the lookup, so the check and the insert see the same table and a
    // second workstation waits.
    WriteScope tx(m_db);
    m_db.lockTable(tables::AdUsers);
    // A taken identifier returns before commit(), leaving nothing written.
    if (userByIdentifier(identifier))
        return std::nullopt;
    // The ID is taken while the lock is held, so two adds cannot draw the same one.
    const qint64 id = nextId(tables::AdUsers);
    const bool inserted = insertUnlessTaken(
        sql("INSERT INTO {users} (ID, IDENTYFIKATOR, NAZWA, HASLO, CZYADMIN, OPCJEAD) "
            "VALUES (:id, :ident, :name, :password, :admin, :rights)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("ident"), identifier},
         {QStringLiteral("name"), name},
         {QStringLiteral("password"), storedPassword},
         {QStringLiteral("admin"), administrator ? QStringLiteral("T") : QStringLiteral("N")},
         {QStringLiteral("rights"), moduleRights}});
    // A duplicate-key refusal also returns before commit().
    if (!inserted)
        return std::nullopt;
    tx.commit();
    return id;
}

void AdministratorTables::setStoredPassword(qint64 userId, const QString& storedPassword)
{
    // A single statement with no scope of its own; an unknown ID updates nothing and raises no
    // error.
    m_db.exec(sql("UPDATE {users} SET HASLO = :password WHERE ID = :id"),
              {{QStringLiteral("password"), storedPassword}, {QStringLiteral("id"), userId}});
}

void AdministratorTables::setUser(qint64 userId, const QString& name, bool administrator,
                                  const QString& moduleRights)
{
    m_db.exec(sql("UPDATE {users} SET NAZWA = :name, CZYADMIN = :admin, OPCJEAD = :rights "
                  "WHERE ID = :id"),
              {{QStringLiteral("name"), name},
               {QStringLiteral("admin"), administrator ? QStringLiteral("T") : QStringLiteral("N")},
               {QStringLiteral("rights"), moduleRights},
               {QStringLiteral("id"), userId}});
}

// Groups and members.

QList<Row> AdministratorTables::groups()
{
    // The aliases give each row the keys ID and OPCJEAD that the header names.
    return m_db.rows(sql("SELECT id AS ID, opcjead AS OPCJEAD FROM {groups} ORDER BY id"));
}

void AdministratorTables::setGroupModuleRights(int group, const QString& moduleRights)
{
    m_db.exec(sql("UPDATE {groups} SET opcjead = :rights WHERE id = :g"),
              {{QStringLiteral("rights"), moduleRights}, {QStringLiteral("g"), group}});
}

void AdministratorTables::removeMember(qint64 userId, int group)
{
    // Removing a membership that does not exist changes nothing.
    m_db.exec(sql("DELETE FROM {members} WHERE uzytkid = :u AND grupaid = :g"),
              {{QStringLiteral("u"), userId}, {QStringLiteral("g"), group}});
}

QList<int> AdministratorTables::groupsOfUser(qint64 userId)
{
    QList<int> out;
    // Group numbers come back in ascending order.
    for (const Row& r : m_db.rows(sql("SELECT grupaid AS GRUPA FROM {members} WHERE uzytkid = :u "
                                      "ORDER BY grupaid"),
                                  {{QStringLiteral("u"), userId}}))
        out << int(r.integer(QStringLiteral("GRUPA")));
    return out;
}

bool AdministratorTables::groupExists(int group)
{
    return m_db.scalar(sql("SELECT COUNT(*) FROM {groups} WHERE id = :g"),
                       {{QStringLiteral("g"), group}})
               .toInt() > 0;
}

bool AdministratorTables::addGroup(int group, const QString& moduleRights)
{
    WriteScope tx(m_db);
    // Same pattern as addUser, keyed on the group number; an existing group or a duplicate refusal
    // returns false without commit().
    m_db.lockTable(tables::AdGroups);
    if (groupExists(group))
        return false;
    if (!insertUnlessTaken(
            sql("INSERT INTO {groups} (id, opcjead) VALUES (:g, :rights)"),
            {{QStringLiteral("g"), group}, {QStringLiteral("rights"), moduleRights}}))
        return false;
    tx.commit();
    return true;
}

void AdministratorTables::addMember(qint64 userId, int group)
{
    // The same key map is bound to both the count and the insert.
    const QVariantMap key{{QStringLiteral("u"), userId}, {QStringLiteral("g"), group}};
    WriteScope tx(m_db);
    // A membership already present is left as it is; commit() runs in both cases.
    if (m_db.scalar(sql("SELECT COUNT(*) FROM {members} WHERE uzytkid = :u AND grupaid = :g"), key)
            .toInt() == 0)
        m_db.exec(sql("INSERT INTO {members} (uzytkid, grupaid) VALUES (:u, :g)"), key);
    tx.commit();
}

QStringList AdministratorTables::groupModuleRights(qint64 userId)
{
    // One entry per group the user belongs to; a user in no group gives an empty list.
    return column(m_db.rows(sql("SELECT G.opcjead AS OPCJEAD FROM {groups} G, {members} R "
                                "WHERE G.id = R.grupaid AND R.uzytkid = :id"),
                            {{QStringLiteral("id"), userId}}),
                  QStringLiteral("OPCJEAD"));
}

// Firm rights.

QStringList AdministratorTables::userFirmRights(int module, qint64 firmId, qint64 userId)
{
    // One entry per matching row; no matching row gives an empty list.
    return column(m_db.rows(sql("SELECT uprawnienia AS UPRAWNIENIA FROM {userRights} WHERE "
                                "modulid = :modul AND firmaid = :firma AND uzytkownikid = :user"),
                            {{QStringLiteral("modul"), module},
                             {QStringLiteral("firma"), firmId},
                             {QStringLiteral("user"), userId}}),
                  QStringLiteral("UPRAWNIENIA"));
}

QStringList AdministratorTables::groupFirmRightsOfUser(int module, qint64 firmId, qint64 userId)
{
    // One entry per group of the user that holds rights to this firm in the module.
    return column(m_db.rows(sql("SELECT G.uprawnienia AS UPRAWNIENIA FROM {groupRights} G, "
                                "{members} R WHERE G.modulid = :modul AND G.firmaid = :firma "
                                "AND G.grupaid = R.grupaid AND R.uzytkid = :user"),
                            {{QStringLiteral("modul"), module},
                             {QStringLiteral("firma"), firmId},
                             {QStringLiteral("user"), userId}}),
                  QStringLiteral("UPRAWNIENIA"));
}

void AdministratorTables::setUserFirmRights(int module, qint64 firmId, qint64 userId,
                                            const QString& rights)
{
    QVariantMap row{{QStringLiteral("m"), module},
                    {QStringLiteral("f"), firmId},
                    {QStringLiteral("u"), userId}};
    WriteScope tx(m_db);
    // Delete then insert in one scope, so any number of earlier rows for the key, including none,
    // end as exactly one.
    m_db.exec(sql("DELETE FROM {userRights} WHERE modulid = :m AND firmaid = :f AND "
                  "uzytkownikid = :u"),
              row);
    // :r is bound only for the insert, since the delete statement has no :r.
    row.insert(QStringLiteral("r"), rights);
    m_db.exec(sql("INSERT INTO {userRights} (modulid, firmaid, uzytkownikid, uprawnienia) "
                  "VALUES (:m, :f, :u, :r)"),
              row);
    tx.commit();
}

void AdministratorTables::setGroupFirmRights(int group, int module, qint64 firmId,
                                             const QString& rights)
{
    QVariantMap row{
        {QStringLiteral("g"), group}, {QStringLiteral("m"), module}, {QStringLiteral("f"), firmId}};
    WriteScope tx(m_db);
    m_db.exec(sql("DELETE FROM {groupRights} WHERE grupaid = :g AND modulid = :m AND "
                  "firmaid = :f"),
              row);
    row.insert(QStringLiteral("r"), rights);
    m_db.exec(sql("INSERT INTO {groupRights} (grupaid, modulid, firmaid, uprawnienia) "
                  "VALUES (:g, :m, :f, :r)"),
              row);
    tx.commit();
}

QString AdministratorTables::groupFirmRights(int group, int module, qint64 firmId)
{
    // The result is converted with toString(), so no matching row reads as an empty string.
    return m_db
        .scalar(sql("SELECT uprawnienia FROM {groupRights} WHERE grupaid = :g AND modulid = :m "
                    "AND firmaid = :f"),
                {{QStringLiteral("g"), group},
                 {QStringLiteral("m"), module},
                 {QStringLiteral("f"), firmId}})
        .toString();
}

QList<int> AdministratorTables::firmNumbersGrantedTo(int module, qint64 userId)
{
    QList<int> out;
    // One number per rights row joined to an existing firm, ascending by firm number.
    for (const Row& r : m_db.rows(sql("SELECT F.Numer AS NUMER FROM {userRights} R, {firms} F "
                                      "WHERE R.firmaid = F.ID AND R.modulid = :m AND "
                                      "R.uzytkownikid = :u ORDER BY F.Numer"),
                                  {{QStringLiteral("m"), module}, {QStringLiteral("u"), userId}}))
        out << int(r.integer(QStringLiteral("NUMER")));
    return out;
}

// Firms.

std::optional<Row> AdministratorTables::firmById(qint64 id)
{
    return m_db.firstRow(sql("SELECT * FROM {firms} WHERE ID = :id"), {{QStringLiteral("id"), id}},
                         FindTable(tables::AdFirms));
}

std::optional<Row> AdministratorTables::firmByNumber(int number)
{
    return m_db.firstRow(sql("SELECT * FROM {firms} WHERE Numer = :n"),
                         {{QStringLiteral("n"), number}}, FindTable(tables::AdFirms));
}

QList<Row> AdministratorTables::firmsOfModule(int module, FirmOrder order)
{
    // Twenty "_" with "1" at the module's place.
    QString mask(kModulesLength, QLatin1Char('_'));
    if (module >= 1 && module <= kModulesLength)
        mask[module - 1] = QLatin1Char('1');
    // ByName breaks ties on equal full names by firm number.
    return m_db.rows(order == FirmOrder::ByName
                         ? sql("SELECT * FROM {firms} F WHERE (F.MODULY LIKE :MASKA) "
                               "ORDER BY F.NazwaPelna, F.Numer")
                         : sql("SELECT * FROM {firms} F WHERE (F.MODULY LIKE :MASKA) "
                               "ORDER BY F.Numer"),
                     {{QStringLiteral("MASKA"), mask}}, FindTable(tables::AdFirms));
}

QList<Row> AdministratorTables::permittedFirms(int module, qint64 userId)
{
    // A firm appears when the user has rights to it in the module through any group or directly.
    // DISTINCT keeps one row per firm, and :MODUL and :USER each appear twice but are bound once
    // by name.
    return m_db.rows(sql("SELECT DISTINCT ID, NAZWASKROCONA, NAZWAPELNA, NUMER FROM {firms} "
                         "WHERE ID IN (SELECT FIRMAID FROM {groupRights} G, {members} R WHERE "
                         "(G.modulid=:MODUL) and (G.grupaid=R.grupaid) and (R.uzytkid=:USER)) "
                         "OR (ID IN (SELECT firmaid FROM {userRights} WHERE (modulid=:MODUL) and "
                         "(uzytkownikid=:USER))) ORDER BY NAZWAPELNA, NUMER"),
                     {{QStringLiteral("MODUL"), module}, {QStringLiteral("USER"), userId}});
}

std::optional<qint64> AdministratorTables::addFirm(int number, const QString& fullName,
                                                   const QString& shortName, const QString& modules)
{
    WriteScope tx(m_db);
    // The lock, the number check, the ID and the insert follow the same order as in addUser.
    m_db.lockTable(tables::AdFirms);
    if (firmByNumber(number))
        return std::nullopt;
    const qint64 id = nextId(tables::AdFirms);
    if (!insertUnlessTaken(sql("INSERT INTO {firms} (ID, Numer, NazwaPelna, NazwaSkrocona, "
                               "MODULY) VALUES (:id, :n, :full, :short, :modules)"),
                           {{QStringLiteral("id"), id},
                            {QStringLiteral("n"), number},
                            {QStringLiteral("full"), fullName},
                            {QStringLiteral("short"), shortName},
                            {QStringLiteral("modules"), modules}}))
        return std::nullopt;
    tx.commit();
    return id;
}

void AdministratorTables::setFirmNames(qint64 firmId, const QString& fullName,
                                       const QString& shortName)
{
    // Only the two names change; MODULY and the number stay as they are.
    m_db.exec(sql("UPDATE {firms} SET NazwaPelna = :full, NazwaSkrocona = :short WHERE ID = :id"),
              {{QStringLiteral("full"), fullName},
               {QStringLiteral("short"), shortName},
               {QStringLiteral("id"), firmId}});
}

// Who works now.

QStringList AdministratorTables::moduleHolders(const QString& module, const QDateTime& freshSince)
{
    // Only rows with LOCKMODUL 1 and LOGINTIME at or after freshSince count, earliest first.
    return column(
        m_db.rows(sql("select U.USERNAME from {logins} U "
                      "where (U.MODUL=:MODULE) and (U.LOCKMODUL=1) "
                      "and (U.LOGINTIME >= :FRESH) order by U.LOGINTIME"),
                  {{QStringLiteral("MODULE"), module}, {QStringLiteral("FRESH"), freshSince}}),
        QStringLiteral("USERNAME"));
}

QList<LoginRecord> AdministratorTables::logins(const QString& module)
{
    QList<LoginRecord> out;
    // No freshness filter is applied here: stale rows are returned as well.
    for (const Row& r : m_db.rows(sql("SELECT * FROM {logins} WHERE MODUL = :modul "
                                      "ORDER BY LOGINTIME, USERNAME"),
                                  {{QStringLiteral("modul"), module}}, FindTable(tables::AdLogins)))
        out << loginOf(r);
    return out;
}

void AdministratorTables::addLogin(const LoginRecord& login)
{
    // A firm of 0 or less is stored as null, and holdsModule as 1 or 0.
    QVariantMap values{
        {QStringLiteral("modul"), login.module},
        {QStringLiteral("user"), login.user},
        {QStringLiteral("czas"), login.loginTime},
        {QStringLiteral("komputer"), login.computer},
        {QStringLiteral("ip"), login.ip},
        {QStringLiteral("net"), login.netFileDir},
        {QStringLiteral("lock"), login.holdsModule ? 1 : 0},
        {QStringLiteral("firm"), login.firm > 0 ? QVariant(login.firm) : QVariant()}};
    // Tables not yet upgraded keep no process; their rows then say nothing of it.
    if (!HasColumn(m_db, tables::AdLogins, kLoginProcessColumn)) {
        // The column check runs on every call, so a table upgraded while the program runs gets
        // PROCESSID on the next login.
        m_db.exec(sql("INSERT INTO {logins} (MODUL, USERNAME, LOGINTIME, COMPUTERNAME, IP, "
                      "NETFILEDIR, LOCKMODUL, FIRM) VALUES (:modul, :user, :czas, :komputer, "
                      ":ip, :net, :lock, :firm)"),
                  values);
        return;
    }
    // A process of 0 or less is stored as null, which loginOf reads back as 0.
    values.insert(QStringLiteral("proces"),
                  login.process > 0 ? QVariant(login.process) : QVariant());
    m_db.exec(sql("INSERT INTO {logins} (MODUL, USERNAME, LOGINTIME, COMPUTERNAME, IP, "
                  "NETFILEDIR, LOCKMODUL, FIRM, PROCESSID) VALUES (:modul, :user, :czas, "
                  ":komputer, :ip, :net, :lock, :firm, :proces)"),
              values);
}

void AdministratorTables::removeLogin(const QString& module, const QString& user)
{
    m_db.exec(sql("DELETE FROM {logins} WHERE MODUL = :modul AND USERNAME = :user"),
              {{QStringLiteral("modul"), module}, {QStringLiteral("user"), user}});
}

namespace {

// The row of one workstation's login: its module, user, computer and address.
QString ownRow(const Database& db, QVariantMap& params, const LoginRecord& own)
{
    // params is filled in place and the returned text refers to these names, so the caller must
    // bind the same map. COMPUTERNAME and IP are compared through the dialect's nullSafeEquals
    // text rather than a plain "=".
    params.insert(QStringLiteral("modul"), own.module);
    params.insert(QStringLiteral("user"), own.user);
    params.insert(QStringLiteral("komputer"), own.computer);
    params.insert(QStringLiteral("ip"), own.ip);
    return QStringLiteral("MODUL = :modul AND USERNAME = :user AND ") +
           db.dialect().nullSafeEquals(QStringLiteral("COMPUTERNAME"),
                                       QStringLiteral(":komputer")) +
           QStringLiteral(" AND ") +
           db.dialect().nullSafeEquals(QStringLiteral("IP"), QStringLiteral(":ip"));
}

} // namespace

void AdministratorTables::removeOwnLogin(const LoginRecord& own)
{
    QVariantMap params;
    const QString where = ownRow(m_db, params, own);
    // The condition is appended after sql() has run; it holds no placeholders to replace.
    m_db.exec(sql("DELETE FROM {logins} WHERE ") + where, params);
}

bool AdministratorTables::refreshLogin(const LoginRecord& own, const QDateTime& at)
{
    QVariantMap params{{QStringLiteral("czas"), at}};
    const QString where = ownRow(m_db, params, own);
    // True when at least one row was updated; zero affected rows means the workstation's row is
    // gone.
    return m_db.exec(sql("UPDATE {logins} SET LOGINTIME = :czas WHERE ") + where, params)
               .numRowsAffected() > 0;
}

void AdministratorTables::removeStaleLogins(const QString& module, const QDateTime& freshSince,
                                            const QString& keep)
{
    // Only rows strictly older than freshSince go, and rows of the user named by keep survive
    // however old they are.
    m_db.exec(sql("DELETE FROM {logins} WHERE MODUL = :modul AND LOGINTIME < :fresh AND "
                  "USERNAME <> :keep"),
              {{QStringLiteral("modul"), module},
               {QStringLiteral("fresh"), freshSince},
               {QStringLiteral("keep"), keep}});
}

void AdministratorTables::setLoginFirm(const QString& module, const QString& user, int firmNumber)
{
    // Updates every row of this module and user, whatever computer wrote it.
    m_db.exec(sql("UPDATE {logins} SET FIRM = :firm WHERE MODUL = :modul AND USERNAME = :user"),
              {{QStringLiteral("firm"), firmNumber},
               {QStringLiteral("modul"), module},
               {QStringLiteral("user"), user}});
}

int AdministratorTables::othersOnFirm(const QString& module, int firmNumber, const QString& user,
                                      const QDateTime& freshSince)
{
    // Counts fresh rows of other users on the firm; the same user's rows on other workstations are
    // not counted.
    return m_db
        .scalar(sql("SELECT COUNT(*) FROM {logins} WHERE MODUL = :modul AND FIRM = :firm AND "
                    "USERNAME <> :user AND LOGINTIME >= :fresh"),
                {{QStringLiteral("modul"), module},
                 {QStringLiteral("firm"), firmNumber},
                 {QStringLiteral("user"), user},
                 {QStringLiteral("fresh"), freshSince}})
        .toInt();
}

bool AdministratorTables::isAtWork(const QString& module, const QString& user,
                                   const QDateTime& freshSince)
{
    // The user is trimmed here and both sides are upper-cased, but the stored USERNAME is not
    // trimmed.
    return m_db.scalar(sql("SELECT COUNT(*) FROM {logins} WHERE MODUL = :modul AND "
                           "UPPER(USERNAME) = UPPER(:user) AND LOGINTIME >= :fresh"),
                       {{QStringLiteral("modul"), module},
                        {QStringLiteral("user"), user.trimmed()},
                        {QStringLiteral("fresh"), freshSince}})
               .toInt() > 0;
}

// Last choices.

std::optional<qint64> AdministratorTables::lastFirm(int module, qint64 userId)
{
    const auto row =
        m_db.firstRow(sql("SELECT LASTFIRMAID FROM {last} WHERE MODULID = :modul "
                          "AND UZYTKOWNIKID = :user"),
                      {{QStringLiteral("modul"), module}, {QStringLiteral("user"), userId}});
    // No row and a null LASTFIRMAID both give nullopt.
    if (!row || row->isNull(QStringLiteral("LASTFIRMAID")))
        return std::nullopt;
    return row->integer(QStringLiteral("LASTFIRMAID"));
}

void AdministratorTables::storeLastFirm(int module, qint64 userId, qint64 firmId)
{
    const QVariantMap row{{QStringLiteral("modul"), module},
                          {QStringLiteral("user"), userId},
                          {QStringLiteral("firm"), firmId}};
    WriteScope tx(m_db);
    // The update runs first; only when it touched no row is a new row inserted, with LASTROK set
    // to -1.
    const QSqlQuery updated = m_db.exec(sql("UPDATE {last} SET LASTFIRMAID = :firm WHERE "
                                            "MODULID = :modul AND UZYTKOWNIKID = :user"),
                                        row);
    if (updated.numRowsAffected() == 0)
        m_db.exec(sql("INSERT INTO {last} (MODULID, UZYTKOWNIKID, LASTFIRMAID, LASTROK) "
                      "VALUES (:modul, :user, :firm, -1)"),
                  row);
    tx.commit();
}

void AdministratorTables::storeLastChoices(int module, qint64 userId, qint64 firmId, int year)
{
    const QVariantMap row{{QStringLiteral("modul"), module},
                          {QStringLiteral("user"), userId},
                          {QStringLiteral("firm"), firmId},
                          {QStringLiteral("rok"), year}};
    WriteScope tx(m_db);
    // Delete then insert replaces any number of earlier rows for the module and user with exactly
    // one.
    m_db.exec(sql("DELETE FROM {last} WHERE MODULID = :modul AND UZYTKOWNIKID = :user"), row);
    m_db.exec(sql("INSERT INTO {last} (MODULID, UZYTKOWNIKID, LASTFIRMAID, LASTROK) "
                  "VALUES (:modul, :user, :firm, :rok)"),
              row);
    tx.commit();
}

void AdministratorTables::forgetLastChoices(int module, qint64 userId)
{
    m_db.exec(sql("DELETE FROM {last} WHERE MODULID = :modul AND UZYTKOWNIKID = :user"),
              {{QStringLiteral("modul"), module}, {QStringLiteral("user"), userId}});
}

std::optional<int> AdministratorTables::lastYear(int module, qint64 userId)
{
    const auto row =
        m_db.firstRow(sql("SELECT LASTROK FROM {last} WHERE MODULID=:MODUL AND "
                          "UZYTKOWNIKID=:USER"),
                      {{QStringLiteral("MODUL"), module}, {QStringLiteral("USER"), userId}});
    // No row and a null LASTROK both give nullopt; a stored -1 comes back as -1.
    if (!row || row->isNull(QStringLiteral("LASTROK")))
        return std::nullopt;
    return int(row->integer(QStringLiteral("LASTROK")));
}

void AdministratorTables::saveLastYear(int module, qint64 userId, int year)
{
    // Without a row for the module and user nothing changes and nothing is inserted.
    m_db.exec(sql("UPDATE {last} SET LASTROK=:VALUE WHERE MODULID=:MODUL AND UZYTKOWNIKID=:USER"),
              {{QStringLiteral("VALUE"), year},
               {QStringLiteral("MODUL"), module},
               {QStringLiteral("USER"), userId}});
}

// Archiving dates.

std::optional<QDateTime> AdministratorTables::archiveDate(int module, int firmNumber)
{
    return dateOf(
        m_db.firstRow(sql("SELECT ARCHDATE FROM {archive} WHERE MODULID = :modul AND "
                          "NUMER = :numer"),
                      {{QStringLiteral("modul"), module}, {QStringLiteral("numer"), firmNumber}},
                      FindTable(tables::AdArchiveDates)));
}

std::optional<QDateTime> AdministratorTables::moduleStart(int module)
{
    // Firm number 0 holds the module's start date.
    return archiveDate(module, 0);
}

void AdministratorTables::setArchiveDate(int module, int firmNumber, const QDateTime& when)
{
    const QVariantMap row{{QStringLiteral("m"), module},
                          {QStringLiteral("n"), firmNumber},
                          {QStringLiteral("d"), when}};
    WriteScope tx(m_db);
    // Delete then insert leaves exactly one date for the module and firm number.
    m_db.exec(sql("DELETE FROM {archive} WHERE MODULID = :m AND NUMER = :n"), row);
    m_db.exec(sql("INSERT INTO {archive} (MODULID, NUMER, ARCHDATE) VALUES (:m, :n, :d)"), row);
    tx.commit();
}

void AdministratorTables::recordModuleStart(int module, const QDateTime& when)
{
    WriteScope tx(m_db);
    // Inserts only when there is no number-0 row, so an existing start date is never overwritten;
    // commit() runs in both cases.
    if (!m_db.firstRow(sql("SELECT NUMER FROM {archive} WHERE MODULID = :m AND NUMER = 0"),
                       {{QStringLiteral("m"), module}}))
        m_db.exec(sql("INSERT INTO {archive} (MODULID, NUMER, ARCHDATE) VALUES (:m, 0, :d)"),
                  {{QStringLiteral("m"), module}, {QStringLiteral("d"), when}});
    tx.commit();
}

} // namespace vorn
