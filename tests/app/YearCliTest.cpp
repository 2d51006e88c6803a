/*
 * Drives the command-line program as a separate process to test login, firm selection and the year
 * commands. YearCliTest makes a demo installation with the administrator tool and runs each
 * command through cli, which adds no firm or user options, so each run names its own or relies on
 * the defaults. loggedIn then checks that no login row is left after a run. TwoFirmsCliTest adds a
 * second firm and a password user on top of the demo, and CliHelp starts the program directly with
 * no installation at all.
 */
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn::test;

namespace {

// vornst-cli logged in to a demo installation made by the administrator tool.
class YearCliTest : public ::testing::Test
{
protected:
    YearCliTest() { tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")}); }

    ToolResult cli(const QStringList& args) const
    {
        // The environment variable is passed only to the started program, and nothing is written
        // to its stdin.
        return RunCli(tool, args, {},
                      {{QStringLiteral("VORN_TEST_PASSWORD_ITERATIONS"), QStringLiteral("1000")}});
    }

    int loggedIn() const
    {
        // Counts rows of D00011AD in the administrator database. Tests expect 0 after every run,
        // so a command must not leave a login behind, even when it is refused.
        return tool.admin()->scalar(QStringLiteral("SELECT COUNT(*) FROM D00011AD")).toInt();
    }

    AdminTool tool;
};

TEST_F(YearCliTest, ListAddAndDeleteYears)
{
    // The test expects the demo's only year to be the current calendar year, starting on 1
    // January.
    const int rok = QDate::currentDate().year();
    auto listed = cli({QStringLiteral("--json"), QStringLiteral("year"), QStringLiteral("list")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QJsonArray years = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years[0].toObject().value(QStringLiteral("ROK")).toInt(), rok);
    EXPECT_EQ(years[0].toObject().value(QStringLiteral("DATA_POCZ")).toString(),
              QDate(rok, 1, 1).toString(Qt::ISODate));
    EXPECT_EQ(loggedIn(), 0); // logged out at the end

    const QString end = QStringLiteral("31-12-%1").arg(rok + 1);
    auto added = cli({QStringLiteral("year"), QStringLiteral("add"), QStringLiteral("--rok"),
                      QString::number(rok + 1), QStringLiteral("--end"), end});
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();

    // The same number a second time is refused with exit code 1 and a message that such a year
    // already exists.
    auto again = cli({QStringLiteral("year"), QStringLiteral("add"), QStringLiteral("--rok"),
                      QString::number(rok + 1), QStringLiteral("--end"), end});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Rok o takim numerze już istnieje.")))
        << again.err.toStdString();

    // The question is answered No unless told otherwise.
    auto kept = cli({QStringLiteral("year"), QStringLiteral("delete"), QString::number(rok + 1)});
    // Without --yes the confirmation counts as No, so the delete fails with exit code 1 and
    // nothing is removed.
    EXPECT_EQ(kept.exitCode, 1);
    auto first = cli({QStringLiteral("--yes"), QStringLiteral("year"), QStringLiteral("delete"),
                      QString::number(rok)});
    // Even when confirmed, the demo's year cannot be deleted while a later one exists, because
    // only the last year may be deleted.
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(first.err.contains(QStringLiteral("Usunąć można jedynie ostatnią pozycję.")));
    auto deleted = cli({QStringLiteral("--yes"), QStringLiteral("year"), QStringLiteral("delete"),
                        QString::number(rok + 1)});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    // Only the demo's year is left in firm 1.
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00001ST")).toInt(), 1);
}

TEST_F(YearCliTest, UsageErrorsAndRefusedLogins)
{
    // A second user with a password: the login now asks who works.
    tool.ok({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("JAN"),
             QStringLiteral("Jan Nowak"), QStringLiteral("--password"), QStringLiteral("tajne"),
             QStringLiteral("--rights"), QStringLiteral("41")});
    // JAN gets rights 1 to 80 on firm 1, which is why the cases for rights 81 and 82 are refused
    // while listing is allowed.
    tool.ok({QStringLiteral("grant"), QStringLiteral("--user"), QStringLiteral("JAN"),
             QStringLiteral("--firm"), QStringLiteral("1"), QStringLiteral("--rights"),
             QStringLiteral("1-80"), QStringLiteral("--admin-user"), QStringLiteral("ADMIN")});
    // Exit code 2 marks arguments rejected while parsing: a bad date, or a missing or negative
    // year number. Exit code 1 marks refusals after that, including the year 2147483647, whose
    // check gives a different, capitalised message. User names are matched regardless of case,
    // since jan passes where only the password or the firm is wrong.
    struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"bad date",
         {"year", "add", "--rok", "2030", "--end", "31-02-2030"},
         2,
         "niepoprawna data"},
        {"no year number", {"year", "delete"}, 2, "podaj numer roku"},
        {"year number out of range",
         {"year", "delete", "-5", "--yes"},
         2,
         "numer roku musi być liczbą od 1 do 9999"},
        {"unknown user", {"--user", "NIKT", "year", "list"}, 1, "Nie znaleziono użytkownika"},
        {"wrong password",
         {"--user", "jan", "--password", "zle", "year", "list"},
         1,
         "Podane hasło jest nieprawidłowe."},
        {"no credentials", {"year", "list"}, 1, ""},
        {"firm not given",
         {"--user", "jan", "--password", "tajne", "year", "list"},
         1,
         "Należy wybrać firmę (--firm NUMER).\nDostępne firmy: 1 "},
        {"right 82 missing",
         {"--user", "jan", "--password", "tajne", "--firm", "1", "year", "delete", "2000"},
         1,
         "Brak uprawnień"},
        {"right 81 missing",
         {"--user", "JAN", "--password", "tajne", "--firm", "1", "year", "add", "--rok", "2100"},
         1,
         "Brak uprawnień"},
        {"year beyond any calendar",
         {"--user", "ADMIN", "--firm", "1", "year", "add", "--rok", "2147483647", "--end",
          "31-12-2030"},
         1,
         "Numer roku musi być liczbą od 1 do 9999."},
        {"allowed to list",
         {"--user", "JAN", "--password", "tajne", "--firm", "1", "year", "list"},
         0,
         "NUMER ROKU"},
    };
    for (const auto& c : cases) {
        auto r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        // Output and errors are searched together so that the listing's header on stdout counts.
        // The empty message of the no-credentials case matches any text, so only its exit code is
        // checked.
        EXPECT_TRUE((r.err + r.out).contains(QString::fromUtf8(c.message)))
            << c.name << ": " << r.err.toStdString();
    }
}

// The usage is Polish and on request; after a command it is that command's.
TEST(CliHelp, UsageOfTheProgramAndOfOneCommand)
{
    struct
    {
        QStringList args;
        const char* expected;
    } cases[] = {
        {{"--help"}, "Użycie: vornst-cli [opcje] POLECENIE [argumenty]"},
        {{"year", "add", "--help"}, "Użycie: vornst-cli [opcje] year add --rok N"},
        {{"--json", "year", "list", "--help"}, "lata obrachunkowe firmy"},
    };
    for (const auto& c : cases) {
        // No installation, user or firm is set up: help must work before any login, exit 0 and
        // write nothing to stderr, even with --json before the command.
        QProcess p;
        p.start(QStringLiteral(VORN_CLI_PROGRAM), c.args);
        // Fails the case if the program has not finished within 30 seconds.
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.expected))) << out.toStdString();
        EXPECT_TRUE(p.readAllStandardError().isEmpty());
    }
}

