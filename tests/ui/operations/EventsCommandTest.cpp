#include "LoginFixture.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Session.h"
#include "support/TestEnv.h"
#include "ui/main/CommandBinder.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainWindow.h"
#include "ui/operations/EventsBrowserCommand.h"
#include "ui/operations/TfrmWydarzenia.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override { return std::nullopt; }
};

struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// The desktop session of one user with every right on a firm of 2026 with one event.
class EventsCommandTest : public ::testing::Test, public LoginFixture
{
protected:
    EventsCommandTest()
    {
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("eventscommand-locks")).toUtf8());
        auto firmDb = addAdminOnFirmWithYear(2026);
        firmDb->exec(QStringLiteral("INSERT INTO F00004ST (ID, OKRESLENIE) VALUES (1, 'Koparka')"));
        firmDb->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, LONG4, KOMENTARZ) "
                                    "VALUES (10, 1, 8, 0, 'Likwidacja')"));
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
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* browser = qobject_cast<TfrmWydarzenia*>(window.area().subWindowList().first()->widget());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->eventCount(), 1);

    const CommandContext c = window.commandContext();
    EXPECT_EQ(c.active, ActiveWindow::EventsBrowser);
    EXPECT_TRUE(c.eventsContext());
    EXPECT_EQ(c.currentEventType, 8);

    ASSERT_TRUE(browser->deleteButton()->isEnabled());
    browser->deleteButton()->click();
    EXPECT_EQ(deleted, QList<qint64>{10});
}

} // namespace
