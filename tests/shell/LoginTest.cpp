/*
 * Exercises the login of the ST module against a scratch administration database that LoginFixture
 * prepares. Each test seeds users, firms, grants and login rows, then queues the identification
 * entries, the answers to questions and the firm picks. It calls logIn, LogIn, LogOut, ChangeFirm,
 * LastYear or SaveLastYear and checks the result code, the messages raised and the rows left in
 * the D000xxAD tables. The queued inputs must match the attempts and questions a test expects.
 * Tests that break a table by renaming it rename it back, so later steps see the schema whole.
 */
#include "LoginFixture.h"
#include "shell/Modules.h"
#include "shell/PasswordHash.h"
#include "store/Scope.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using Kind = ScriptedMessages::Kind;

namespace {

// Joins gtest's Test with LoginFixture, so every TEST_F gets a new fixture object with its own
// root folder, database, prompt, picker and message recorder.
class LoginTest : public ::testing::Test, public LoginFixture
{
};

// The lone user has no password and a stored last firm. The test expects no dialog, no chooser and
// no message, one login row, and firm number 1 noted in that row.
TEST_F(LoginTest, LonePasswordlessUserNeedsNoDialog)
{
    // An empty QString is stored as "no password".
    const qint64 admin = addUser(QStringLiteral("ADMIN"), QString());
    const qint64 firm = addFirm(1, QStringLiteral("Firma Demo"));
    grantFirm(admin, firm);
    setLastFirm(admin, firm);
    TV2User user;
    TV2Firm chosen;
    EXPECT_EQ(logIn(user, chosen), kLoginOk);
    // prompt.shown counts how often the identification dialog appeared.
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_TRUE(picker.shown.isEmpty()); // the last firm is taken without the chooser
    EXPECT_EQ(user.Identyfikator, QStringLiteral("ADMIN"));
    EXPECT_EQ(chosen.Numer, 1);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(loggedInRows(QStringLiteral("ADMIN")), 1);
    // The FIRM column of the login row is expected to carry the firm's number, not the id that
    // addFirm returned.
    EXPECT_EQ(ad().scalar(QStringLiteral("SELECT FIRM FROM D00011AD")).toInt(), 1);
}

// A tool told who works identifies even the lone user: someone else's name or a password
// where there is none must not let him in, and the given firm is taken, not the last one.
TEST_F(LoginTest, LoneUserIsIdentifiedWhenTheCallerSaysWhoWorks)
{
    const qint64 admin = addUser(QStringLiteral("ADMIN"), QString());
    const qint64 first = addFirm(1, QStringLiteral("Pierwsza"));
    const qint64 second = addFirm(2, QStringLiteral("Druga"));
    grantFirm(admin, first);
    grantFirm(admin, second);
    setLastFirm(admin, first);
    // Together these options force the dialog even for a lone user and skip the stored last firm,
    // so the chooser decides the firm.
    LoginOptions told;
    told.offerAdministrator = false;
    told.alwaysIdentify = true;
    told.ignoreLastFirm = true;

    // Each failing case queues one identification and one "no" to the retry question, so every
    // case ends after a single attempt.
    struct
    {
        const char* identifier;
        const char* password;
        int result;
    } cases[] = {
        {"NIKT", "x", kLoginUnknownUser},
        {"ADMIN", "x", kLoginWrongPassword},
    };
    for (const auto& c : cases) {
        prompt.add(QString::fromLatin1(c.identifier), QString::fromLatin1(c.password));
        messages.answer(false);
        TV2User user;
        TV2Firm firm;
        // LogIn is called directly rather than through logIn, because only this call takes the
        // options.
        EXPECT_EQ(login->LogIn(ModuleST, user, told, firm), c.result) << c.identifier;
        EXPECT_FALSE(user.isSet()) << c.identifier;
        EXPECT_EQ(loggedInRows(QStringLiteral("ADMIN")), 0) << c.identifier;
    }

    // A lowercase identifier with no password is expected to match ADMIN, so identifiers compare
    // without regard to case.
    prompt.add(QStringLiteral("admin"), QString());
    // The picker answers firm number 2 even though firm 1 is stored as the last firm, because
    // ignoreLastFirm is set.
    picker.script.push_back(2);
    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(login->LogIn(ModuleST, user, told, firm), kLoginOk);
    EXPECT_EQ(user.Identyfikator, QStringLiteral("ADMIN"));
    EXPECT_EQ(firm.Numer, 2);
    // Exactly one chooser appears, for the successful attempt only.
    EXPECT_EQ(picker.shown.size(), 1);
    // No password stays none: not a digest of the empty text.
    EXPECT_TRUE(ad().scalar(QStringLiteral("SELECT HASLO FROM D00013AD")).toString().isEmpty());
}

// Each of the three wrong passwords is answered "retry". After the third, the login ends with
// kLoginTooManyAttempts, a single AD_0132 error and no fourth dialog.
TEST_F(LoginTest, ThreeWrongPasswordsEndTheLogin)
{
    addUser(QStringLiteral("JAN"), HashPassword(QStringLiteral("dobre")));
    // With a second user, the installation is not a lone-user one.
    addUser(QStringLiteral("EWA"), HashPassword(QStringLiteral("inne")));
    // The identifier matches JAN apart from case, so each failure comes from the password.
    for (int i = 0; i < 3; ++i)
        prompt.add(QStringLiteral("jan"), QStringLiteral("zle"));
    messages.answers({true, true, true});
    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(logIn(user, firm), kLoginTooManyAttempts);
    EXPECT_EQ(prompt.shown, 3);
    const auto errors = messages.ofKind(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].code, QStringLiteral("AD_0132"));
    EXPECT_TRUE(errors[0].text.endsWith(
        QStringLiteral("Przekroczono dopuszczalną liczbę prób wejścia do programu.")));
    // The first question is the retry offer that follows a wrong password.
    EXPECT_EQ(
        messages.questions().first(),
        QStringLiteral("Podane hasło jest nieprawidłowe.\r\nCzy chcesz ponowić próbę logowania?"));
    EXPECT_FALSE(user.isSet());
}

