/*
 * Runs posting commands through the main window of a started desktop session: the schemes window,
 * the numbering parameters dialog and the orders browser. The fixture gives the firm one PK
 * numbering row and builds a Session over the login store with scripted messages, a year chooser
 * that never chooses and a process starter that always fails. Start must succeed before the main
 * window and its MainCommands are built. Modal dialogs are answered by zero-delay timers armed
 * before the action that opens them, since the action does not return until the dialog closes.
 */
#include "LoginFixture.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Session.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/TestEnv.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/main/MainCommands.h"
#include "ui/postings/TfrmBrowsePK.h"
#include "ui/postings/TfrmEditSymbole.h"
#include "ui/postings/TfrmSchemat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Always declines to choose a year.
struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override { return std::nullopt; }
};

struct NoProcesses : ProcessStarter
{
    // Never starts a process and always reports failure.
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// The desktop session of one user with every right on one firm whose orders are offered
// after every operation.
class PostingCommandsTest : public ::testing::Test, public LoginFixture
{
protected:
    PostingCommandsTest()
    {
        // Lock files go to a fresh folder; the variable is set before the session that uses it is
        // created.
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("postingcommands-locks")).toUtf8());
        auto firmDb = addAdminOnFirmWithYear(2026);
        // PKWSZYSTKIE 'T' and PKPOTWIERDZ 'N' are what the main window reads as
        // OrderOfferFlags{true, false}.
        firmDb->exec(QStringLiteral(
            "INSERT INTO F00015ST (ID, SYMBOL, NAZWA, NUMERSTARTOWY, MASKADOKUMENTU, NUMERAUTO, "
            "NUMERNARAST, PKWSZYSTKIE, PKPOTWIERDZ) VALUES (1, 'PK', 'PK', 1, 'PK/@@/####', "
            "'A', 'M', 'T', 'N')"));
        session = std::make_unique<Session>(
            *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation,
            processes);
    }

    ScriptedMessages userMessages;
    NoChooser chooser;
    NoProcesses processes;
    std::unique_ptr<Session> session;
};

TEST_F(PostingCommandsTest, SchemesAndNumberingFromTheMainWindow)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.showSession();
    // The flags are read as the main window starts.
    EXPECT_EQ(session->state().orderOffer, (OrderOfferFlags{true, false}));

    QAction* schemes = window.commands().action(QStringLiteral("wzorce"));
    ASSERT_TRUE(schemes->isEnabled());
    schemes->trigger();
    schemes->trigger(); // brought to the front, not opened twice
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* opened = qobject_cast<TfrmSchemat*>(window.area().subWindowList().first()->widget());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->mode(), TfrmSchemat::Mode::Editing);

    // The numbering parameters saved with "always" off: the session follows at once.
    QAction* parameters = window.commands().action(QStringLiteral("parametry"));
    ASSERT_TRUE(parameters->isEnabled());
    bool answered = false;
    // Armed before trigger, because the parameters dialog runs modally inside trigger and this
    // timer fires in its loop; answered shows the dialog was reached.
    QTimer::singleShot(0, [&answered] {
        auto* dialog = qobject_cast<TfrmEditSymbole*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->controls(QStringLiteral("PK")).always->setChecked(false);
        dialog->controls(QStringLiteral("PK")).ask->setChecked(true);
        dialog->confirm();
        answered = true;
    });
    parameters->trigger();
    EXPECT_TRUE(answered);
    // Turning off "always" and ticking "ask" gives {false, true} in the session state without a
    // restart.
    EXPECT_EQ(session->state().orderOffer, (OrderOfferFlags{false, true}));

    // "Polecenia księgowania": the orders browser as a second child window, once.
    QAction* orders = window.commands().action(QStringLiteral("polecenia"));
    ASSERT_TRUE(orders->isEnabled());
    orders->trigger();
    orders->trigger();
    int browsers = 0;
    // Counts the browser children; the other child is the schemes window, giving two in all.
    for (QMdiSubWindow* sub : window.area().subWindowList())
        browsers += qobject_cast<TfrmBrowsePK*>(sub->widget()) != nullptr;
    EXPECT_EQ(browsers, 1);
    EXPECT_EQ(window.area().subWindowList().size(), 2);
}

} // namespace
