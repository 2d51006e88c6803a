#include "shell/LoginPresence.h"
#include "LoginFixture.h"
#include "shell/Modules.h"
#include "shell/PasswordHash.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using Kind = ScriptedMessages::Kind;

namespace {

constexpr int kStale = 60;

class LoginPresenceTest : public ::testing::Test, public LoginFixture
{
protected:
    LoginPresenceTest() { login->setStaleSeconds(kStale); }

    std::optional<Row> row(const QString& user)
    {
        return ad().firstRow(QStringLiteral("SELECT * FROM D00011AD WHERE USERNAME = :u"),
                             {{QStringLiteral("u"), user}});
    }
    // A second program of this account on this workstation, as the command line beside the
    // desktop program.
    std::unique_ptr<TV2Login> secondProgram()
    {
        auto other =
            std::make_unique<TV2Login>(*registry, *connect, messages, prompt, picker, workstation);
        other->setStaleSeconds(kStale);
        return other;
    }
};

// Another workstation's row counts while its program refreshes it; once it has not been
// refreshed for the stale period it is cleared by the next login, which says so.
TEST_F(LoginPresenceTest, RowOfAnotherWorkstationCountsUntilItGoesStale)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct
    {
        const char* name;
        int age; // seconds since the row was last refreshed
        int result;
    } cases[] = {
        {"refreshed a moment ago", 5, kLoginAlreadyLoggedIn},
        {"just within the period", kStale - 5, kLoginAlreadyLoggedIn},
        {"past the period", kStale + 5, kLoginOk},
    };
    addUserWithLastFirm(QStringLiteral("JAN"));
    for (const auto& c : cases) {
        messages.clear();
        ad().exec(QStringLiteral("DELETE FROM D00011AD"));
        const QDateTime refreshed = now.addSecs(-c.age);
        addLoggedIn(QStringLiteral("JAN"), QStringLiteral("STACJA2"), QStringLiteral("10.0.0.2"),
                    root + QStringLiteral("/NET"), refreshed);
        TV2User user;
        TV2Firm firm;
        ASSERT_EQ(logIn(user, firm), c.result) << c.name;
        const QString text =
            c.result == kLoginOk
                ? QStringLiteral("Rejestracja użytkownika \"JAN\" na stanowisku STACJA2 była "
                                 "nieaktualna (ostatni sygnał programu: %1) i została usunięta.")
                      .arg(refreshed.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")))
                : QStringLiteral("Użytkownik \"JAN\" jest już zalogowany.");
        EXPECT_EQ(messages.texts(), QStringList{text}) << c.name;
        EXPECT_EQ(row(QStringLiteral("JAN"))->str(QStringLiteral("COMPUTERNAME")),
                  c.result == kLoginOk ? QStringLiteral("STACJA1") : QStringLiteral("STACJA2"))
            << c.name;
        if (c.result == kLoginOk)
            login->LogOut(ModuleST, user, false, false, firm);
    }
}

// Rows of programs long gone stop nobody: not a user who holds the module, not another
// user's, which goes with the next login; rows being refreshed stay.
TEST_F(LoginPresenceTest, StaleRowsOfOthersNeitherHoldTheModuleNorStay)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * kStale);
    ad().exec(QStringLiteral("INSERT INTO D00011AD (MODUL, USERNAME, LOGINTIME, COMPUTERNAME, "
                             "LOCKMODUL) VALUES ('ST', 'NAPRAWA', :t, 'STACJA3', 1)"),
              {{QStringLiteral("t"), old}});
    addLoggedIn(QStringLiteral("EWA"), QStringLiteral("STACJA2"), QStringLiteral("10.0.0.2"),
                root + QStringLiteral("/NET"), old);
    addLoggedIn(QStringLiteral("OLA"), QStringLiteral("STACJA4"), QStringLiteral("10.0.0.4"),
                root + QStringLiteral("/NET"));
    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(logIn(user, firm), kLoginOk);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_FALSE(row(QStringLiteral("NAPRAWA")));
    EXPECT_FALSE(row(QStringLiteral("EWA")));
    EXPECT_TRUE(row(QStringLiteral("OLA")));
}

// Two programs of one user on one workstation (the desktop program and the command line):
// the second is refused, the first keeps its registration; once the first has logged out,
// the second gets in.
TEST_F(LoginPresenceTest, SecondProgramOnThisWorkstationIsRefused)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User first, second;
    TV2Firm firstFirm, secondFirm;
    ASSERT_EQ(logIn(first, firstFirm), kLoginOk);
    const QDateTime registered =
        row(QStringLiteral("JAN"))->value(QStringLiteral("LOGINTIME")).toDateTime();

    auto other = secondProgram();
    EXPECT_EQ(other->LogIn(ModuleST, second, true, true, false, true, secondFirm),
              kLoginAlreadyLoggedIn);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Użytkownik \"JAN\" jest już zalogowany.")});
    ASSERT_TRUE(row(QStringLiteral("JAN")));
    EXPECT_EQ(row(QStringLiteral("JAN"))->value(QStringLiteral("LOGINTIME")).toDateTime(),
              registered);

    login->LogOut(ModuleST, first, false, false, firstFirm);
    EXPECT_EQ(other->LogIn(ModuleST, second, true, true, false, true, secondFirm), kLoginOk);
}

