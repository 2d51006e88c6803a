#include "AdminTool.h"
#include "LoginFixture.h"

#include "shell/Modules.h"
#include "shell/PasswordHash.h"
#include "store/Database.h"
#include "store/OperationLocks.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace vorn;
using namespace vorn::test;

namespace {

QString program(const char* built, const QString& relative)
{
    const QString buildDir = qEnvironmentVariable("VORN_TEST_BINARY_DIR");
    return buildDir.isEmpty() ? QString::fromUtf8(built) : buildDir + relative;
}

struct Login
{
    QString computer;
    QDateTime refreshed;
};

// The demo installation, its desktop program and its command line on this workstation (one
// account, one lock folder), and a login from another workstation done here in the test.
class LoginProcessTest : public ::testing::Test
{
protected:
    LoginProcessTest() { tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")}); }
    ~LoginProcessTest() override
    {
        if (desktop && desktop->state() != QProcess::NotRunning) {
            desktop->kill();
            desktop->waitForFinished();
        }
    }

    QProcessEnvironment environment(int staleSeconds, const QString& lockFolder = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VORN_REGISTRY_DIR"), tool.dir() + QStringLiteral("/registry"));
        env.insert(QStringLiteral("VORN_LOCK_DIR"),
                   tool.dir() + (lockFolder.isEmpty() ? QStringLiteral("/lock") : lockFolder));
        env.insert(QStringLiteral("VORN_LOGIN_STALE_SECONDS"), QString::number(staleSeconds));
        return env;
    }

    // The desktop program, once it has registered its login.
    void startDesktop(int staleSeconds)
    {
        desktop = std::make_unique<QProcess>();
        desktop->setProcessEnvironment(environment(staleSeconds));
        desktop->start(program(VORN_DESKTOP_PROGRAM, QStringLiteral("/src/app/vornst/vornst")),
                       QStringList{});
        ASSERT_TRUE(desktop->waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!login() && waited.elapsed() < 30000) {
            ASSERT_EQ(desktop->state(), QProcess::Running)
                << desktop->readAllStandardError().toStdString();
            QThread::msleep(50);
        }
        ASSERT_TRUE(login()) << "the desktop program did not log in";
    }

    // `lockFolder`: the lock files elsewhere than the desktop program's, as another system
    // account keeps them.
    ToolResult cli(const QStringList& args, const QString& lockFolder = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(environment(600, lockFolder));
        p.start(program(VORN_CLI_PROGRAM, QStringLiteral("/src/app/cli/vornst-cli")),
                QStringList{QStringLiteral("--root"), tool.root()} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // ADMIN's login row, if any.
    std::optional<Login> login() const
    {
        const auto row =
            tool.admin()->firstRow(QStringLiteral("SELECT COMPUTERNAME, LOGINTIME FROM D00011AD "
                                                  "WHERE MODUL='ST' AND USERNAME='ADMIN'"));
        if (!row)
            return std::nullopt;
        return Login{row->str(QStringLiteral("COMPUTERNAME")),
                     row->value(QStringLiteral("LOGINTIME")).toDateTime()};
    }

    AdminTool tool;
    std::unique_ptr<QProcess> desktop;
};

// The desktop program and the command line count alike: one login per user and module.
TEST_F(LoginProcessTest, SecondProgramOfTheUserOnOneWorkstationIsRefused)
{
    startDesktop(600);
    const Login before = *login();
    const ToolResult second = cli({QStringLiteral("year"), QStringLiteral("list")});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("Użytkownik \"ADMIN\" jest już zalogowany.")))
        << second.err.toStdString();
    // The first keeps its registration.
    ASSERT_TRUE(login());
    EXPECT_EQ(login()->computer, before.computer);
    EXPECT_GE(login()->refreshed, before.refreshed);
    EXPECT_EQ(desktop->state(), QProcess::Running);
}

// The same with the lock files in another folder (another system account, another
// XDG_RUNTIME_DIR): the login rows refuse the second program, which takes neither the first
// one's registration nor its locks.
TEST_F(LoginProcessTest, SecondProgramWithAnotherLockFolderIsRefused)
{
    auto firm = tool.firm(1);
    OperationLocks admin(*firm, {QStringLiteral("ADMIN"), QStringLiteral("Administrator")});
    // Left by an earlier run: the desktop program clears it as it starts.
    admin.AcquireLock(9, QLatin1Char('E'));
    startDesktop(600);
    const Login before = *login();
    QElapsedTimer waited;
    waited.start();
    while (firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt() > 0 &&
           waited.elapsed() < 30000)
        QThread::msleep(50);
    admin.AcquireLock(3, QLatin1Char('E'));
    const ToolResult second =
        cli({QStringLiteral("year"), QStringLiteral("list")}, QStringLiteral("/other-lock"));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("Użytkownik \"ADMIN\" jest już zalogowany.")))
        << second.err.toStdString();
    ASSERT_TRUE(login());
    EXPECT_EQ(login()->computer, before.computer);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 1);
    EXPECT_EQ(desktop->state(), QProcess::Running);
}

