/*
 * Drives the main window's events command end to end. The fixture logs in an administrator on a
 * firm with year 2026, seeds one F00007ST event and builds a Session. Each test starts that
 * session, builds TfrmMainST with MainCommands over it, shows the session and triggers the
 * "wydarzenia" action. The tests check that the browser opens in a single MDI subwindow and that
 * the main window's command context follows it. They also check that deletion and the
 * "dowodLikwidacji" printout reach the hooks MainCommands binds on TfrmWydarzenia.
 */
#include "LoginFixture.h"
#include "shell/AdministratorLauncher.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/TestEnv.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/main/MainCommands.h"
#include "ui/operations/EventsBrowserCommand.h"
#include "ui/operations/TfrmWydarzenia.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/TfrmEdDaneLT.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Year chooser that returns no year whatever it is offered, so no path of the session waits on a
// user's choice.
struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override { return std::nullopt; }
};

// Process starter that starts nothing and reports every detached start as failed.
struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// The desktop session of one user with every right on a firm of 2026 with one event.
class EventsCommandTest : public ::testing::Test, public LoginFixture
{
protected:
    // VORN_LOCK_DIR is set to a folder from FreshDir before the firm database is opened and before
    // the Session is constructed.
    EventsCommandTest()
    {
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("eventscommand-locks")).toUtf8());
        auto firmDb = addAdminOnFirmWithYear(2026);
        // F00004ST row 1 and F00007ST row 10, which refers to it by ID_SRODKA with TYP 8. The
        // first test expects this to be the browser's only row.
        firmDb->exec(QStringLiteral("INSERT INTO F00004ST (ID, OKRESLENIE) VALUES (1, 'Koparka')"));
        firmDb->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, LONG4, KOMENTARZ) "
                                    "VALUES (10, 1, 8, 0, 'Likwidacja')"));
        // The Session is built from the LoginFixture's store, prompt, picker and workstation
        // together with this class's messages, chooser and process starter. Because session is
        // declared after them, it is destroyed before the objects it was given.
        session = std::make_unique<Session>(
            *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation,
            processes);
    }

    ScriptedMessages userMessages;
    NoChooser chooser;
    NoProcesses processes;
    std::unique_ptr<Session> session;
};

TEST_F(EventsCommandTest, OpensTheBrowserOnceAsTheEventsContextWithTheDeletionBound)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.showSession();
    ASSERT_NE(own.eventsBrowser(), nullptr);
    QList<qint64> deleted;
    // Replaces the deletion hook that MainCommands bound, so a click only records the current
    // event's ID and changes no data.
    own.eventsBrowser()->deleteEvents = [&deleted](TfrmWydarzenia&, const QList<qint64>&,
                                                   std::optional<qint64> current) {
        if (current)
            deleted << *current;
    };

    QAction* events = window.commands().action(QStringLiteral("wydarzenia"));
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->isEnabled());
    events->trigger();
    events->trigger(); // brought to the front, not opened twice
    // A second trigger must leave one subwindow, and that subwindow's widget must be a
    // TfrmWydarzenia for the cast below to be non-null.
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* browser = qobject_cast<TfrmWydarzenia*>(window.area().subWindowList().first()->widget());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->eventCount(), 1);

    // The context follows the active subwindow: the events browser, its events context, and the
    // TYP 8 of event 10, the only and therefore current row.
    const CommandContext c = window.commandContext();
    EXPECT_EQ(c.active, ActiveWindow::EventsBrowser);
    EXPECT_TRUE(c.eventsContext());
    EXPECT_EQ(c.currentEventType, 8);

    // Delete is enabled only while a deleteEvents hook is bound. The click passes the current ID
    // 10 to the lambda above.
    ASSERT_TRUE(browser->deleteButton()->isEnabled());
    browser->deleteButton()->click();
    EXPECT_EQ(deleted, QList<qint64>{10});
}