// Installations of one machine keep their logins apart: the user at work in one logs in to
// another, and is still refused a second program in the first.
TEST_F(LoginPresenceTest, LoginInOneInstallationHoldsNoOther)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    LoginFixture other;
    other.login->setStaleSeconds(kStale);
    other.addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User user, there, again;
    TV2Firm firm, thereFirm, againFirm;
    ASSERT_EQ(logIn(user, firm), kLoginOk);

    EXPECT_EQ(other.logIn(there, thereFirm), kLoginOk);
    EXPECT_TRUE(other.messages.texts().isEmpty())
        << other.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(secondProgram()->LogIn(ModuleST, again, true, true, false, true, againFirm),
              kLoginAlreadyLoggedIn);
    other.login->LogOut(ModuleST, there, false, false, thereFirm);
}

// Two programs of the user on this workstation that keep their lock files in different
// folders (two system accounts): the row decides. While its process runs the second program
// is refused and the row stays; once that process is gone the row goes at once.
TEST_F(LoginPresenceTest, RowOfThisWorkstationCountsWhileItsProcessRuns)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User first, second;
    TV2Firm firstFirm, secondFirm;
    ASSERT_EQ(logIn(first, firstFirm), kLoginOk);
    const QDateTime registered =
        row(QStringLiteral("JAN"))->value(QStringLiteral("LOGINTIME")).toDateTime();

    const QByteArray lockFolder = qgetenv("VORN_LOCK_DIR");
    qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("other-account-locks")).toUtf8());
    auto other = secondProgram();
    const int refused = other->LogIn(ModuleST, second, true, true, false, true, secondFirm);
    ASSERT_TRUE(row(QStringLiteral("JAN")));
    const QDateTime kept =
        row(QStringLiteral("JAN"))->value(QStringLiteral("LOGINTIME")).toDateTime();

    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList{});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    ad().exec(QStringLiteral("UPDATE D00011AD SET PROCESSID = :p"), {{QStringLiteral("p"), gone}});
    messages.clear();
    const int afterDeath = other->LogIn(ModuleST, second, true, true, false, true, secondFirm);
    if (lockFolder.isNull())
        qunsetenv("VORN_LOCK_DIR");
    else
        qputenv("VORN_LOCK_DIR", lockFolder);

    EXPECT_EQ(refused, kLoginAlreadyLoggedIn);
    EXPECT_EQ(kept, registered);
    EXPECT_EQ(afterDeath, kLoginOk);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    other->LogOut(ModuleST, second, false, false, secondFirm);
}

// A fresh row holding the module (the repair's) refuses everyone while its program runs, its
// mark held, and while there is no mark to go by; once the program has ended, killed outright
// included, its mark is free and the row holds nobody.
TEST_F(LoginPresenceTest, ModuleHoldGoesWithItsProgram)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    ad().exec(QStringLiteral("INSERT INTO D00011AD (MODUL, USERNAME, LOGINTIME, COMPUTERNAME, "
                             "LOCKMODUL) VALUES ('ST', 'NAPRAWA', :t, 'STACJA3', 1)"),
              {{QStringLiteral("t"), QDateTime::currentDateTime()}});
    const QString markFile = ad().folder() + QStringLiteral("/ST-NAPRAWA.hold");
    struct
    {
        const char* name;
        bool markFileLeft;
        bool markHeld;
        int result;
    } cases[] = {
        {"no mark", false, false, kLoginModuleLocked},
        {"the repair runs", true, true, kLoginModuleLocked},
        {"the repair was killed", true, false, kLoginOk},
    };
    for (const auto& c : cases) {
        QFile::remove(markFile);
        if (c.markFileLeft) {
            QFile left(markFile);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        }
        ModuleHoldMark mark(ad().folder(), QStringLiteral("ST"), QStringLiteral("NAPRAWA"));
        if (c.markHeld) {
            ASSERT_TRUE(mark.take());
        }
        messages.clear();
        TV2User user;
        TV2Firm firm;
        EXPECT_EQ(logIn(user, firm), c.result) << c.name;
        if (c.result == kLoginOk) {
            login->LogOut(ModuleST, user, false, false, firm);
        } else {
            EXPECT_EQ(messages.ofKind(Kind::Error).size(), 1) << c.name;
        }
    }
}

// A program whose row was cleared while it could not refresh it logs out without removing
// the registration another workstation has made since.
TEST_F(LoginPresenceTest, LogOutRemovesOnlyItsOwnRow)
{
    addUserWithLastFirm(QStringLiteral("JAN"));
    TV2User user;
    TV2Firm firm;
    ASSERT_EQ(logIn(user, firm), kLoginOk);
    ad().exec(QStringLiteral("UPDATE D00011AD SET COMPUTERNAME = 'STACJA2', IP = '10.0.0.2'"));
    login->LogOut(ModuleST, user, false, false, firm);
    ASSERT_TRUE(row(QStringLiteral("JAN")));
    EXPECT_EQ(row(QStringLiteral("JAN"))->str(QStringLiteral("COMPUTERNAME")),
              QStringLiteral("STACJA2"));
}