// Each case makes one attempt and answers "no". The test checks the result code and that exactly
// one retry question was asked, word for word.
TEST_F(LoginTest, FailedAttemptsAnsweredNoGiveTheirCodes)
{
    addUser(QStringLiteral("JAN"), HashPassword(QStringLiteral("dobre")));
    // RightsWith({1}) leaves BEZ without the right this module needs, which gives
    // kLoginNoModuleRight.
    addUser(QStringLiteral("BEZ"), HashPassword(QStringLiteral("x")), RightsWith({1}));
    struct
    {
        const char* name;
        QString ident, password;
        int expected;
        QString question;
    } cases[] = {
        {"unknown", "NIKT", "x", kLoginUnknownUser,
         "Nie znaleziono użytkownika o identyfikatorze \"NIKT\".\r\nCzy chcesz ponowić próbę "
         "logowania?"},
        {"wrong password", "JAN", "zle", kLoginWrongPassword,
         "Podane hasło jest nieprawidłowe.\r\nCzy chcesz ponowić próbę logowania?"},
        {"no module right", "BEZ", "x", kLoginNoModuleRight,
         "Użytkownik o identyfikatorze \"BEZ\" nie ma uprawnień\r\ndo uruchamiania programu VORN "
         "2000 - ST.\r\n\r\nCzy chcesz ponowić próbę logowania?"},
    };
    for (const auto& c : cases) {
        // The recorder is cleared per case, so questions() holds only the current case's question.
        messages.clear();
        prompt.add(c.ident, c.password);
        messages.answer(false);
        TV2User user;
        TV2Firm firm;
        EXPECT_EQ(logIn(user, firm), c.expected) << c.name;
        EXPECT_EQ(messages.questions(), QStringList{c.question}) << c.name;
    }
}