// Two firms and two users, as an office has them: ADMIN (no password, every right, firm 1
// his last) works on both firms; JAN (a password) only on firm 2. Every command must work on
// exactly the user and firm it names, or refuse and change nothing.
class TwoFirmsCliTest : public YearCliTest
{
protected:
    // The demo's ADMIN keeps firm 1 as his last firm, while JAN, who has a password, gets rights
    // only on firm 2, so firm 1 is refused to him.
    TwoFirmsCliTest()
    {
        tool.ok({"firm", "add", "2", "Druga Sp. z o.o."});
        tool.ok({"grant", "--user", "ADMIN", "--firm", "2", "--rights", "all"});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--password", "tajne", "--rights", "41"});
        tool.ok(
            {"grant", "--user", "JAN", "--firm", "2", "--rights", "1-82", "--admin-user", "ADMIN"});
    }

    int years(int firm, int rok) const
    {
        // Counts the given firm's years with the number rok, so a year written into the wrong firm
        // shows up.
        return tool.firm(firm)
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00001ST WHERE ROK = :r"), {{"r", rok}})
            .toInt();
    }

    const int rok = 2040;
    // Must stay in step with rok: years() looks for 2040, and these arguments add 2040.
    const QStringList addYear{"year",    "add",        "--rok", "2040",
                              "--start", "01-01-2040", "--end", "31-12-2040"};
};