// A digest of fewer iterations than new ones take is replaced at the next login.
TEST_F(LoginPresenceTest, WeakerDigestIsReplacedAtLogin)
{
    SetPasswordIterationsForTests(500);
    const QString weak = HashPassword(QStringLiteral("tajne"));
    SetPasswordIterationsForTests(1000);
    const qint64 jan = addUser(QStringLiteral("JAN"), weak);
    addUser(QStringLiteral("EWA"), QString());
    const qint64 firmId = addFirm(1, QStringLiteral("Firma"));
    grantFirm(jan, firmId);
    setLastFirm(jan, firmId);
    prompt.add(QStringLiteral("JAN"), QStringLiteral("tajne"));
    TV2User user;
    TV2Firm firm;
    ASSERT_EQ(logIn(user, firm), kLoginOk);
    const QString stored = ad().scalar(QStringLiteral("SELECT HASLO FROM D00013AD WHERE ID = :id"),
                                       {{QStringLiteral("id"), jan}})
                               .toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$"))) << stored.toStdString();
    EXPECT_TRUE(VerifyPassword(stored, QStringLiteral("tajne")).matches);
}

// The keeper refreshes its row from a thread of its own, writes it again when it has gone,
// leaves alone a registration made elsewhere meanwhile, and stops when told.
TEST_F(LoginPresenceTest, KeeperRefreshesAndRestoresItsRow)
{
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    addLoggedIn(QStringLiteral("JAN"), QStringLiteral("STACJA1"), QStringLiteral("10.0.0.1"),
                root + QStringLiteral("/NET"), old);
    LoginRecord own;
    own.module = QStringLiteral("ST");
    own.user = QStringLiteral("JAN");
    own.computer = QStringLiteral("STACJA1");
    own.ip = QStringLiteral("10.0.0.1");
    own.netFileDir = root + QStringLiteral("/NET");
    LoginKeeper keeper(ad().folder(), own, 20);
    const auto waitForRefreshes = [&](int count) {
        QElapsedTimer waited;
        waited.start();
        while (keeper.refreshes() < count && waited.elapsed() < 10000)
            QThread::msleep(10);
        return keeper.refreshes() >= count;
    };
    ASSERT_TRUE(waitForRefreshes(1));
    EXPECT_GT(row(QStringLiteral("JAN"))->value(QStringLiteral("LOGINTIME")).toDateTime(), old);

    ad().exec(QStringLiteral("DELETE FROM D00011AD"));
    ASSERT_TRUE(waitForRefreshes(keeper.refreshes() + 2));
    ASSERT_TRUE(row(QStringLiteral("JAN")));
    EXPECT_EQ(row(QStringLiteral("JAN"))->str(QStringLiteral("COMPUTERNAME")),
              QStringLiteral("STACJA1"));

    ad().exec(QStringLiteral("UPDATE D00011AD SET COMPUTERNAME = 'STACJA2', IP = '10.0.0.2'"));
    ASSERT_TRUE(waitForRefreshes(keeper.refreshes() + 2));
    EXPECT_EQ(ad().scalar(QStringLiteral("SELECT COUNT(*) FROM D00011AD")).toInt(), 1);
    EXPECT_EQ(row(QStringLiteral("JAN"))->str(QStringLiteral("COMPUTERNAME")),
              QStringLiteral("STACJA2"));

    keeper.stop();
    const int stopped = keeper.refreshes();
    QThread::msleep(100);
    EXPECT_EQ(keeper.refreshes(), stopped);
}

// Refreshes that keep failing are told to the user, once, before the row can go stale; the
// keeper goes on trying.
TEST_F(LoginPresenceTest, KeeperTellsTheUserWhenRefreshesKeepFailing)
{
    LoginRecord own;
    own.module = QStringLiteral("ST");
    own.user = QStringLiteral("JAN");
    own.computer = QStringLiteral("STACJA1");
    own.ip = QStringLiteral("10.0.0.1");
    ScriptedMessages told;
    LoginKeeper keeper(ad().folder(), own, 20, &told);
    const auto waitUntil = [&](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        QCoreApplication::processEvents();
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return keeper.refreshes() >= 1; }));
    EXPECT_TRUE(told.messages().isEmpty());

    ad().exec(QStringLiteral("DROP TABLE D00011AD"));
    ASSERT_TRUE(waitUntil([&] { return keeper.failures() >= kRefreshFailuresToTell + 2; }));
    ASSERT_EQ(told.messages().size(), 1);
    EXPECT_EQ(told.messages().first().kind, ScriptedMessages::Kind::Warning);
    EXPECT_TRUE(told.messages().first().text.startsWith(
        QStringLiteral("Nie udało się odświeżyć rejestracji użytkownika \"JAN\"")))
        << told.messages().first().text.toStdString();
}

} // namespace
