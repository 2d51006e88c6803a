/*
 * Checks that every MDI child of the main window closes by every route a user has, and that the
 * window's command context then reports no child open. A LoginFixture store with user ADMIN is
 * started through a Session whose chooser and process starter refuse everything. The main window
 * and its MainCommands are built on that session. For each child and route the child is opened,
 * closed, deferred deletes are flushed, and the MDI area must be empty before the next case; a
 * one-row report design supplies the print preview's content.
 */
#include "LoginFixture.h"
#include "reports/ReportFrame.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Session.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/TestEnv.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/main/MainCommands.h"
#include "ui/reports/PreviewWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Cancels any year choice.
struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override { return std::nullopt; }
};

struct NoProcesses : ProcessStarter
{
    // Starts no process and reports failure.
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// One short line: the whole report is one page.
class OneLineDesign : public ReportDesign
{
public:
    PageSetup setup() const override { return {}; }
    Band columnTitles(double width) const override
    {
        Band b;
        HeadingCell(b, QRectF(0, 0, width, 6), {QStringLiteral("Kwota")});
        b.height = 6;
        return b;
    }
    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        Band b;
        // Formats the row's first cell through CellText, so the single amount 12.5 appears as the
        // report would show it.
        b.text(QRectF(0, 0, width, 6),
               CellText(report.table.columns[0], report.table.blocks[block].rows[row][0]));
        b.height = 6;
        return b;
    }
};

Report oneLine()
{
    Report r;
    r.design = std::make_shared<OneLineDesign>();
    r.table.title = QStringLiteral("ZESTAWIENIE PRÓBNE");
    // One amount column and one block with one row give the report a single detail band.
    r.table.columns = {{QStringLiteral("Kwota"), CellKind::Amount}};
    ReportBlock block;
    block.rows << QVariantList{12.5};
    r.table.blocks << block;
    return r;
}

// The ways a user closes a child window of the frame.
enum class Route
{
    OwnButton, // the window's "Za&mknij" or "Wyjście"
    TitleBar,  // the frame's ×
    Escape,
    CtrlF4,
    CloseAll // "Okna → Zamknij okna"
};

// Gives each route a readable name for SCOPED_TRACE.
const char* routeName(Route r)
{
    switch (r) {
    case Route::OwnButton:
        return "own button";
    case Route::TitleBar:
        return "title bar";
    case Route::Escape:
        return "Esc";
    case Route::CtrlF4:
        return "Ctrl+F4";
    case Route::CloseAll:
        return "Zamknij okna";
    }
    return "";
}

// A child window, how it is opened, the name of its own close control, and whether Esc is one
// of its ways out (the browsers keep Esc for their lists).
struct ChildCase
{
    const char* name;
    std::function<void(TfrmMainST&)> open;
    const char* closeControl;
    bool escCloses;
};

// User ADMIN with every right on one firm with the year 2026, in the program's main window.
class ChildWindowsCloseTest : public ::testing::Test, public LoginFixture
{
protected:
    ChildWindowsCloseTest()
    {
        // Set before the Session is created, so the session starts with an empty lock directory of
        // its own.
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("childclose-locks")).toUtf8());
        addAdminOnFirmWithYear(2026);
        session = std::make_unique<Session>(
            *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation,
            processes);
    }

    static void closeBy(Route route, TfrmMainST& window, QMdiSubWindow* sub, const ChildCase& child)
    {
        // Keys go to the focused widget inside the child when there is one, as a user's keys
        // would.
        QWidget* inside =
            sub->widget()->focusWidget() ? sub->widget()->focusWidget() : sub->widget();
        switch (route) {
        case Route::OwnButton:
            // The close control is searched for as a button first and then as an action, because
            // some children close through an action of that name.
            if (auto* button = sub->findChild<QAbstractButton*>(child.closeControl))
                button->click();
            else if (auto* action = sub->findChild<QAction*>(child.closeControl))
                action->trigger();
            else
                ADD_FAILURE() << "no " << child.closeControl;
            break;
        case Route::TitleBar:
            sub->close();
            break;
        case Route::Escape:
            QTest::keyClick(inside, Qt::Key_Escape);
            break;
        case Route::CtrlF4:
            QTest::keyClick(inside, Qt::Key_F4, Qt::ControlModifier);
            break;
        case Route::CloseAll:
            window.commands().action(QStringLiteral("zamknijOkna"))->trigger();
            break;
        }
        // Closing may delete the child later through deleteLater; flushing deferred deletes lets
        // the checks that follow see the area empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScriptedMessages userMessages;
    NoChooser chooser;
    NoProcesses processes;
    std::unique_ptr<Session> session;
};

bool hasCtrlF4(QMdiSubWindow& sub)
{
    // Looks for Ctrl+F4 itself among the system menu's shortcuts, whatever other close keys the
    // menu has.
    for (QAction* item : sub.systemMenu()->actions())
        if (item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
            return true;
    return false;
}

void runCommand(TfrmMainST& window, const char* id)
{
    QAction* action = window.commands().action(QString::fromLatin1(id));
    // Triggering a disabled QAction does nothing, so the test stops here rather than failing later
    // on an empty area.
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
}

} // namespace

TEST_F(ChildWindowsCloseTest, EveryChildClosesByEveryRoute)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Cleared so each case starts from an empty area and the single-child check holds.
    window.closeAllChildren(); // the asset browser the window opens at start
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.area().subWindowList().isEmpty());

    const ChildCase children[] = {
        {"asset browser", [](TfrmMainST& w) { runCommand(w, "srodkiTrwale"); }, "btnZamknij",
         false},
        {"classification", [](TfrmMainST& w) { runCommand(w, "kst"); }, "btnAnuluj", true},
        {"revaluation tables", [](TfrmMainST& w) { runCommand(w, "tabeleAktualizacji"); },
         "btnAnuluj", true},
        {"posting schemes", [](TfrmMainST& w) { runCommand(w, "wzorce"); }, "btnZamknij", true},
        {"accounting orders", [](TfrmMainST& w) { runCommand(w, "polecenia"); }, "btnZamknij",
         false},
        {"print preview",
         [this](TfrmMainST& w) {
             auto* preview = new TV2Preview1(oneLine(), userMessages);
             w.windows().ShowChild(preview);
             preview->finishGeneration();
         },
         "sbnWyjscie", true},
    };
    for (const ChildCase& child : children)
        for (Route route :
             {Route::OwnButton, Route::TitleBar, Route::Escape, Route::CtrlF4, Route::CloseAll}) {
            // The asset browser and the accounting orders skip this route.
            if (route == Route::Escape && !child.escCloses)
                continue;
            SCOPED_TRACE(std::string(child.name) + " by " + routeName(route));
            child.open(window);
            ASSERT_EQ(window.area().subWindowList().size(), 1);
            QMdiSubWindow* sub = window.area().subWindowList().first();
            // Activated so that keys and the close-all command act on this child.
            window.area().setActiveSubWindow(sub);
            EXPECT_TRUE(hasCtrlF4(*sub)); // whatever the platform's own close keys are
            closeBy(route, window, sub, child);
            EXPECT_TRUE(window.area().subWindowList().isEmpty());
            EXPECT_FALSE(window.commandContext().anyChildOpen);
            // Deletes leftover children only when a route failed, so one failing case does not
            // break the single-window check of the next.
            if (!window.area().subWindowList().isEmpty()) {
                // Leave nothing behind for the next case.
                for (QMdiSubWindow* left : window.area().subWindowList())
                    delete left;
            }
        }
    window.setTag(1);
    window.close();
}