TEST_F(TwoFirmsCliTest, WritesIntoTheFirmGivenOrRefuses)
{
    struct
    {
        const char* name;
        QStringList options;
        int exitCode;
        const char* message;
        int writtenInto; // the firm that got the year, 0 none
    } cases[] = {
        {"admin into firm 2, his last being 1", {"--user", "ADMIN", "--firm", "2"}, 0, "", 2},
        {"no such firm", {"--user", "ADMIN", "--firm", "7"}, 1, "Firma nr 7 nie jest dostępna.", 0},
        {"firm of no right",
         {"--user", "JAN", "--password", "tajne", "--firm", "1"},
         1,
         "Firma nr 1 nie jest dostępna.",
         0},
        {"firm not a number", {"--user", "ADMIN", "--firm", "dwa"}, 2, "--firm", 0},
        {"unknown user",
         {"--user", "NIKT", "--password", "x", "--firm", "2"},
         1,
         "Nie znaleziono użytkownika o identyfikatorze \"NIKT\"",
         0},
        {"no user named", {"--firm", "2"}, 1, "Należy podać identyfikator użytkownika", 0},
        {"jan into firm 2", {"--user", "jan", "--password", "tajne", "--firm", "2"}, 0, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Options before the command and after it alike.
        const ToolResult r = cli(c.options + addYear);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // No case may touch firm 1, and firm 2 gets the year only when the case says so.
        EXPECT_EQ(years(1, rok), 0);
        EXPECT_EQ(years(2, rok), c.writtenInto == 2 ? 1 : 0);
        EXPECT_EQ(loggedIn(), 0);
        // Deletes the year again with the same login so the next case starts with no 2040 year.
        // The result is not checked, but a failed delete could show in the next case's count.
        if (c.writtenInto)
            cli(QStringList{"year", "delete", "2040", "--yes"} + c.options);
    }
}

TEST_F(TwoFirmsCliTest, GlobalOptionsMayFollowTheCommand)
{
    // Besides putting the options after the command, this run on firm 2 makes firm 2 ADMIN's last
    // firm, which the list without --firm below relies on.
    ASSERT_EQ(cli(addYear + QStringList{"--firm", "2", "--user", "ADMIN"}).exitCode, 0);
    const ToolResult listed =
        cli({"year", "list", "--json", "--firm=2", "--user", "JAN", "--password", "tajne"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QJsonArray years = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years[0].toObject().value(QStringLiteral("ROK")).toInt(), rok);
    // Without --firm the user's last firm is taken: the one he worked on last, firm 2 now.
    const ToolResult last = cli({"year", "list", "--json", "--user", "ADMIN"});
    ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(last.out.toUtf8())
                  .array()[0]
                  .toObject()
                  .value(QStringLiteral("ROK"))
                  .toInt(),
              rok);
}

// A lone user without a password is let in without being named, but a name given is checked:
// another name or a password he does not have is refused.
TEST_F(YearCliTest, LoneUserIsCheckedWhenNamed)
{
    // Uses the next calendar year so the add does not collide with the demo's year.
    const int next = QDate::currentDate().year() + 1;
    const QStringList add{"year",  "add",
                          "--rok", QString::number(next),
                          "--end", QStringLiteral("31-12-%1").arg(next)};
    struct
    {
        const char* name;
        QStringList options;
        int exitCode;
        const char* message;
    } cases[] = {
        {"another name",
         {"--user", "NOBODY", "--password", "x"},
         1,
         "Nie znaleziono użytkownika o identyfikatorze \"NOBODY\""},
        {"a password he has not",
         {"--user", "ADMIN", "--password", "x"},
         1,
         "Podane hasło jest nieprawidłowe."},
    };
    const int before =
        tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00001ST")).toInt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = cli(c.options + add);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // A refused login writes nothing, so the number of years stays as it was.
        EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00001ST")).toInt(),
                  before);
    }
    // Named in lower case and without a password, the lone user is let in and the year is added.
    EXPECT_EQ(cli(QStringList{"--user", "admin"} + add).exitCode, 0);
}

} // namespace
