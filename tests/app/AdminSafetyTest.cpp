/*
 * Tests how the administrator command-line tool guards an installation: changes that need an
 * administrator, the sources an administrator's password may come from, the file rights of the
 * Administrator database, failed writes that must leave nothing half done, names with control
 * characters, and a demo run cut short. Each test builds its own installation through an
 * AdminTool, drives the tool with arguments, standard input and environment, and checks exit
 * codes, Polish messages and the row counts left in the Administrator database. Exit code 1 marks
 * a refused operation and 2 a refused set of options or input.
 */
#include "AdminProgram.h"
#include "AdminTool.h"
#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "support/StoreTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Takes the first value of the query's result on the installation's Administrator database as an
// integer; the tests use it to prove what a refused command left behind.
int count(const AdminTool& tool, const QString& sql)
{
    return tool.admin()->scalar(sql).toInt();
}

// An installation with a real administrator (ADMIN, password "tajne") and a user who is not
// one (JAN, password "jan1").
class AdminCredentials : public ::testing::Test
{
protected:
    AdminCredentials()
    {
        // The password is set before JAN is added, so adding JAN already needs ADMIN's identifier
        // and password, given here on standard input.
        tool.ok({"init", tool.root(), "--demo"});
        // While ADMIN is the lone administrator without a password, nobody is asked.
        tool.ok({"user", "set-password", "ADMIN", "--password-stdin"}, "tajne\n");
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--password", "jan1", "--rights", "41",
                 "--admin-user", "ADMIN", "--admin-password-stdin"},
                "tajne\n");
    }

    AdminTool tool;
};