// A stored value that is not a digest counts as a plain-text password. Typing it logs in, and the
// stored value is replaced by a digest that verifies the same text.
TEST_F(LoginTest, PlainTextPasswordIsAcceptedOnceAndRehashed)
{
    const qint64 jan = addUser(QStringLiteral("JAN"), QStringLiteral("stare"));
    addUser(QStringLiteral("EWA"), QString());
    const qint64 firm = addFirm(1, QStringLiteral("Firma"));
    grantFirm(jan, firm);
    setLastFirm(jan, firm);
    prompt.add(QStringLiteral("JAN"), QStringLiteral("stare"));
    TV2User user;
    TV2Firm chosen;
    ASSERT_EQ(logIn(user, chosen), kLoginOk);
    const QString stored = ad().scalar(QStringLiteral("SELECT HASLO FROM D00013AD WHERE ID = :id"),
                                       {{QStringLiteral("id"), jan}})
                               .toString();
    EXPECT_TRUE(IsPasswordDigest(stored));
    EXPECT_TRUE(VerifyPassword(stored, QStringLiteral("stare")).matches);
}

// A login row of this workstation left from an earlier run is expected to be replaced by a new
// one, not refused as a second login.
TEST_F(LoginTest, StaleRegistrationOfThisWorkstationIsReplaced)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    // The station, address and net folder are meant to be this workstation's own. The login time
    // is years old.
    addLoggedIn(QStringLiteral("JAN"), QStringLiteral("STACJA1"), QStringLiteral("10.0.0.1"),
                root + QStringLiteral("/NET"), QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    TV2User user;
    TV2Firm chosen;
    EXPECT_EQ(logIn(user, chosen), kLoginOk);
    EXPECT_EQ(loggedInRows(QStringLiteral("JAN")), 1);
    const auto row = ad().firstRow(QStringLiteral("SELECT LOGINTIME FROM D00011AD"));
    // A year later than the old row's proves that LOGINTIME was written anew, not kept.
    EXPECT_GT(row->value(QStringLiteral("LOGINTIME")).toDateTime().date().year(), 2020);
}

// JAN already has a row from another station. The login is refused with one information message,
// and that row is left in place.
TEST_F(LoginTest, UserWorkingOnAnotherComputerIsRefused)
{
    addUser(QStringLiteral("JAN"), QString());
    addLoggedIn(QStringLiteral("JAN"), QStringLiteral("STACJA2"), QStringLiteral("10.0.0.2"),
                root + QStringLiteral("/NET"));
    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(logIn(user, firm), kLoginAlreadyLoggedIn);
    ASSERT_EQ(messages.ofKind(Kind::Information).size(), 1);
    EXPECT_EQ(messages.ofKind(Kind::Information)[0].text,
              QStringLiteral("Użytkownik \"JAN\" jest już zalogowany."));
    EXPECT_EQ(loggedInRows(QStringLiteral("JAN")), 1); // the other workstation's row stays
}

// Another user's row records NetFileDir on a mapped drive, while this station uses a UNC path. The
// test expects kLoginRegistryFault, one AD_0021 error naming both sides, and no row for JAN.
TEST_F(LoginTest, UncPathAgainstMappedDriveIsRefused)
{
    addUser(QStringLiteral("JAN"), QString());
    addLoggedIn(QStringLiteral("EWA"), QStringLiteral("STACJA2"), QStringLiteral("10.0.0.2"),
                QStringLiteral("N:\\VORN\\NET"));
    setOwnNetFileDir(QStringLiteral("\\\\SERWER\\VORN\\NET"));
    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(logIn(user, firm), kLoginRegistryFault);
    const auto errors = messages.ofKind(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].code, QStringLiteral("AD_0021"));
    EXPECT_TRUE(errors[0].text.contains(
        QStringLiteral("• \"NetFileDir\" lokalny: \\\\SERWER\\VORN\\NET\r\n")));
    EXPECT_TRUE(
        errors[0].text.contains(QStringLiteral("użytkownika \"EWA\"\r\njest nieprawidłowy")));
    EXPECT_EQ(loggedInRows(QStringLiteral("JAN")), 0);
}

