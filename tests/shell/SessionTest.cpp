/*
 * Tests Session on a demo-like installation that the constructor seeds: the global scope, one user
 * with no password, one firm and one fiscal year. The user-facing parts are replaced by stubs that
 * count calls: a year chooser that declines, a process starter that refuses, and a splash. Start
 * logs in, opens the firm and year, and holds the single-instance name. Shutdown records the steps
 * it runs, numbered 1 to 11. A Start that fails partway leaves Shutdown running only the later
 * steps. Tests check messages, state labels, login rows, locks and those steps.
 */
#include "shell/Session.h"
#include "LoginFixture.h"
#include "common/Errors.h"
#include "shell/AdministratorLauncher.h"
#include "shell/LoginPresence.h"
#include "shell/Modules.h"
#include "shell/SingleInstance.h"
#include "store/Database.h"
#include "store/OperationLocks.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

using namespace vorn;
using namespace vorn::test;

namespace {

// Declines every offer to choose a year and counts how often it was asked.
struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override
    {
        ++shown;
        return std::nullopt;
    }
    int shown = 0;
};

// Refuses to start any process.
struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

struct CountingSplash : SplashScreen
{
    void show() override { ++shown; }
    void close() override { ++closed; }
    int shown = 0, closed = 0;
};

// A demo-like installation: one password-less user, one firm with one fiscal year.
class SessionTest : public ::testing::Test, public LoginFixture
{
protected:
    SessionTest()
    {
        // Each test gets its own new lock folder through the environment, so single-instance holds
        // from other tests do not interfere.
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("session-locks")).toUtf8());
        OpenOptions create;
        create.createSchema = true;
        create.synchronousWrites = false;
        // The global scope is created with its schema. Writes are not synchronous, which speeds up
        // the test.
        OpenScope(Scope::Global, GlobalFolder(root), create);
        userId = addUser(QStringLiteral("ADMIN"), QString());
        firmId = addFirm(1, QStringLiteral("Firma Demo"));
        grantFirm(userId, firmId);
        setLastFirm(userId, firmId);
        // The firm scope gets a single year of twelve months, closed up to the day before it
        // starts.
        auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
        firmDb->exec(
            QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO) "
                           "VALUES (1, 2026, '2026-01-01', '2026-12-31', '2025-12-31')"));
    }

    // Builds a Session over the shared store and the fixture's workstation. The stubs above serve
    // as its UI and process starter.
    std::unique_ptr<Session> makeSession()
    {
        return std::make_unique<Session>(
            *store, SessionUi{sessionMessages, prompt, picker, chooser, &splash}, workstation,
            processes);
    }

    qint64 userId = 0, firmId = 0;
    ScriptedMessages sessionMessages;
    NoChooser chooser;
    NoProcesses processes;
    CountingSplash splash;
};