// "Dowód likwidacji środka trwałego" of the main window on the events browser's current
// liquidation: "DOWÓD LIKWIDACJI" asks for the details, stored for the event, and the document
// opens in the preview; the browser's own item is bound to the same printout.
TEST_F(EventsCommandTest, LiquidationDocumentOfTheCurrentEvent)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.showSession();
    window.commands().action(QStringLiteral("wydarzenia"))->trigger();
    auto* browser = qobject_cast<TfrmWydarzenia*>(window.area().subWindowList().first()->widget());
    ASSERT_NE(browser, nullptr);
    // MainCommands binds both print hooks on the browser it opens, and the main window's document
    // action relies on them.
    EXPECT_TRUE(browser->printAcceptanceDocument);
    EXPECT_TRUE(browser->printLiquidationDocument);
    // Enabling is re-evaluated now that the browser is the active window, so "dowodLikwidacji"
    // reflects event 10.
    window.commands().updateStates();
    QAction* document = window.commands().action(QStringLiteral("dowodLikwidacji"));
    ASSERT_TRUE(document->isEnabled());

    QStringList answered;
    // The details dialog is modal, so trigger() runs a nested event loop. A 10 ms timer polls for
    // the TfrmEdDaneLT, records its title, fills SPOSOB and confirms. If confirming leaves it
    // visible, the timer rejects it so the nested loop ends and the test cannot hang.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* details = qobject_cast<TfrmEdDaneLT*>(QApplication::activeModalWidget());
        // Ticks before the dialog appears, or while another kind of modal widget is up, do
        // nothing.
        if (!details)
            return;
        answered << details->windowTitle();
        static_cast<QLineEdit*>(details->field(QStringLiteral("SPOSOB")))
            ->setText(QStringLiteral("Złomowanie"));
        details->confirmButton()->click();
        if (details->isVisible())
            details->reject();
    });
    answer.start();
    document->trigger();
    answer.stop();
    // On failure the messages shown to the user are printed, joined by '|', to explain the missing
    // dialog.
    EXPECT_EQ(answered, QStringList{QStringLiteral("DOWÓD LIKWIDACJI")})
        << userMessages.texts().join('|').toStdString();
    // The typed SPOSOB must be stored in F00020st against ID_WYD 10, the event that was current.
    EXPECT_EQ(session->firmDb()
                  ->scalar(QStringLiteral("SELECT SPOSOB FROM F00020st WHERE ID_WYD = 10"))
                  .toString(),
              QStringLiteral("Złomowanie"));
    TV2Preview1* preview = window.findChild<TV2Preview1*>();
    ASSERT_TRUE(preview);
    // QTRY_VERIFY keeps processing events until the preview stops generating, so the windows are
    // not torn down mid-generation.
    QTRY_VERIFY(!preview->generating());
    window.closeAllChildren();
}

// "Usuń" bound by the main window deletes the current event through the deletion service: the
// liquidation confirmed with "Tak" is undone (the asset in use again), the list read again.
TEST_F(EventsCommandTest, DeleteUndoesTheCurrentEvent)
{
    {
        // A separate connection to the firm folder adds rows before Session::Start. The block ends
        // that connection's lifetime before the session opens the database.
        auto firmDb = OpenScope(Scope::Firm, FirmFolder(root, 1));
        firmDb->exec(QStringLiteral(
            "INSERT INTO F00004ST (ID, OKRESLENIE, KOD) VALUES (2, 'Spycharka', 'L')"));
        // Event 11 on F00004ST row 2, whose KOD is 'L'. After the deletion, the test expects KOD
        // to read 'P'.
        firmDb->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, LONG4) "
                                    "VALUES (11, 2, 8, '2026-03-31', 0)"));
    }
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.showSession();
    window.commands().action(QStringLiteral("wydarzenia"))->trigger();
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* browser = qobject_cast<TfrmWydarzenia*>(window.area().subWindowList().first()->widget());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->eventCount(), 2);
    // Deletion acts on the current event, so event 11 is made current instead of event 10.
    browser->selectEvent(11);
    ASSERT_TRUE(browser->deleteButton()->isEnabled());

    // Clearing leaves texts() with only the deletion question, and the scripted true answers it.
    userMessages.clear();
    userMessages.answer(true);
    browser->deleteButton()->click();
    EXPECT_EQ(userMessages.texts(),
              QStringList{QStringLiteral("Czy chcesz usunąć likwidację środka \"Spycharka\" ?")});
    Database& firm = *session->firmDb();
    // After the click, the event row is gone, KOD of row 2 reads 'P', the browser lists one row
    // and BusyScope reports not busy.
    EXPECT_EQ(firm.scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE ID = 11")).toInt(),
              0);
    EXPECT_EQ(firm.scalar(QStringLiteral("SELECT KOD FROM F00004ST WHERE ID = 2")).toString(),
              QStringLiteral("P"));
    EXPECT_EQ(browser->eventCount(), 1);
    EXPECT_FALSE(BusyScope::busy());
}

} // namespace