// This is the reverse of the previous case: this station uses a mapped drive and the other row a
// UNC path. A question defaulting to "no" offers to adopt the other path. Answering "yes" writes
// that path to the registry object and to the LocalMachine store.
TEST_F(LoginTest, MappedDriveAgainstUncPathMayTakeTheOtherPath)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    addLoggedIn(QStringLiteral("EWA"), QStringLiteral("STACJA2"), QStringLiteral("10.0.0.2"),
                QStringLiteral("\\\\SERWER\\VORN\\NET"));
    setOwnNetFileDir(QStringLiteral("N:\\VORN\\NET"));
    messages.answer(true);
    TV2User user;
    TV2Firm chosen;
    EXPECT_EQ(logIn(user, chosen), kLoginOk);
    ASSERT_EQ(messages.ofKind(Kind::Question).size(), 1);
    const auto q = messages.ofKind(Kind::Question)[0];
    EXPECT_EQ(q.defaultAnswer, DefaultAnswer::No);
    EXPECT_TRUE(q.text.endsWith(QStringLiteral(
        "Czy chcesz przejąć ustawienia rejestrowe innego użytkownika i uruchomić program?")));
    EXPECT_EQ(registry->Path(ModuleST, pkNetFileDir), QStringLiteral("\\\\SERWER\\VORN\\NET"));
    EXPECT_EQ(store
                  ->read(Hive::LocalMachine, TV2Registry::ModuleKey(ModuleST),
                         QStringLiteral("NetFileDir"))
                  .value(),
              QStringLiteral("\\\\SERWER\\VORN\\NET"));
}

// The last firm's folder is deleted, so the chooser must appear with both granted firms. Picking
// number 2 stores that firm's id as LASTFIRMAID.
TEST_F(LoginTest, LastFirmWithoutItsFolderLeadsToTheChooser)
{
    const qint64 jan = addUser(QStringLiteral("JAN"), QString());
    const qint64 gone = addFirm(1, QStringLiteral("Zlikwidowana"));
    const qint64 other = addFirm(2, QStringLiteral("Druga"));
    grantFirm(jan, gone);
    grantFirm(jan, other);
    setLastFirm(jan, gone);
    // FirmFolder(root, 1) is the folder of the firm numbered 1, which makes "gone" unusable.
    QDir(FirmFolder(root, 1)).removeRecursively();
    picker.script.push_back(2);
    TV2User user;
    TV2Firm chosen;
    EXPECT_EQ(logIn(user, chosen), kLoginOk);
    ASSERT_EQ(picker.shown.size(), 1);
    EXPECT_EQ(picker.shown[0].size(), 2);
    EXPECT_EQ(chosen.Numer, 2);
    EXPECT_EQ(ad().scalar(QStringLiteral("SELECT LASTFIRMAID FROM D00012AD")).toLongLong(), other);
}