// Start must open the demo without a message, without a year choice and with one splash shown and
// closed. Shutdown then runs all eleven steps, removes the login row and releases the instance
// name.
TEST_F(SessionTest, OpensTheDemoAndLogsOutOnShutdown)
{
    // A stale file in the private temp folder shows that Start empties the folder.
    const QString stale = registry->TempDir() + QStringLiteral("/ST/S2/old.tmp");
    QDir().mkpath(registry->TempDir() + QStringLiteral("/ST/S2"));
    QFile(stale).open(QIODevice::WriteOnly);

    auto session = makeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_TRUE(sessionMessages.messages().isEmpty());
    EXPECT_EQ(session->state().firmLabel, QStringLiteral("Firma Demo"));
    EXPECT_EQ(session->state().yearLabel, QStringLiteral("2026"));
    EXPECT_EQ(session->state().year.MonthCount, 12);
    EXPECT_EQ(chooser.shown, 0);
    EXPECT_EQ(splash.shown, 1);
    EXPECT_EQ(splash.closed, 1);
    EXPECT_FALSE(QFile::exists(stale)); // the private folder was emptied, not removed
    EXPECT_TRUE(QDir(registry->TempDir() + QStringLiteral("/ST/S2")).exists());
    EXPECT_EQ(loggedInRows(QStringLiteral("ADMIN")), 1);
    EXPECT_TRUE(SingleInstance::IsHeldElsewhere(Session::kInstanceName));

    session->Shutdown();
    EXPECT_EQ(session->shutdownSteps(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(loggedInRows(QStringLiteral("ADMIN")), 0);
    EXPECT_FALSE(SingleInstance::IsHeldElsewhere(Session::kInstanceName));
}

// Before Start there is nothing to build a workplace from, so workplace throws DataError.
// Afterwards, the workplace points at the session's own firm and global databases and carries the
// open year, the user and the caller's recorder.
TEST_F(SessionTest, GivesServicesAWorkplaceOfTheOpenFirm)
{
    auto session = makeSession();
    ScriptedMessages serviceMessages;
    EXPECT_THROW(session->workplace(serviceMessages), DataError); // nothing open yet
    ASSERT_TRUE(session->Start());
    const Workplace workplace = session->workplace(serviceMessages);
    EXPECT_EQ(&workplace.firm, session->firmDb());
    EXPECT_EQ(workplace.dictionaries, session->globalDb());
    EXPECT_EQ(workplace.year.Year, 2026);
    EXPECT_EQ(workplace.year.ClosedTo, QDate(2025, 12, 31));
    EXPECT_EQ(workplace.user.identifier, QStringLiteral("ADMIN"));
    EXPECT_EQ(workplace.user.name, QStringLiteral("ADMIN Kowalski"));
    EXPECT_EQ(&workplace.messages, &serviceMessages);
    // The rights of the firm: the fixture grants right 1 only.
    EXPECT_TRUE(workplace.rights.HasFirmRight(1));
    EXPECT_FALSE(workplace.rights.HasFirmRight(81));
    // The date an operation accepts is the one the next operation proposes.
    ASSERT_NE(workplace.lastOperationDate, nullptr);
    *workplace.lastOperationDate = QDate(2026, 3, 5);
    EXPECT_EQ(session->state().lastOperationDate, QDate(2026, 3, 5));
}

// A program of ADMIN that died left its locks; his start clears them, and only his.
// Whether others work on the firm decides a deletion: a failed read is a failure for the
// caller to tell, not an answer.
TEST_F(SessionTest, OthersOnTheFirmUnreadableIsAFailure)
{
    auto session = makeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_FALSE(session->othersWorkOnFirm());
    ad().exec(QStringLiteral("ALTER TABLE D00011AD RENAME TO GONE"));
    EXPECT_THROW(session->othersWorkOnFirm(), VornError);
    ad().exec(QStringLiteral("ALTER TABLE GONE RENAME TO D00011AD"));
}

// Three lock rows are seeded in F00012ST: two of ADMIN and one of JAN. Start must delete ADMIN's
// two, leave JAN's, and raise no message.
TEST_F(SessionTest, LocksLeftByTheUsersProgramThatDiedGoAsHeStarts)
{
    {
        auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
        int id = 0;
        // Structured bindings take the user, asset id and lock code from each tuple. The ids count
        // up from 1.
        for (const auto& [user, asset, code] :
             {std::tuple{"ADMIN", 5, "U"}, std::tuple{"ADMIN", 6, "E"}, std::tuple{"JAN", 7, "E"}})
            InsertRow(*firmDb, QStringLiteral("F00012ST"),
                      {{"ID", ++id},
                       {"IDUZK", QString::fromLatin1(user)},
                       {"NAZWAUZK", QString::fromLatin1(user)},
                       {"IDSRODKA", asset},
                       {"KOD", QString::fromLatin1(code)}});
    }
    auto session = makeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_TRUE(sessionMessages.messages().isEmpty());
    const QList<Row> left =
        session->firmDb()->rows(QStringLiteral("SELECT IDUZK, IDSRODKA FROM F00012ST"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].str(QStringLiteral("IDUZK")).trimmed(), QStringLiteral("JAN"));
    EXPECT_EQ(left[0].integer(QStringLiteral("IDSRODKA")), 7);
}

// Jan's program died holding a lock: it stops the others while his login row is fresh, and
// no longer once the row has gone stale or gone.
TEST_F(SessionTest, LockOfAUserNoLongerAtWorkStopsNobody)
{
    auto session = makeSession();
    ASSERT_TRUE(session->Start());
    OperationLocks(*session->firmDb(), {QStringLiteral("JAN"), QStringLiteral("Jan")})
        .AcquireLock(7, QLatin1Char('E'));
    ScriptedMessages serviceMessages;
    OperationLocks admin(*session->firmDb(), session->workplace(serviceMessages).user);
    const QDateTime now = QDateTime::currentDateTime();
    struct
    {
        const char* name;
        int age; // seconds since Jan's row was refreshed; -1: no row
        bool free;
    } cases[] = {
        {"no login row", -1, true},
        {"refreshed a moment ago", 5, false},
        {"past the stale period", LoginStaleSeconds() + 5, true},
    };
    for (const auto& c : cases) {
        // JAN's row is deleted first, so each case starts from no row.
        ad().exec(QStringLiteral("DELETE FROM D00011AD WHERE USERNAME = 'JAN'"));
        if (c.age >= 0)
            addLoggedIn(QStringLiteral("JAN"), QStringLiteral("STACJA2"),
                        QStringLiteral("10.0.0.2"), root + QStringLiteral("/NET"),
                        now.addSecs(-c.age));
        EXPECT_EQ(admin.LockStatus(7).free(), c.free) << c.name;
    }
}

// With the AD module key removed from the store, Start fails with AD_0010 before the splash.
// Shutdown then runs only steps 6 to 11.
TEST_F(SessionTest, FailedRegistryReadShutsDownFromStepSix)
{
    store->removeKey(Hive::LocalMachine, TV2Registry::ModuleKey(ModuleAD));
    auto session = makeSession();
    EXPECT_FALSE(session->Start());
    ASSERT_EQ(sessionMessages.messages().size(), 1);
    EXPECT_EQ(sessionMessages.messages()[0].code, QStringLiteral("AD_0010"));
    session->Shutdown();
    EXPECT_EQ(session->shutdownSteps(), (QList<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(splash.shown, 0);
}

// The last firm's folder is gone, so the chooser appears, and picking firm 1 again fails with
// AD_0029 from the version read. Shutdown starts at step 1, which removes the login row.
TEST_F(SessionTest, MissingFirmFolderStopsTheLoginAndLogsOut)
{
    QDir(FirmFolder(root, 1)).removeRecursively();
    picker.script.push_back(1); // the last firm is gone: the chooser offers it again
    auto session = makeSession();
    EXPECT_FALSE(session->Start());
    EXPECT_EQ(picker.shown.size(), 1);
    // Its data version cannot be read: the login says so and the program ends.
    ASSERT_EQ(sessionMessages.messages().size(), 1);
    EXPECT_EQ(sessionMessages.messages()[0].code, QStringLiteral("AD_0029"));
    EXPECT_EQ(splash.shown, 0);
    session->Shutdown();
    EXPECT_EQ(session->shutdownSteps().first(), 1);
    EXPECT_EQ(loggedInRows(QStringLiteral("ADMIN")), 0);
}

// A folder removed after a successful Start makes OpenSession return false without any message.
TEST_F(SessionTest, FirmFolderGoneBeforeReopeningEndsWithoutAMessage)
{
    auto session = makeSession();
    ASSERT_TRUE(session->Start());
    QDir(FirmFolder(root, 1)).removeRecursively();
    EXPECT_FALSE(session->OpenSession());
    EXPECT_TRUE(sessionMessages.messages().isEmpty());
}

// Another holder of the instance name makes Start fail with one message. Shutdown then runs only
// step 11, and the first holder keeps its hold.
TEST_F(SessionTest, SecondCopyOnTheWorkstationEndsAtOnce)
{
    SingleInstance first(Session::kInstanceName);
    ASSERT_TRUE(first.tryAcquire());
    auto session = makeSession();
    EXPECT_FALSE(session->Start());
    ASSERT_EQ(sessionMessages.messages().size(), 1);
    EXPECT_EQ(
        sessionMessages.messages()[0].text,
        QStringLiteral("Program VORN 2000 Ewidencja i Amortyzacja Srodków Trwałych\r\njest już "
                       "uruchomiony na tym stanowisku."));
    session->Shutdown();
    EXPECT_EQ(session->shutdownSteps(), QList<int>{11});
    EXPECT_TRUE(first.held());
}

// Dropping a firm table makes Start fail with the read error. The firm and year labels are left as
// "BRAK".
TEST_F(SessionTest, MissingTablesGiveTheReadError)
{
    auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
    firmDb->exec(QStringLiteral("DROP TABLE F00017ST"));
    firmDb.reset();
    auto session = makeSession();
    EXPECT_FALSE(session->Start());
    ASSERT_EQ(sessionMessages.messages().size(), 1);
    EXPECT_EQ(sessionMessages.messages()[0].text,
              QStringLiteral("Błąd przy odczycie danych stałych modułu."));
    EXPECT_EQ(session->state().firmLabel, QStringLiteral("BRAK"));
    EXPECT_EQ(session->state().yearLabel, QStringLiteral("BRAK"));
}

// A second year means a choice is needed. The stub chooser declines, so Start fails with the
// closing message and the state asks for termination.
TEST_F(SessionTest, NoYearChosenEndsTheProgram)
{
    auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
    firmDb->exec(
        QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA) VALUES (2, 2027, "
                       "'2027-01-01', '2027-12-31')"));
    firmDb.reset();
    auto session = makeSession();
    EXPECT_FALSE(session->Start());
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(sessionMessages.messages().last().text,
              QStringLiteral("Nie wybrano roku. Nastąpi zamknięcie programu."));
    EXPECT_TRUE(session->state().terminateRequested);
}

} // namespace
