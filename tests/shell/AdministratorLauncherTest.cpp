/*
 * Tests how the launcher hands over to the desktop administrator program and how single-instance
 * locks choose their folder. The launcher takes the installation root from the registry, expects
 * the program under BIN/AD, may ask for confirmation, calls the caller's close function, refuses
 * when the administrator lock is held or the lock folder is unusable, and otherwise starts the
 * program detached with the switches split at spaces. No process is really started:
 * RecordingStarter notes each request. The tests change environment variables, so lock folders
 * point at fresh folders and the Unix tests restore what they change.
 */
#include "shell/AdministratorLauncher.h"
#include "common/Errors.h"
#include "shell/ConfigStore.h"
#include "shell/Registry.h"
#include "shell/SingleInstance.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vorn;
using vorn::test::ScriptedMessages;

namespace {

// Records each start as "program|arg,arg" and reports success, so tests can compare the exact
// command.
struct RecordingStarter : ProcessStarter
{
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started << (program + QLatin1Char('|') + arguments.join(QLatin1Char(',')));
        return true;
    }
    QStringList started;
};

class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh lock folder per test keeps locks left by other tests out of the way.
        qputenv("VORN_LOCK_DIR", vorn::test::FreshDir(QStringLiteral("locks")).toUtf8());
        const QString base = vorn::test::FreshDir(QStringLiteral("launcher"));
        store = std::make_unique<SettingsConfigStore>(base + QStringLiteral("/cfg"));
        root = base + QStringLiteral("/VORN");
        QDir().mkpath(root);
        const QString key = TV2Registry::ModuleKey(ModuleAD);
        // The root is stored under the module key before the registry is constructed and loaded,
        // so the launcher finds the program path under it.
        store->write(Hive::LocalMachine, key, QStringLiteral("RootPath"), root);
        store->write(Hive::LocalMachine, key, QStringLiteral("NetFileDir"), root);
        registry = std::make_unique<TV2Registry>(*store, quiet);
        registry->SetMode(1, 0);
        registry->Load();
    }

    void installProgram()
    {
        QDir().mkpath(root + QStringLiteral("/BIN/AD"));
        // An empty file at the expected path is all these tests need for the program to count as
        // installed.
        QFile f(root + QStringLiteral("/BIN/AD/") + AdministratorLauncher::ProgramFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QString root;
    std::unique_ptr<SettingsConfigStore> store;
    ScriptedMessages quiet;
    std::unique_ptr<TV2Registry> registry;
    RecordingStarter starter;
    int closed = 0;
    // Counts how often the launcher closes the caller's window.
    std::function<void()> closeWindow = [this] { ++closed; };
};

TEST_F(LauncherTest, AnsweredNoKeepsTheProgramRunning)
{
    installProgram();
    ScriptedMessages m;
    m.answer(false);
    AdministratorLauncher launcher(*registry, m, starter);
    // With the last argument true a confirmation is asked; answering No keeps the window open and
    // starts nothing.
    EXPECT_FALSE(launcher.StartAdministrator(QStringLiteral("/F /ST"), closeWindow, true));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(starter.started.isEmpty());
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_EQ(m.messages()[0].caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(m.messages()[0].icon, QuestionIcon::Exclamation);
    EXPECT_TRUE(m.messages()[0].text.startsWith(QStringLiteral("Uwaga!\n\rZa chwilę nastąpi")));
}

TEST_F(LauncherTest, StartsTheToolWithTheSwitches)
{
    installProgram();
    ScriptedMessages m;
    m.answer(true);
    AdministratorLauncher launcher(*registry, m, starter);
    EXPECT_TRUE(launcher.StartAdministrator(QStringLiteral("/F /ST"), closeWindow, true));
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(starter.started.size(), 1);
    // The switches string is split at spaces into separate arguments.
    EXPECT_EQ(starter.started[0], launcher.programPath() + QStringLiteral("|/F,/ST"));
}

// The desktop program names itself after the switches, for the Administrator to offer it
// again when it ends.
TEST_F(LauncherTest, NamesTheProgramToReturnToAfterTheSwitches)
{
    installProgram();
    ScriptedMessages m;
    AdministratorLauncher launcher(*registry, m, starter);
    // The return program follows the switches as "--return-to" and its path.
    launcher.setReturnProgram(QStringLiteral("/opt/vorn/BIN/ST/vornst"));
    EXPECT_TRUE(launcher.StartAdministrator(QStringLiteral("/R /ST"), closeWindow, false));
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0],
              launcher.programPath() +
                  QStringLiteral("|/R,/ST,--return-to,/opt/vorn/BIN/ST/vornst"));
}

TEST_F(LauncherTest, HandsOverToTheDesktopAdministratorOfTheInstallation)
{
    ScriptedMessages m;
    AdministratorLauncher launcher(*registry, m, starter);
    // Only the path is computed here, so no program file is needed.
    EXPECT_EQ(launcher.programPath(), root + QStringLiteral("/BIN/AD/vornst-administrator"));
}

TEST_F(LauncherTest, RunningAdministratorIsRefusedAfterTheWindowClosed)
{
    installProgram();
    // Holding the administrator lock in this process makes the launcher see the administrator as
    // running, as SecondHolderIsRefusedUntilReleased shows for a lock held in the same process.
    SingleInstance running(AdministratorLauncher::kInstanceName);
    ASSERT_TRUE(running.tryAcquire());
    ScriptedMessages m;
    AdministratorLauncher launcher(*registry, m, starter);
    EXPECT_FALSE(launcher.StartAdministrator(QStringLiteral("/ARCH"), closeWindow, false));
    // The window is closed before the lock is looked at, so the refusal still counts one close.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(starter.started.isEmpty());
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_EQ(
        m.messages()[0].text,
        QStringLiteral("Program VORN 2000 Administrator jest już uruchomiony na tym stanowisku."));
}

