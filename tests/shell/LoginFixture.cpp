/*
 * Builds a throwaway installation for login tests and gives helpers that fill its administrator
 * tables directly. The constructor makes a fresh folder tree and writes the temp folder, plus root
 * and net-file folders for the AD and ST modules, into a settings store. It then builds the
 * registry, the administrator connection and a TV2Login wired to the scripted prompt, picker,
 * messages and workstation, in that order, since each needs the ones before it. The helpers write
 * users, firms, grants, last-firm choices and login rows through ad(). addUserWithLastFirm and
 * addAdminOnFirmWithYear chain addUser, addFirm, grantFirm and setLastFirm, and logIn runs the ST
 * login.
 */
#include "LoginFixture.h"

#include "common/Paths.h"
#include "shell/Modules.h"
#include "shell/PasswordHash.h"
#include "shell/UserAndFirm.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/TestEnv.h"

#include <QDir>

namespace vorn::test {

// Rights are 1-based positions in the string: right r sets character r-1 to '1', so {3} turns on
// the third character. Each r must lie between 1 and the length of EmptyRights().
QString RightsWith(std::initializer_list<int> rights)
{
    QString s = EmptyRights();
    for (int r : rights)
        s[r - 1] = QLatin1Char('1');
    return s;
}

LoginFixture::LoginFixture()
{
    // The current iteration count is set to 1000, which the digest-upgrade test expects to see in
    // the stored prefix "pbkdf2-sha256$1000$".
    SetPasswordIterationsForTests(1000);
    base = FreshDir(QStringLiteral("login"));
    root = base + QStringLiteral("/VORN");
    for (const char* sub : {"/DATA/AD", "/DATA/ST", "/NET", "/TEMP"})
        QDir().mkpath(root + QLatin1String(sub));
    store = std::make_unique<SettingsConfigStore>(base + QStringLiteral("/cfg"));
    store->write(Hive::LocalMachine, TV2Registry::kRootKey, QStringLiteral("TempDir"),
                 root + QStringLiteral("/TEMP"));
    for (int module : {int(ModuleAD), int(ModuleST)}) {
        const QString key = TV2Registry::ModuleKey(module);
        store->write(Hive::LocalMachine, key, QStringLiteral("RootPath"), root);
        store->write(Hive::LocalMachine, key, QStringLiteral("NetFileDir"),
                     root + QStringLiteral("/NET"));
    }
    registry = std::make_unique<TV2Registry>(*store, messages);
    registry->SetMode(1, 0);
    registry->Load();
    OpenOptions create;
    create.createSchema = true;
    create.synchronousWrites = false;
    // The administrator schema is created here, and its handle dropped, so the tables exist before
    // TADConnect connects to that folder.
    OpenScope(Scope::Admin, root + QStringLiteral("/DATA/AD"), create);
    connect = std::make_unique<TADConnect>(*registry, messages);
    connect->Connect(QStringLiteral("ssnSTLog"), QStringLiteral("dbSTLog"), true,
                     QStringLiteral("ST_LOG"));
    login = std::make_unique<TV2Login>(*registry, *connect, messages, prompt, picker, workstation);
}

qint64 LoginFixture::addUser(const QString& ident, const QString& password, QString rights)
{
    // An empty rights string stands for the default: only kRightRunModule.
    if (rights.isEmpty())
        rights = RightsWith({kRightRunModule});
    // COALESCE makes the first ID 1 on an empty table; after that it is the highest ID plus 1.
    const qint64 id =
        ad().scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM D00013AD")).toLongLong();
    // The password goes in as given, whether empty, plain or a digest. The name is the identifier
    // plus " Kowalski", and the user is never an administrator.
    ad().exec(
        QStringLiteral("INSERT INTO D00013AD (ID, IDENTYFIKATOR, NAZWA, HASLO, CZYADMIN, OPCJEAD) "
                       "VALUES (:id, :ident, :name, :pw, 'N', :rights)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("ident"), ident},
         {QStringLiteral("name"), ident + QStringLiteral(" Kowalski")},
         {QStringLiteral("pw"), password},
         {QStringLiteral("rights"), rights}});
    return id;
}

qint64 LoginFixture::addFirm(int numer, const QString& name, int version)
{
    const qint64 id =
        ad().scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM D00002AD")).toLongLong();
    ad().exec(QStringLiteral(
                  "INSERT INTO D00002AD (ID, Numer, Rodzaj, NazwaPelna, NazwaSkrocona, MODULY) "
                  "VALUES (:id, :numer, 1, :name, :short, :moduly)"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("numer"), numer},
               {QStringLiteral("name"), name},
               {QStringLiteral("short"), name.left(10)},
               {QStringLiteral("moduly"), QStringLiteral("10000001000000000000")}});
    // With version 0 or less no firm folder is made, so the firm has no data to open.
    if (version > 0) {
        OpenOptions create;
        create.createSchema = true;
        create.synchronousWrites = false;
        auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, numer), create);
        firmDb->exec(QStringLiteral("UPDATE verinf SET Wersja = :v"),
                     {{QStringLiteral("v"), version}});
    }
    return id;
}