// Firm 1 is granted directly and firm 3 through group 7, via membership in D00006AD and the
// group's right row in D00003AD. Firm 2 is granted neither way, so the chooser must list only
// numbers 1 and 3.
TEST_F(LoginTest, ChooserListsOnlyPermittedFirms)
{
    const qint64 jan = addUser(QStringLiteral("JAN"), QString());
    const qint64 a = addFirm(1, QStringLiteral("Pierwsza"));
    addFirm(2, QStringLiteral("Cudza"));
    const qint64 c = addFirm(3, QStringLiteral("Grupowa"));
    grantFirm(jan, a);
    ad().exec(QStringLiteral("INSERT INTO D00006AD (uzytkid, grupaid) VALUES (:u, 7)"),
              {{QStringLiteral("u"), jan}});
    ad().exec(
        QStringLiteral(
            "INSERT INTO D00003AD (grupaid, modulid, firmaid, uprawnienia) VALUES (7, 8, :f, '1')"),
        {{QStringLiteral("f"), c}});
    TV2User user;
    TV2Firm firm;
    // The picker has nothing queued.
    EXPECT_EQ(logIn(user, firm), kLoginCancelled); // the chooser is cancelled
    ASSERT_EQ(picker.shown.size(), 1);
    QList<int> numbers;
    for (const auto& f : picker.shown[0])
        numbers << f.numer;
    // Sorting makes the check independent of the order in which the chooser lists firms.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int>{1, 3}));
    EXPECT_EQ(loggedInRows(QStringLiteral("JAN")), 0); // cancelling logs out
}

// Firm data at version 11 or 9 logs in with one warning, newer or older than required. Version 0
// has no data at all and fails with -1 and one error.
TEST_F(LoginTest, DataVersionChecks)
{
    struct
    {
        const char* name;
        int version;
        int expected;
        QString fragment;
        Kind kind;
    } cases[] = {
        {"newer", 11, kLoginOk, "w wersji nowszej niż wymagana", Kind::Warning},
        {"older", 9, kLoginOk, "w wersji starszej niż wymagana", Kind::Warning},
        {"missing", 0, -1, "Wystąpił błąd podczas odczytu wersji bazy danych modułu ST.",
         Kind::Error},
    };
    // numer is never changed: each case has its own fixture, so firm number 1 never collides.
    int numer = 1;
    for (const auto& c : cases) {
        // A second LoginFixture separate from the test's own gives each case an empty database and
        // its own message recorder.
        LoginFixture f;
        const qint64 jan = f.addUser(QStringLiteral("JAN"), QString());
        const qint64 firm = f.addFirm(numer, QStringLiteral("Firma"), c.version);
        // The folder is created so that the failure comes from reading the version, not from a
        // missing folder.
        if (c.version == 0)
            QDir().mkpath(FirmFolder(f.root, numer)); // a folder without data
        f.grantFirm(jan, firm);
        f.setLastFirm(jan, firm);
        TV2User user;
        TV2Firm chosen;
        EXPECT_EQ(f.logIn(user, chosen), c.expected) << c.name;
        const auto shown = f.messages.ofKind(c.kind);
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_TRUE(shown[0].text.contains(c.fragment)) << c.name;
    }
}

// A row of another user with LOCKMODUL 1 holds the module exclusively. The login stops with
// kLoginModuleLocked and one AD_0014 message naming that user.
TEST_F(LoginTest, ModuleHeldExclusivelyStopsTheLogin)
{
    addUser(QStringLiteral("JAN"), QString());
    ad().exec(QStringLiteral("INSERT INTO D00011AD (MODUL, USERNAME, LOGINTIME, LOCKMODUL) "
                             "VALUES ('ST', 'EWA', :t, 1)"),
              {{QStringLiteral("t"), QDateTime::currentDateTime()}});
    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(logIn(user, firm), kLoginModuleLocked);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].code, QStringLiteral("AD_0014"));
    EXPECT_TRUE(messages.messages()[0].text.contains(
        QStringLiteral("Użytkownik \"EWA\" wykonuje operacje")));
}

