#include "ui/main/MainCommands.h"
#include "LoginFixture.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Session.h"
#include "shell/SingleInstance.h"
#include "store/RepairChecks.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/TestEnv.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/session/YearChooserDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Cancels the year chooser, after doing what the user did in it.
struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override
    {
        ++shown;
        if (inside)
            inside();
        return std::nullopt;
    }
    std::function<void()> inside;
    int shown = 0;
};

struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

struct KeptReports : ReportViewer
{
    void show(const CheckReport& report) override { shown << report; }
    QList<CheckReport> shown;
};

// One password-less user and one firm with the fiscal year 2026, opened as the program does.
class MainCommandsTest : public ::testing::Test, public LoginFixture
{
protected:
    MainCommandsTest()
    {
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("maincommands-locks")).toUtf8());
        addAdminOnFirmWithYear(2026);
        session = std::make_unique<Session>(
            *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation,
            processes);
    }

    ScriptedMessages userMessages;
    NoChooser chooser;
    NoProcesses processes;
    KeptReports reports;
    std::unique_ptr<Session> session;
};

} // namespace

TEST_F(MainCommandsTest, PrimaryKeyCheckAsksAndShowsItsReport)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    &reports, QStringLiteral("0.1.0")});
    window.showSession();
    QAction* check = window.commands().action(QStringLiteral("kontrolaKluczy"));
    ASSERT_TRUE(check->isEnabled());

    userMessages.answer(false);
    check->trigger();
    EXPECT_TRUE(reports.shown.isEmpty());

    userMessages.answer(true);
    check->trigger();
    ASSERT_EQ(reports.shown.size(), 1);
    const QStringList lines = reports.shown.first().texts();
    EXPECT_EQ(lines.first(), QStringLiteral("Poprawność kluczy głównych"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Użytkownik: ADMIN")));
    EXPECT_TRUE(lines.contains(TfrmMainST::kCaption + QStringLiteral(" - 0.1")));
    EXPECT_EQ(userMessages.questions(), QStringList(2, kPlansCheckQuestion));
}

TEST_F(MainCommandsTest, ReopeningTheFirmChoosesItsYearAgainOrLeavesNoYear)
{
    ASSERT_TRUE(session->Start());
    EXPECT_TRUE(session->OpenFirmAndChooseYear(true, false));
    EXPECT_EQ(session->state().yearLabel, QStringLiteral("2026"));
    ASSERT_NE(session->fiscalYears(), nullptr);

    session->Shutdown();
    session = std::make_unique<Session>(
        *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation, processes);
    ASSERT_TRUE(session->Start());
    ASSERT_TRUE(QDir(FirmFolder(root, 1)).removeRecursively());
    EXPECT_FALSE(session->OpenFirmAndChooseYear(true, false));
    EXPECT_EQ(session->state().yearLabel, kNoneLabel);
}

// Leaving "Zmiana roku" after deleting the working year, or "Zmiana firmy" without choosing
// one of the new firm's years, tells the user the program ends; it then ends, its child
// windows closed, instead of running on with "BRAK".
TEST_F(MainCommandsTest, NoYearLeftAfterAChangeEndsTheProgram)
{
    const qint64 user = ad().scalar(QStringLiteral("SELECT ID FROM D00013AD")).toLongLong();
    const qint64 firm1 =
        ad().scalar(QStringLiteral("SELECT ID FROM D00002AD WHERE Numer = 1")).toLongLong();
    // Firm 2 has two years, neither of them the user's last one: its chooser is shown.
    grantFirm(user, addFirm(2, QStringLiteral("Firma Druga")), QString(255, QLatin1Char('1')));
    OpenScope(Scope::Firm, FirmFolder(root, 2))
        ->exec(QStringLiteral(
            "INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO) VALUES "
            "(1, 2030, '2030-01-01', '2030-12-31', '2029-12-31'), "
            "(2, 2031, '2031-01-01', '2031-12-31', '2029-12-31')"));

    struct Case
    {
        const char* name;
        const char* command;
        bool deleteWorkingYear; // inside the chooser
        bool childOpen;         // a firm change waits for child windows to close
        bool ends;
    };
    const Case cases[] = {
        {"year kept", "zmianaRoku", false, true, false},
        {"working year deleted", "zmianaRoku", true, true, true},
        {"new firm's year not chosen", "zmianaFirmy", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in firm 1 and its year 2026.
        ad().exec(QStringLiteral("DELETE FROM D00012AD"));
        setLastFirm(user, firm1);
        {
            auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
            firmDb->exec(QStringLiteral("DELETE FROM F00001ST"));
            firmDb->exec(
                QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO) "
                               "VALUES (1, 2026, '2026-01-01', '2026-12-31', '2025-12-31')"));
        }
        session = std::make_unique<Session>(
            *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation,
            processes);
        ASSERT_TRUE(session->Start());
        userMessages.clear();
        chooser.inside = [&] {
            if (c.deleteWorkingYear) {
                userMessages.answer(true);
                session->fiscalYears()->DeleteYear(2026, false);
            }
        };
        picker.script = {2};
        TfrmMainST window(
            MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
        MainCommands own(window, MainCommands::Services{session.get(), session->launcher(),
                                                        &chooser, &reports, QString()});
        window.show();
        // The asset browser opened with the window; each case decides what is open.
        window.closeAllChildren();
        QPointer<QWidget> child;
        if (c.childOpen) {
            child = new QWidget;
            window.windows().ShowChild(child);
        }
        window.commands().updateStates();

        window.commands().action(QString::fromLatin1(c.command))->trigger();
        QApplication::processEvents();
        const bool told = userMessages.texts().contains(
            QStringLiteral("Nie wybrano roku. Nastąpi zamknięcie programu."));
        EXPECT_EQ(told, c.ends);
        EXPECT_EQ(session->state().terminateRequested, c.ends);
        EXPECT_EQ(window.isVisible(), !c.ends);
        if (c.childOpen) {
            EXPECT_EQ(child.isNull(), c.ends);
        }
        EXPECT_EQ(session->state().yearLabel, c.ends ? kNoneLabel : QStringLiteral("2026"));
        window.closeAllChildren();
        session->Shutdown();
    }
}

// The main window keeps its bands in the user's "Br" profile, beside the year chooser's
// columns; neither removes the other's section.
TEST_F(MainCommandsTest, MainWindowAndYearChooserShareTheBrowsersProfile)
{
    ASSERT_TRUE(session->Start());
    const QString br = root + QStringLiteral("/Profiles/ADMIN/ST/Br.ini");
    {
        TfrmGetRok years(*session, userMessages);
        years.show();
        years.hide(); // closing stores the columns
    }
    {
        std::unique_ptr<TfrmMainST> window =
            MakeMainWindow(*session, userMessages, base, QStringLiteral(" - 0.1"));
        window->show();
        window->setTag(1);
        window->close(); // stores the bands
    }
    const QStringList sections = QSettings(br, QSettings::IniFormat).childGroups();
    EXPECT_TRUE(sections.contains(QStringLiteral("GLOWNE OKNO"))) << qPrintable(sections.join(','));
    EXPECT_TRUE(sections.contains(QStringLiteral("ROKOBRACHUNKOWY")));
}

// At shutdown the main window goes after the logout, while the firm's and the dictionaries'
// databases and the single-instance flag it may still use are there.
TEST_F(MainCommandsTest, ShutdownReleasesTheMainWindowBeforeTheDatabases)
{
    ASSERT_TRUE(session->Start());
    auto window = MakeMainWindow(*session, userMessages, base, QStringLiteral(" - 0.1"));
    struct Seen
    {
        bool released = false, loggedOut = false, databases = false, flagHeld = false;
    } seen;
    QObject::connect(window.get(), &QObject::destroyed, [&] {
        seen.released = true;
        seen.loggedOut = loggedInRows(QStringLiteral("ADMIN")) == 0;
        seen.databases = session->firmDb() && session->globalDb();
        seen.flagHeld = SingleInstance::IsHeldElsewhere(Session::kInstanceName);
    });
    session->adoptMainWindow(std::move(window));
    session->Shutdown();
    EXPECT_TRUE(seen.released);
    EXPECT_TRUE(seen.loggedOut);
    EXPECT_TRUE(seen.databases);
    EXPECT_TRUE(seen.flagHeld);
    EXPECT_EQ(session->firmDb(), nullptr);
    EXPECT_FALSE(SingleInstance::IsHeldElsewhere(Session::kInstanceName));
}

// Every item of "Zestawienia" has its handler once the main window's commands are made, so it
// lights up where its rule allows: in the asset browser with one asset, or for the protocol
// in the events browser on an acceptance.
TEST_F(MainCommandsTest, EveryReportsCommandIsBoundOnceTheMainWindowIsBuilt)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    &reports, QStringLiteral("0.1.0")});
    CommandContext assets;
    assets.yearLabel = QStringLiteral("2026");
    assets.anyChildOpen = assets.assetBrowserExists = true;
    assets.active = ActiveWindow::AssetBrowser;
    assets.assetCount = 1;
    CommandContext events = assets;
    events.active = ActiveWindow::EventsBrowser;
    events.eventCount = 1;
    events.currentEventType = 1;
    events.currentEventLong4 = 5;
    const TV2User& user = session->state().user;
    QStringList disabled;
    for (const CommandDef& c : CommandTable())
        if (c.menuPath.section(QLatin1Char('|'), 0, 0) == QStringLiteral("Zestawienia") &&
            !window.dispatcher().enabled(c, assets, user) &&
            !window.dispatcher().enabled(c, events, user))
            disabled << c.id;
    EXPECT_TRUE(disabled.isEmpty()) << qPrintable(disabled.join(QStringLiteral(", ")));
}