#ifdef Q_OS_UNIX
// A lock folder that cannot be used is told, and nothing is started that could not tell
// whether another administrator runs.
TEST_F(LauncherTest, UnusableLockFolderIsToldAndNothingStarts)
{
    installProgram();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    // With neither VORN_LOCK_DIR nor XDG_RUNTIME_DIR set, the lock folder is vorn-<euid> under
    // TMPDIR, which is made here and opened to everyone.
    qunsetenv("VORN_LOCK_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString temp = vorn::test::FreshDir(QStringLiteral("launcher-tmp"));
    qputenv("TMPDIR", temp.toUtf8());
    const QString open = temp + QStringLiteral("/vorn-%1").arg(::geteuid());
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(open.toLocal8Bit().constData(), 0777); // opened to others: refused
    QString folderError;
    // LockFolder's own message is captured so the launcher's error can be compared with it word
    // for word.
    try {
        LockFolder();
    } catch (const DataError& e) {
        folderError = e.message();
    }
    ScriptedMessages m;
    AdministratorLauncher launcher(*registry, m, starter);
    const bool started = launcher.StartAdministrator(QStringLiteral("/ARCH"), closeWindow, false);
    // The variables are put back before any ASSERT can return early.
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmp);
    ASSERT_FALSE(folderError.isEmpty());
    EXPECT_FALSE(started);
    EXPECT_TRUE(starter.started.isEmpty());
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_EQ(m.messages()[0].kind, ScriptedMessages::Kind::Error);
    EXPECT_EQ(m.messages()[0].text, folderError);
}
#endif

TEST_F(LauncherTest, MissingProgramIsNamed)
{
    ScriptedMessages m;
    AdministratorLauncher launcher(*registry, m, starter);
    // An empty close function is passed; the message names the full path the launcher looked for.
    EXPECT_FALSE(launcher.StartAdministrator(QStringLiteral("/U /ST"), {}, false));
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_EQ(m.messages()[0].text,
              QStringLiteral("Nie znaleziono programu: ") + launcher.programPath());
}

// A lock is per name: holding VornST leaves VORNAD free, and release frees the name at once.
TEST(SingleInstance, SecondHolderIsRefusedUntilReleased)
{
    qputenv("VORN_LOCK_DIR", vorn::test::FreshDir(QStringLiteral("locks2")).toUtf8());
    SingleInstance first(QStringLiteral("VornST"));
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(SingleInstance::IsHeldElsewhere(QStringLiteral("VornST")));
    EXPECT_FALSE(SingleInstance::IsHeldElsewhere(QStringLiteral("VORNAD")));
    first.release();
    EXPECT_FALSE(SingleInstance::IsHeldElsewhere(QStringLiteral("VornST")));
}

#ifdef Q_OS_UNIX
// Without a folder named for them, lock files go to the account's runtime folder, or to a
// folder of the temporary folder named with the account's user id, made for the account
// alone; one another account made, or opened to others, is refused rather than used.
TEST(SingleInstance, LockFolderIsTheAccountsOwn)
{
    // Each variable's presence is saved apart from its value, since an unset variable and an empty
    // one are restored differently.
    struct Saved
    {
        const char* name;
        QByteArray value;
        bool set;
    } saved[] = {
        {"VORN_LOCK_DIR", {}, false}, {"XDG_RUNTIME_DIR", {}, false}, {"TMPDIR", {}, false}};
    for (Saved& s : saved) {
        s.set = qEnvironmentVariableIsSet(s.name);
        s.value = qgetenv(s.name);
        qunsetenv(s.name);
    }
    const QString temp = vorn::test::FreshDir(QStringLiteral("tmp"));
    qputenv("TMPDIR", temp.toUtf8());
    const QString own = temp + QStringLiteral("/vorn-%1").arg(::geteuid());

    // With only TMPDIR set the folder is vorn-<euid> under it, created by LockFolder.
    EXPECT_EQ(LockFolder(), own);
    // The user bits are masked out because they describe the running account; what must remain is
    // exactly read, write and execute for the owner, with nothing for group or others.
    EXPECT_EQ(QFile::permissions(own) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SingleInstance first(QStringLiteral("VornST"));
    EXPECT_TRUE(first.tryAcquire());
    first.release();

    ::chmod(own.toLocal8Bit().constData(), 0777); // as another account could have left it
    // Once opened to others the folder is refused both when asked for and when a lock is taken.
    EXPECT_THROW(LockFolder(), DataError);
    SingleInstance refused(QStringLiteral("VornST"));
    EXPECT_THROW(refused.tryAcquire(), DataError);
    // Only root can give the folder to another user id; a folder with owner-only modes but another
    // owner is refused too.
    if (::geteuid() == 0) {
        ::chmod(own.toLocal8Bit().constData(), 0700);
        ASSERT_EQ(::chown(own.toLocal8Bit().constData(), 12345, 12345), 0);
        EXPECT_THROW(LockFolder(), DataError); // another account's
    }

    const QString runtime = vorn::test::FreshDir(QStringLiteral("runtime"));
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // A runtime folder, when set, is used as it is, ahead of TMPDIR.
    EXPECT_EQ(LockFolder(), runtime);

    // Puts each variable back exactly, unsetting those that were unset.
    for (const Saved& s : saved) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}
#endif

} // namespace