// After logging in, an archive row for firm number 1 is added, and the clock is set exactly ten
// days after it. That is already enough for the reminder question. LogOut returns true when the
// reminder was shown and answered "yes". In every case checked here it returns false when no
// reminder was shown.
TEST_F(LoginTest, LogOutRemovesRegistrationAndRemindsOfArchiving)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User user;
    TV2Firm chosen;
    ASSERT_EQ(logIn(user, chosen), kLoginOk);
    ad().exec(QStringLiteral("INSERT INTO D00001AD (MODULID, NUMER, ARCHDATE) VALUES (8, 1, :d)"),
              {{QStringLiteral("d"), QDateTime(QDate(2026, 1, 1), QTime(12, 0))}});
    // setClock replaces the current time that LogOut compares with ARCHDATE.
    login->setClock([] { return QDateTime(QDate(2026, 1, 11), QTime(12, 0)); });
    messages.answer(true);
    // The login row is removed whatever the reminder does.
    EXPECT_TRUE(login->LogOut(ModuleST, user, false, true, chosen));
    EXPECT_EQ(loggedInRows(QStringLiteral("JAN")), 0);
    const auto q = messages.ofKind(Kind::Question);
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0].caption, QStringLiteral("Przypomnienie"));
    EXPECT_TRUE(q[0].text.startsWith(
        QStringLiteral("UWAGA !!!\r\nDane firmy \"Firma\" w module ST były po raz "
                       "ostatni archiwizowane\r\nponad 10 dni temu.")));

    // Six days after archiving there is nothing to remind of.
    messages.clear();
    // Six days after the archive date is below the threshold, so LogOut returns false and raises
    // nothing.
    login->setClock([] { return QDateTime(QDate(2026, 1, 7), QTime(12, 0)); });
    EXPECT_FALSE(login->LogOut(ModuleST, user, false, true, chosen));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// LastYear gives -1 both with no row for the user and with a row that has a last firm but no saved
// year. After SaveLastYear, it returns the saved year.
TEST_F(LoginTest, LastYearIsKeptPerUser)
{
    const qint64 jan = addUser(QStringLiteral("JAN"), QString());
    EXPECT_EQ(login->LastYear(ModuleST, jan), -1);
    setLastFirm(jan, 1);
    EXPECT_EQ(login->LastYear(ModuleST, jan), -1);
    EXPECT_TRUE(login->SaveLastYear(ModuleST, jan, 2026));
    EXPECT_EQ(login->LastYear(ModuleST, jan), 2026);
}

// Reading or storing what only serves the user's convenience stops nothing, but a failure is
// told instead of passing unnoticed.
TEST_F(LoginTest, FailuresOfTheConveniencesAreTold)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User user;
    TV2Firm chosen;
    ASSERT_EQ(logIn(user, chosen), kLoginOk);
    // Each case names the table to break, the call that must still run, and the start of the
    // single warning that is expected.
    struct Case
    {
        const char* table;
        std::function<void()> act;
        QString told;
    };
    const QList<Case> cases{
        {"D00001AD", [&] { EXPECT_FALSE(login->LogOut(ModuleST, user, false, true, chosen)); },
         QStringLiteral("Nie udało się odczytać daty archiwizacji danych firmy \"Firma\" w "
                        "module ST:")},
        {"D00012AD", [&] { EXPECT_EQ(login->LastYear(ModuleST, user.ID), -1); },
         QStringLiteral("Nie udało się odczytać ostatnio wybranego roku obrachunkowego:")},
        {"D00012AD", [&] { EXPECT_FALSE(login->SaveLastYear(ModuleST, user.ID, 2026)); },
         QStringLiteral("Nie udało się zapisać wybranego roku obrachunkowego:")},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with the case's warning text.
        SCOPED_TRACE(c.told.toStdString());
        // Renaming the table makes the statement in the call fail. The table is renamed back at
        // the end of the iteration, because two cases share D00012AD.
        ad().exec(QStringLiteral("ALTER TABLE %1 RENAME TO GONE").arg(QLatin1String(c.table)));
        messages.clear();
        c.act();
        const auto warnings = messages.ofKind(Kind::Warning);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].text.startsWith(c.told)) << warnings[0].text.toStdString();
        ad().exec(QStringLiteral("ALTER TABLE GONE RENAME TO %1").arg(QLatin1String(c.table)));
    }
}