// Told to end by the system, the desktop program logs out on its way out.
TEST_F(LoginProcessTest, TerminationSignalsLogTheDesktopProgramOut)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        startDesktop(600);
        ::kill(pid_t(desktop->processId()), signal);
        ASSERT_TRUE(desktop->waitForFinished(30000)) << signal;
        EXPECT_EQ(desktop->exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_FALSE(login()) << "signal " << signal << " left the login row";
    }
    EXPECT_EQ(cli({QStringLiteral("year"), QStringLiteral("list")}).exitCode, 0);
}

// A program killed outright leaves its row. On its own workstation the row is known to be
// left over at once; from another one it counts until it has not been refreshed for the stale
// period, and the login that clears it says so.
TEST_F(LoginProcessTest, RowOfAKilledProgramIsClearedAfterTheStalePeriod)
{
    constexpr int kStale = 3;
    startDesktop(kStale);
    const Login first = *login();
    // A running program keeps its row fresh (every quarter of the period here).
    QElapsedTimer waited;
    waited.start();
    while (login()->refreshed == first.refreshed && waited.elapsed() < 5000)
        QThread::msleep(100);
    EXPECT_GT(login()->refreshed, first.refreshed) << "the row was not refreshed";

    ::kill(pid_t(desktop->processId()), SIGKILL);
    ASSERT_TRUE(desktop->waitForFinished(10000));
    const Login left = *login();

    SetPasswordIterationsForTests(1000);
    ScriptedMessages messages;
    SettingsConfigStore store(tool.dir() + QStringLiteral("/registry"));
    TV2Registry registry(store, messages);
    registry.SetMode(1, 0);
    ASSERT_TRUE(registry.Load());
    TADConnect connect(registry, messages);
    ASSERT_TRUE(connect.Connect(QStringLiteral("ssnSTLog"), QStringLiteral("dbSTLog"), false,
                                QStringLiteral("ST_LOG")));
    ScriptedPrompt prompt;
    ScriptedPicker picker;
    const FixedWorkstation elsewhere(QStringLiteral("STACJA2"), QStringLiteral("10.0.0.2"));
    TV2Login other(registry, connect, messages, prompt, picker, elsewhere);
    other.setStaleSeconds(kStale);

    TV2User user;
    TV2Firm firm;
    EXPECT_EQ(other.LogIn(ModuleST, user, true, true, false, true, firm), kLoginAlreadyLoggedIn);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Użytkownik \"ADMIN\" jest już zalogowany.")});

    // Past the stale period counted from the last refresh.
    const qint64 wait = QDateTime::currentDateTime().msecsTo(left.refreshed.addSecs(kStale)) + 300;
    if (wait > 0)
        QThread::msleep(quint64(wait));
    messages.clear();
    ASSERT_EQ(other.LogIn(ModuleST, user, true, true, false, true, firm), kLoginOk);
    EXPECT_EQ(login()->computer, QStringLiteral("STACJA2"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(
        messages.texts().first(),
        QStringLiteral("Rejestracja użytkownika \"ADMIN\" na stanowisku %1 była "
                       "nieaktualna (ostatni sygnał programu: %2) i została usunięta.")
            .arg(left.computer, left.refreshed.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"))));
    other.LogOut(ModuleST, user, false, false, firm);
    EXPECT_FALSE(login());
}

TEST_F(LoginProcessTest, RowOfAKilledProgramOfThisWorkstationGoesAtOnce)
{
    startDesktop(600);
    ::kill(pid_t(desktop->processId()), SIGKILL);
    ASSERT_TRUE(desktop->waitForFinished(10000));
    ASSERT_TRUE(login());
    const ToolResult next = cli({QStringLiteral("year"), QStringLiteral("list")});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_FALSE(login());
}

// The desktop program killed with the card of asset 3 open leaves its login row and its lock.
// Until ADMIN is back, another user is told who edits the asset; ADMIN's next start, from the
// command line here, clears the row and the lock together.
TEST_F(LoginProcessTest, LocksOfAKilledProgramGoWithItsRow)
{
    startDesktop(600);
    auto firm = tool.firm(1);
    OperationLocks(*firm, {QStringLiteral("ADMIN"), QStringLiteral("Administrator")})
        .AcquireLock(3, QLatin1Char('E'));
    ::kill(pid_t(desktop->processId()), SIGKILL);
    ASSERT_TRUE(desktop->waitForFinished(10000));
    ASSERT_TRUE(login());
    OperationLocks ewa(*firm, {QStringLiteral("EWA"), QStringLiteral("Ewa Nowak")});
    EXPECT_EQ(ewa.LockStatus(3).text,
              QStringLiteral("Środek jest edytowany przez użytkownika \"ADMIN\"."));

    const ToolResult next = cli({QStringLiteral("year"), QStringLiteral("list")});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_FALSE(login());
    EXPECT_TRUE(ewa.LockStatus(3).free());
}

} // namespace