void LoginFixture::grantFirm(qint64 userId, qint64 firmId, const QString& rights)
{
    // Uses the same module id, 8, that setLastFirm writes.
    ad().exec(QStringLiteral("INSERT INTO D00008AD (modulid, firmaid, uzytkownikid, uprawnienia) "
                             "VALUES (8, :firm, :user, :rights)"),
              {{QStringLiteral("firm"), firmId},
               {QStringLiteral("user"), userId},
               {QStringLiteral("rights"), rights}});
}

qint64 LoginFixture::addUserWithLastFirm(const QString& ident, int numer)
{
    const qint64 user = addUser(ident, QString());
    const qint64 firm = addFirm(numer, QStringLiteral("Firma"));
    grantFirm(user, firm);
    setLastFirm(user, firm);
    return user;
}

std::unique_ptr<Database> LoginFixture::addAdminOnFirmWithYear(int rok)
{
    OpenOptions create;
    create.createSchema = true;
    create.synchronousWrites = false;
    // Lays out the shared (global) scope; only the files it leaves matter, so the handle is
    // dropped.
    OpenScope(Scope::Global, GlobalFolder(root), create);
    const qint64 user = addUser(QStringLiteral("ADMIN"), QString());
    const qint64 firm = addFirm(1, QStringLiteral("Firma Demo"));
    // Every one of 255 rights is turned on for this firm.
    grantFirm(user, firm, QString(255, QLatin1Char('1')));
    setLastFirm(user, firm);
    // Opened without createSchema, because addFirm at its default version 10 has just created this
    // folder.
    auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
    // One fiscal year spanning the whole of `rok`, closed through 31 December of rok-1.
    firmDb->exec(
        QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO) "
                       "VALUES (1, :rok, :start, :end, :closed)"),
        {{QStringLiteral("rok"), rok},
         {QStringLiteral("start"), QDate(rok, 1, 1)},
         {QStringLiteral("end"), QDate(rok, 12, 31)},
         {QStringLiteral("closed"), QDate(rok - 1, 12, 31)}});
    return firmDb;
}

void LoginFixture::setLastFirm(qint64 userId, qint64 firmId)
{
    // LASTROK -1 records a last firm with no last year.
    ad().exec(QStringLiteral("INSERT INTO D00012AD (MODULID, UZYTKOWNIKID, LASTFIRMAID, LASTROK) "
                             "VALUES (8, :user, :firm, -1)"),
              {{QStringLiteral("user"), userId}, {QStringLiteral("firm"), firmId}});
}

void LoginFixture::addLoggedIn(const QString& user, const QString& computer, const QString& ip,
                               const QString& netFileDir, const QDateTime& at)
{
    // LOCKMODUL 0, so this row counts as a login but never holds the module; it is always an ST
    // row.
    ad().exec(QStringLiteral("INSERT INTO D00011AD (MODUL, USERNAME, LOGINTIME, COMPUTERNAME, IP, "
                             "NETFILEDIR, LOCKMODUL) VALUES ('ST', :user, :t, :c, :ip, :net, 0)"),
              {{QStringLiteral("user"), user},
               {QStringLiteral("t"), at},
               {QStringLiteral("c"), computer},
               {QStringLiteral("ip"), ip},
               {QStringLiteral("net"), netFileDir}});
}

int LoginFixture::loggedInRows(const QString& user)
{
    return ad()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM D00011AD WHERE USERNAME = :u"),
                {{QStringLiteral("u"), user}})
        .toInt();
}

void LoginFixture::setOwnNetFileDir(const QString& path)
{
    // Changes only the path the registry holds, not the settings store.
    registry->SetPath(ModuleST, pkNetFileDir, path);
}

int LoginFixture::logIn(TV2User& user, TV2Firm& firm)
{
    // Always logs in to ST with these fixed flags; the result is a login code such as kLoginOk or
    // kLoginAlreadyLoggedIn.
    return login->LogIn(ModuleST, user, true, true, false, true, firm);
}

} // namespace vorn::test