// The firm the user works on is only noted in the login row: a failed note stops nothing and
// is told.
TEST_F(LoginTest, FirmNotNotedInTheRegistrationIsTold)
{
    // JAN can work on a second firm, number 2. The login table is then renamed away before the
    // firm change.
    const qint64 jan = addUserWithLastFirm(QStringLiteral("JAN"));
    grantFirm(jan, addFirm(2, QStringLiteral("Druga")));
    TV2User user;
    TV2Firm firm;
    ASSERT_EQ(logIn(user, firm), kLoginOk);
    ad().exec(QStringLiteral("ALTER TABLE D00011AD RENAME TO GONE"));
    picker.script.push_back(2);
    messages.clear();
    // ChangeFirm still switches to firm 2 and returns true. The failed note in the login row only
    // adds one warning.
    EXPECT_TRUE(login->ChangeFirm(ModuleST, user, false, false, firm));
    EXPECT_EQ(firm.Numer, 2);
    const auto warnings = messages.ofKind(Kind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].text.startsWith(
        QStringLiteral("Nie udało się zapisać w rejestracji użytkownika \"JAN\" firmy, na "
                       "której pracuje:")))
        << warnings[0].text.toStdString();
    ad().exec(QStringLiteral("ALTER TABLE GONE RENAME TO D00011AD"));
}

// Needs no database: rights strings are tested alone.
TEST(Rights, UnionAndRangeRules)
{
    TV2User user;
    // The union keeps a position set in either string: "100" and "001" give rights 1 and 3 but not
    // 2, so positions count from 1.
    user.ModuleRights = UniteRights(QStringLiteral("100"), QStringLiteral("001"));
    EXPECT_TRUE(user.HasModuleRight(1));
    EXPECT_FALSE(user.HasModuleRight(2));
    EXPECT_TRUE(user.HasModuleRight(3));
    EXPECT_TRUE(user.HasModuleRight(0)); // outside 1..255: always allowed
    EXPECT_TRUE(user.HasModuleRight(256));
    ScriptedMessages m;
    // When a message recorder is passed, a denied right is also reported. A module right gives
    // AD_0133 and a firm right gives AD_0134, one message each.
    EXPECT_FALSE(user.HasModuleRight(41, &m));
    EXPECT_FALSE(user.HasFirmRight(81, &m));
    ASSERT_EQ(m.messages().size(), 2);
    EXPECT_EQ(m.messages()[0].code, QStringLiteral("AD_0133"));
    EXPECT_EQ(m.messages()[1].code, QStringLiteral("AD_0134"));
    EXPECT_TRUE(m.messages()[1].text.endsWith(QStringLiteral("Brak uprawnień")));
}

} // namespace

namespace {

// When the firm has no archive row of its own, the row with NUMER 0 marks where counting starts.
// Without it, nothing is counted and no reminder appears.
TEST_F(LoginTest, NeverArchivedFirmCountsFromTheModulesStart)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User user;
    TV2Firm chosen;
    ASSERT_EQ(logIn(user, chosen), kLoginOk);
    login->setClock([] { return QDateTime(QDate(2026, 1, 20), QTime(12, 0)); });
    // No start recorded: nothing to count from, no reminder.
    EXPECT_FALSE(login->LogOut(ModuleST, user, false, true, chosen));
    EXPECT_TRUE(messages.messages().isEmpty());

    // The start is nineteen days before the clock, past the threshold, so the "not yet archived"
    // reminder is asked. The answer "no" makes LogOut return false.
    ad().exec(QStringLiteral("INSERT INTO D00001AD (MODULID, NUMER, ARCHDATE) VALUES (8, 0, :d)"),
              {{QStringLiteral("d"), QDateTime(QDate(2026, 1, 1), QTime(12, 0))}});
    messages.answer(false);
    EXPECT_FALSE(login->LogOut(ModuleST, user, false, true, chosen));
    ASSERT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(messages.questions()[0].startsWith(QStringLiteral(
        "UWAGA !!!\r\nDane firmy \"Firma\" w module ST nie były jeszcze archiwizowane.")));
}

} // namespace