// Each change is run without any administrator identifier, including a repeated init of an
// installation that already exists, and each must be refused the same way.
TEST_F(AdminCredentials, ChangesOfUsersRightsAndFirmsNeedAnAdministrator)
{
    const QStringList changes[] = {
        {"user", "add", "OLA", "Ola"},
        {"user", "set-password", "JAN", "--password", "nowe"},
        {"group", "add", "5"},
        {"group", "join", "JAN", "1"},
        {"grant", "--user", "JAN", "--firm", "1", "--rights", "all"},
        {"firm", "add", "2", "Druga"},
        {"init", tool.root()},
    };
    for (const QStringList& args : changes) {
        const ToolResult r = tool.run(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("należy podać identyfikator administratora"))
            << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    // Two rows, ADMIN and JAN from the fixture, so the refused "user add OLA" left no row; the
    // demo's single firm likewise stays the only one.
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00013AD"), 2);
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00005AD"), 0);
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00002AD"), 1);
    // JAN's password is still "jan1", so the refused set-password changed nothing.
    EXPECT_EQ(tool.run({"user", "check-password", "JAN"}, "jan1\n").exitCode, 0);
}

// The "wrong password" case gives "admin" in lower case and gets the wrong-password message rather
// than "unknown user", so the identifier is matched regardless of case while "Tajne" against
// "tajne" is not accepted. Two password sources at once are an option error (2), not a refusal
// (1); an empty expected message is contained in any output.
TEST_F(AdminCredentials, AdministratorsPasswordFromEachSource)
{
    struct
    {
        const char* name;
        QStringList options;
        QByteArray input;
        QMap<QString, QString> environment;
        int exitCode;
        QString message;
    } cases[] = {
        {"unknown",
         {"--admin-user", "NIKT", "--admin-password", "x"},
         {},
         {},
         1,
         "Nie znaleziono użytkownika o identyfikatorze \"NIKT\"."},
        {"wrong password",
         {"--admin-user", "admin", "--admin-password-stdin"},
         "Tajne\n",
         {},
         1,
         "Podane hasło jest nieprawidłowe."},
        {"not an administrator",
         {"--admin-user", "JAN", "--admin-password", "jan1"},
         {},
         {},
         1,
         "Użytkownik \"JAN\" nie jest administratorem systemu."},
        {"two sources",
         {"--admin-user", "ADMIN", "--admin-password", "tajne", "--admin-password-stdin"},
         "tajne\n",
         {},
         2,
         "wykluczają się"},
        {"standard input",
         {"--admin-user", "ADMIN", "--admin-password-stdin"},
         "tajne\n",
         {},
         0,
         {}},
        {"environment", {"--admin-user", "ADMIN"}, {}, {{"VORN_ADMIN_PASSWORD", "tajne"}}, 0, {}},
        {"option", {"--admin-user", "ADMIN", "--admin-password", "tajne"}, {}, {}, 0, {}},
    };
    // Pre-increment gives each case its own group number from 11 on, so a successful case never
    // meets a group added by an earlier one.
    int group = 10;
    int added = 0;
    for (const auto& c : cases) {
        const ToolResult r =
            tool.run(QStringList{"group", "add", QString::number(++group)} + c.options, c.input,
                     c.environment);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << c.name << ": " << r.err.toStdString();
        // The bool counts as 1 for each case expected to succeed, so the groups table must hold
        // exactly the three groups added by the standard input, environment and option cases.
        added += c.exitCode == 0;
    }
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00005AD"), added);
}

// The administrator's password comes first on the input, the new one on the next line.
TEST_F(AdminCredentials, BothPasswordsOnTheInputInTheirOrder)
{
    // Both switches read standard input: the administrator's password is taken from the first line
    // and JAN's new one from the second, as the second check proves by ADMIN's password staying
    // "tajne".
    tool.ok({"user", "set-password", "JAN", "--password-stdin", "--admin-user", "ADMIN",
             "--admin-password-stdin"},
            "tajne\nnowe2\n");
    EXPECT_EQ(tool.run({"user", "check-password", "JAN"}, "nowe2\n").exitCode, 0);
    EXPECT_EQ(tool.run({"user", "check-password", "ADMIN"}, "tajne\n").exitCode, 0);
}

// The Administrator database keeps the password digests: readable by its owner only, by the
// group too where its folder is the group's, never by others; a database left open to others
// is closed by the next init.
TEST(AdminFiles, AdministratorDatabaseIsNotReadableByOthers)
{
    // Rights on the SQLite file are not checked when the tables live on a database server.
    if (TestOnServer())
        GTEST_SKIP() << "on a server the Administrator tables are guarded by its roles";
    // The User bits are masked out because in Qt they describe the running user's own access and
    // would repeat the owner bits here; what remains are the owner, group and other bits.
    const auto permissions = [](const AdminTool& tool) {
        return QFile::permissions(tool.root() + "/DATA/AD/admin.sqlite") &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    AdminTool alone;
    alone.ok({"init", alone.root()});
    EXPECT_EQ(permissions(alone), owner);

    AdminTool shared;
    // The folder is made group readable, writable and searchable before init, and the database
    // created in it then gets group read and write as well, but nothing for others.
    QDir().mkpath(shared.root() + "/DATA/AD");
    QFile::setPermissions(shared.root() + "/DATA/AD",
                          owner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    shared.ok({"init", shared.root()});
    EXPECT_EQ(permissions(shared), owner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);

    // Opening the existing database to group and others before a second init shows that init
    // narrows it back to owner read and write.
    QFile::setPermissions(alone.root() + "/DATA/AD/admin.sqlite",
                          owner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    alone.ok({"init", alone.root()});
    EXPECT_EQ(permissions(alone), owner);
}

TEST(AdminFiles, InitThatCannotWriteTheRegistrySaysSoAndRegistersNothing)
{
    AdminTool tool;
    // A regular file where the registry's folder would be: nothing can be written below it.
    QFile blocker(tool.dir() + "/plik");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ToolResult r =
        tool.run({"init", tool.root(), "--registry", tool.dir() + "/plik/rejestr"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Nie można zapisać wpisów rejestru systemu")) << r.err.toStdString();
    // Besides the error, init must not report the installation as created.
    EXPECT_FALSE(r.out.contains("Utworzono instalację")) << r.out.toStdString();
}

// A firm is added whole or not at all: an Administrator database that cannot be written
// refuses before any folder is made, and the refusal is told in Polish.
TEST(AdminFiles, FirmOfAnUnwritableAdministratorDatabaseLeavesNoFolder)
{
    AdminTool tool;
    tool.ok({"init", tool.root(), "--demo"});
    const admin::Installation installation(tool.root());
    auto db = installation.openAdmin();
    // As a database on a share mounted read-only, or a server that allows reading only.
    db->exec(OnSqliteFile(*db) ? "PRAGMA query_only = ON"
                               : "SET default_transaction_read_only = on");
    try {
        admin::FirmRegister(installation, *db).add({2, "Druga", {}, {}});
        FAIL() << "registered a firm in a database that cannot be written";
    } catch (const SqlFailure& failure) {
        // The failure is turned into the Polish text that is shown to the user: a fixed sentence,
        // then "Opis: " followed by the details.
        const QString told = admin::DatabaseFailureText(failure, db->dialect());
        EXPECT_TRUE(told.startsWith(
            "Baza danych nie pozwala na zapis (plik lub jego katalog są tylko do odczytu); nic "
            "nie zostało zapisane.\nOpis: "))
            << told.toStdString();
    }
    // No folder for firm 2 exists after the refusal; the read-only connection is then closed so
    // that counting and the final "firm add 2" run on fresh connections, and that add succeeding
    // shows number 2 was left free.
    EXPECT_FALSE(QFileInfo::exists(tool.root() + "/DATA/F00002"));
    db.reset();
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00002AD WHERE Numer = 2"), 0);
    tool.ok({"firm", "add", "2", "Druga"});
}

// Names are one line of text: line breaks, tabs and direction overrides would break every
// listing and could make one name read as another.
TEST(AdminInput, NamesWithControlCharactersAreRefused)
{
    AdminTool tool;
    tool.ok({"init", tool.root(), "--demo"});
    // Each name with a line break, tab, carriage return, right-to-left override, zero-width space
    // or other control character is refused as bad input (exit 2) with a message naming the field.
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"firm", "add", "2", "Druga\nFirma"},
         "Nazwa pełna firmy nie może zawierać znaków sterujących"},
        {{"firm", "add", "2", "Druga\tFirma"},
         "Nazwa pełna firmy nie może zawierać znaków sterujących"},
        {{"firm", "add", "2", QStringLiteral("Druga \u202Eamrif")},
         "Nazwa pełna firmy nie może zawierać znaków sterujących"},
        {{"firm", "add", "2", "Druga", "--short-name", "Dr\r\nuga"},
         "Nazwa skrócona firmy nie może zawierać znaków sterujących"},
        {{"user", "add", "OLA", "Ola\nNowak"},
         "Nazwa użytkownika nie może zawierać znaków sterujących"},
        {{"user", "add", QStringLiteral("OL\u200BA"), "Ola"},
         "Identyfikator użytkownika nie może zawierać znaków sterujących"},
        {{"user", "add", "OLA", "Ola", "--password", "a\x01"},
         "Hasło nie może zawierać znaków sterujących"},
    };
    for (const auto& c : cases) {
        const ToolResult r = tool.run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // After all refusals only the demo firm and one user exist and no folder for firm 2 was made.
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00002AD"), 1);
    EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00013AD"), 1);
    EXPECT_FALSE(QFileInfo::exists(tool.root() + "/DATA/F00002"));
    // Polish letters are letters.
    tool.ok({"firm", "add", "2", "Zakład Łódź Sp. z o.o."});
}

// A demo cut short is finished by the next run; a firm folder that is not a demo's stays.
TEST(AdminInit, InterruptedDemoIsFinishedByTheNextRun)
{
    // The marker file sits in the firm's ST folder while a demo is being built; the next "init
    // --demo" takes a folder holding it as its own unfinished work and completes it.
    const QString mark = "DEMO.w-toku";
    const struct
    {
        const char* name;
        std::function<void(const AdminTool&)> before; // what the interrupted run left
        int exitCode;
        const char* message;
    } cases[] = {
        {"cut short while filling the firm",
         [&](const AdminTool& tool) {
             tool.ok({"init", tool.root()});
             const QString folder = tool.root() + "/DATA/F00001/ST";
             QDir().mkpath(folder);
             QFile(folder + "/" + mark).open(QIODevice::WriteOnly);
             QFile half(folder + "/firm.sqlite");
             half.open(QIODevice::WriteOnly);
             half.write("niedokończona baza");
         },
         0, "Utworzono firmę demonstracyjną nr 1"},
        {"cut short after registering",
         [&](const AdminTool& tool) {
             // Here the demo is complete and registered; only the marker was left.
             tool.ok({"init", tool.root(), "--demo"});
             QFile(tool.root() + "/DATA/F00001/ST/" + mark).open(QIODevice::WriteOnly);
         },
         0, "Utworzono firmę demonstracyjną nr 1"},
        {"another firm's folder",
         [&](const AdminTool& tool) {
             // A firm folder without the marker belongs to something else, so the demo must be
             // refused and the folder kept as it is.
             tool.ok({"init", tool.root()});
             QDir().mkpath(tool.root() + "/DATA/F00001/ST");
             QFile(tool.root() + "/DATA/F00001/ST/dane.txt").open(QIODevice::WriteOnly);
         },
         1, "Katalog firmy nr 1"},
    };
    for (const auto& c : cases) {
        AdminTool tool;
        c.before(tool);
        const ToolResult r = tool.run({"init", tool.root(), "--demo"});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(c.message)) << c.name << ": " << r.err.toStdString();
        // In every case no marker remains: the two finished demos removed theirs, and the refused
        // one never had one.
        EXPECT_FALSE(QFileInfo::exists(tool.root() + "/DATA/F00001/ST/" + mark)) << c.name;
        if (c.exitCode != 0) {
            EXPECT_TRUE(QFileInfo::exists(tool.root() + "/DATA/F00001/ST/dane.txt")) << c.name;
            // The refused run adds no users at all.
            EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00013AD"), 0) << c.name;
            continue;
        }
        // Complete: the firm with its year, the user with his rights, each once.
        EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00002AD WHERE Numer = 1"), 1) << c.name;
        EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00013AD WHERE IDENTYFIKATOR = 'ADMIN'"), 1)
            << c.name;
        EXPECT_EQ(count(tool, "SELECT COUNT(*) FROM D00008AD"), 1) << c.name;
        EXPECT_EQ(tool.firm(1)->scalar("SELECT COUNT(*) FROM F00001ST").toInt(), 1) << c.name;
    }
}

} // namespace
