/*
 * Tests of register commands driven through the main window. The fixture creates a global store
 * with user ADMIN granted two firms, stores a classification choice for firm 2 only, gives each
 * firm one open year, and builds a Session whose year chooser and process starter always refuse.
 * Each test starts the session, builds TfrmMainST and MainCommands, shows the window and triggers
 * actions by name. trigger blocks while a modal dialog is open, so timers set up beforehand answer
 * each dialog from inside it. Results are read from the firm database, the message log, the MDI
 * child list and the report preview, and each test closes its children before closing the window.
 */
#include "LoginFixture.h"

#include "register/AssetListQuery.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "register/TreeModel.h"
#include "shell/AdministratorLauncher.h"
#include "shell/PeriodicRefresh.h"
#include "shell/Session.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/main/MainCommands.h"
#include "ui/operations/DisposalCommand.h"
#include "ui/operations/TfrmDataPrzyjecia.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/operations/TfrmLikwidacja.h"
#include "ui/register/RegisterCommands.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmSrodkiKart.h"
#include "ui/register/TfrmStawki.h"
#include "ui/register/TfrmTabeleAkt.h"
#include "ui/register/TfrmWyborMiejsca.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/TfrmEdDaneOT.h"
#include "ui/reports/TfrmEdDaneZO.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Answers every year question with no year.
struct NoChooser : YearChooser
{
    std::optional<int> choose(int) override { return std::nullopt; }
};

// Reports every process start as failed and starts nothing.
struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// User ADMIN on two firms: firm 1 has chosen no classification yet, firm 2 works on KŚT 2016.
class RegisterCommandsTest : public ::testing::Test, public LoginFixture
{
protected:
    RegisterCommandsTest()
    {
        // Points the lock folder, through VORN_LOCK_DIR, at a fresh directory made for this
        // fixture. The liquidation test counts lock rows, so each fixture starts with its own
        // folder.
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("register-commands-locks")).toUtf8());
        OpenOptions create;
        // The global scope is created with its schema, so the users and firms below have tables to
        // go into.
        create.createSchema = true;
        create.synchronousWrites = false;
        OpenScope(Scope::Global, GlobalFolder(root), create);
        const qint64 user = addUser(QStringLiteral("ADMIN"), QString());
        const qint64 first = addFirm(1, QStringLiteral("Firma Jeden"));
        const qint64 second = addFirm(2, QStringLiteral("Firma Dwa"));
        // Both firms get the same rights string of 255 '1' characters.
        grantFirm(user, first, QString(255, QLatin1Char('1')));
        grantFirm(user, second, QString(255, QLatin1Char('1')));
        // Firm 1 is recorded as the user's last firm, so Start opens firm 1 first.
        setLastFirm(user, first);
        // Only firm 2 gets a stored table choice. Firm 1 has none, which the notice test relies
        // on.
        KstIni(root, 2).setTableChoice(KstIni::kTable2016);
        // Each firm's F00001ST gets one year row whose ZAMKNIETYDO lies before DATA_POCZ, giving
        // the tests an open year to date their operations in.
        for (int numer : {1, 2})
            OpenScope(Scope::Firm, FirmFolder(root, numer))
                ->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, "
                                      "ZAMKNIETYDO) VALUES (1, 2026, '2026-01-01', '2026-12-31', "
                                      "'2025-12-31')"));
        // The Session is built last, once the store holds the user, the firms and their years. It
        // shares the scripted messages, prompt and picker with the test.
        session = std::make_unique<Session>(
            *store, SessionUi{userMessages, prompt, picker, chooser, nullptr}, workstation,
            processes);
    }

    ScriptedMessages userMessages;
    NoChooser chooser;
    NoProcesses processes;
    std::unique_ptr<Session> session;

    // Counts messages captioned "Uwaga" over the whole log. The log is not cleared between firm
    // changes, so the count grows with each notice.
    int notices() const
    {
        int n = 0;
        for (const auto& m : userMessages.messages())
            n += m.caption == QLatin1String("Uwaga") ? 1 : 0;
        return n;
    }
};

} // namespace

// On Start firm 1 has no stored choice, so KŚT 2000 is in force and one notice is shown. The asset
// browser opens as the only child. "kst" opens TfrmStawki labelled with Tabela 2000, and
// triggering it again keeps one child. Switching to firm 2 brings in KŚT 2016 with no notice, and
// switching back brings a second notice.
TEST_F(RegisterCommandsTest, NoticeAtStartAndAtEveryChangeOfFirm)
{
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(session->state().classification, ClassificationTable::Kst2000);
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    // qWait(20) runs the event loop briefly, so the work queued when the window opens has run
    // before the notice and the children are counted.
    QTest::qWait(20);
    EXPECT_EQ(notices(), 1);
    // The asset browser opened with the window, the first child of the main window.
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    EXPECT_TRUE(qobject_cast<TfrmSrodkiKart*>(window.area().subWindowList().first()->widget()));
    window.closeAllChildren();
    // Closed children are removed through deferred deletion. Delivering those events now makes
    // subWindowList match what was closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QAction* kst = window.commands().action(QStringLiteral("kst"));
    ASSERT_TRUE(kst->isEnabled());
    EXPECT_TRUE(window.commands().action(QStringLiteral("wyborKst"))->isEnabled());
    kst->trigger();
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* classification =
        qobject_cast<TfrmStawki*>(window.area().subWindowList().first()->widget());
    ASSERT_TRUE(classification);
    EXPECT_EQ(classification->findChild<QLabel*>(QStringLiteral("lblTabela"))->text(),
              "Tabela KŚT : Tabela 2000");
    kst->trigger(); // brought to the front, not opened twice
    EXPECT_EQ(window.area().subWindowList().size(), 1);
    window.closeAllChildren();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.area().subWindowList().isEmpty());

    // Firm 2 has chosen KŚT 2016: no notice, and the 2016 table is in force.
    picker.script.push_back(2);
    window.commands().action(QStringLiteral("zmianaFirmy"))->trigger();
    EXPECT_EQ(session->state().firm.Numer, 2);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(session->state().classification, ClassificationTable::Kst2016);

    picker.script.push_back(1);
    window.commands().action(QStringLiteral("zmianaFirmy"))->trigger();
    EXPECT_EQ(notices(), 2);
    EXPECT_EQ(session->state().classification, ClassificationTable::Kst2000);
    window.setTag(1);
    window.close();
}

// The browser's pop-up offers an operation exactly when the main menu does: with the asset
// marked, an operation of the current asset only ("Likwidacja środka") is disabled in both, one
// of the marked assets ("Zmiana miejsca użytkowania") enabled in both.
TEST_F(RegisterCommandsTest, PopupOperationsFollowTheMainMenu)
{
    // The asset is stored with only an ID, a name and an acquisition date, and has no acceptance
    // event. It is enough to mark, and the operations that need an accepted asset refuse it.
    InsertRow(*OpenScope(Scope::Firm, FirmFolder(root, 1)), "F00004ST",
              {{"ID", 1}, {"OKRESLENIE", "Biurko"}, {"DATA_NABYCIA", QDate(2026, 2, 1)}});
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* browser = qobject_cast<TfrmSrodkiKart*>(window.area().subWindowList().first()->widget());
    ASSERT_TRUE(browser);
    ASSERT_GT(browser->assetCount(), 0);
    // Space in the grid marks the current asset.
    QTest::keyClick(browser->grid(), Qt::Key_Space);
    ASSERT_EQ(browser->markedCount(), 1);
    // The main menu states are worked out first and the pop-up is built afterwards, so the pop-up
    // compares against states that already see the mark.
    window.commands().updateStates();
    browser->preparePopup();
    int operations = 0;
    // Only pop-up items whose object name matches a main-window command are compared, and items
    // without a match are skipped. Eleven items must match.
    for (QAction* item : browser->popupMenu()->actions()) {
        QAction* menu = window.commands().action(item->objectName());
        if (!menu)
            continue;
        ++operations;
        EXPECT_EQ(item->isEnabled(), menu->isEnabled()) << item->objectName().toStdString();
    }
    EXPECT_EQ(operations, 11);
    // Finds a pop-up item by object name among the menu's children.
    const auto popupItem = [&](const char* id) {
        return browser->popupMenu()->findChild<QAction*>(QString::fromLatin1(id));
    };
    EXPECT_FALSE(popupItem("likwidacja")->isEnabled());
    EXPECT_TRUE(popupItem("zmianaMiejsca")->isEnabled());
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}

// "Zmiana wartości początkowej" is offered on the browser's current asset by the menu and the
// pop-up alike, and runs the operation on it: an asset not accepted is refused at once.
TEST_F(RegisterCommandsTest, ValueChangeRunsOnTheCurrentAsset)
{
    InsertRow(*OpenScope(Scope::Firm, FirmFolder(root, 1)), "F00004ST",
              {{"ID", 1}, {"OKRESLENIE", "Biurko"}, {"DATA_NABYCIA", QDate(2026, 2, 1)}});
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* browser = qobject_cast<TfrmSrodkiKart*>(window.area().subWindowList().first()->widget());
    ASSERT_TRUE(browser);
    window.commands().updateStates();
    browser->preparePopup();
    // The value change is enabled on the unaccepted asset from both places, and running it yields
    // only the refusal message.
    QAction* item = browser->popupMenu()->findChild<QAction*>(QStringLiteral("zmianaWartosci"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(window.commands().action(QStringLiteral("zmianaWartosci"))->isEnabled());
    userMessages.clear();
    item->trigger();
    EXPECT_EQ(userMessages.texts(), QStringList{QStringLiteral("Środek nie został przyjęty.")});
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}

// "Likwidacja środka" on the browser's current asset: the dialog "LIKWIDACJA" runs with the
// asset locked and the periodic refresh held back; once the liquidation is confirmed the lock
// is gone, the refresh free again, the document asked for is handed to its printout and the
// browser, showing no liquidated assets, has re-read its list without the asset.
TEST_F(RegisterCommandsTest, ConfirmedLiquidationLeavesTheBrowsersView)
{
    {
        // The braces end this direct handle's life before Start opens the same firm database
        // through the session.
        auto firm = OpenScope(Scope::Firm, FirmFolder(root, 1));
        // Accepted on 2 February, without tax depreciation and with no book rate: any date
        // of the open year may end its life.
        InsertRow(*firm, "F00004ST",
                  {{"ID", 1},
                   {"OKRESLENIE", "Biurko"},
                   {"KOD", "P"},
                   {"IDUZYT", 1},
                   {"DATA_NABYCIA", QDate(2026, 2, 1)},
                   {"METODA_AMORT", "L"},
                   {"STAWKA", 0.0},
                   {"WARTOSC_POCZ", 900.0},
                   {"WART_ZAKT", 900.0},
                   {"POD_METODA_AMORT", ""}});
        // A TYP 1 event is the acceptance, the same event the acceptance test reaches through TYP
        // = 1, so this asset counts as accepted.
        InsertRow(*firm, "F00007ST",
                  {{"ID", 1}, {"ID_SRODKA", 1}, {"TYP", 1}, {"DATA1", QDate(2026, 2, 2)}});
        // Numbering for the LT documents. The mask's "$$$$" takes the year and "####" the counter
        // from NUMERSTARTOWY 1, padded to four digits, giving the expected "2026/LT/0001".
        InsertRow(*firm, "F00015ST",
                  {{"ID", 7},
                   {"SYMBOL", "LT"},
                   {"NAZWA", "LT"},
                   {"NUMERSTARTOWY", 1},
                   {"MASKADOKUMENTU", "$$$$/LT/####"},
                   {"NUMERAUTO", "A"},
                   {"NUMERNARAST", "N"}});
    }
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    QList<qint64> printedDocuments;
    // Binds the disposal commands with a print callback that only records the document id it is
    // handed.
    BindDisposalCommands(window, *session,
                         [&](Workplace&, qint64 document) { printedDocuments << document; });
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* browser = qobject_cast<TfrmSrodkiKart*>(window.area().subWindowList().first()->widget());
    ASSERT_TRUE(browser);
    // The filter hides liquidated assets. Once the asset is liquidated, the browser's re-read list
    // is empty.
    AssetListFilter noLiquidated;
    noLiquidated.allStates = false;
    noLiquidated.liquidated = false;
    browser->setFilter(noLiquidated);
    ASSERT_EQ(browser->assetCount(), 1);
    window.commands().updateStates();
    QAction* liquidation = window.commands().action(QStringLiteral("likwidacja"));
    ASSERT_TRUE(liquidation->isEnabled());

    Database& firm = *session->firmDb();
    // Counts rows with KOD 'L' in F00012ST: one while the dialog holds the asset, none once it has
    // closed.
    const auto locks = [&firm] {
        return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST WHERE KOD = 'L'")).toInt();
    };
    bool shown = false, busyInside = false;
    int locksInside = 0;
    // The zero-delay shot runs inside the modal loop that trigger enters. It records the busy
    // state and the lock count there, fills in the date and the print box, and confirms. A dialog
    // still open is rejected, so trigger returns even when the confirmation is refused.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmLikwidacja*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        busyInside = BusyScope::busy();
        locksInside = locks();
        dialog->dateEdit()->setText(QStringLiteral("16-03-2026"));
        dialog->printBox()->setChecked(true);
        dialog->confirm();
        if (dialog->isVisible())
            dialog->reject();
    });
    userMessages.clear();
    // trigger returns only after the dialog has closed, so every check below sees the finished
    // liquidation.
    liquidation->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(locksInside, 1);
    // No message along the way. A failure prints the joined texts.
    EXPECT_EQ(userMessages.texts(), QStringList()) << userMessages.texts().join('|').toStdString();
    // The asset's KOD becomes 'L', one document numbered by the LT mask is stored, and the
    // callback received that document's id.
    EXPECT_EQ(firm.scalar(QStringLiteral("SELECT KOD FROM F00004ST WHERE ID = 1")).toString(),
              QStringLiteral("L"));
    EXPECT_EQ(firm.scalar(QStringLiteral("SELECT NUMERDOK FROM F00011ST")).toString(),
              QStringLiteral("2026/LT/0001"));
    EXPECT_EQ(printedDocuments,
              QList<qint64>{firm.scalar(QStringLiteral("SELECT ID FROM F00011ST")).toLongLong()});
    EXPECT_FALSE(BusyScope::busy());
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(browser->assetCount(), 0);
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}

// "Przyjęcie" of the browser's current asset with "Drukuj dokument przyjęcia" ticked: once the
// asset is accepted, "DOWÓD PRZYJĘCIA" asks for the document's details, which are stored for
// the acceptance event, and the document opens in the preview.
TEST_F(RegisterCommandsTest, AcceptanceWithItsDocumentAsksForTheDetailsAndPrintsIt)
{
    {
        auto firm = OpenScope(Scope::Firm, FirmFolder(root, 1));
        // The acceptance date is stored on the asset, so the dialog's own date entry matches it.
        InsertRow(*firm, "F00004ST",
                  {{"ID", 1},
                   {"OKRESLENIE", "Biurko"},
                   {"IDUZYT", 1},
                   {"DATA_NABYCIA", QDate(2026, 2, 1)},
                   {"DATA_PRZYJ", QDate(2026, 2, 2)},
                   {"POCZ_AMORTYZACJI", QDate(2026, 3, 1)},
                   {"METODA_AMORT", "L"},
                   {"STAWKA", 0.0},
                   {"WARTOSC_POCZ", 900.0},
                   {"WART_ZAKT", 900.0},
                   {"POD_METODA_AMORT", ""}});
        // Numbering for the OT document, built from the same mask scheme as the LT one.
        InsertRow(*firm, "F00015ST",
                  {{"ID", 6},
                   {"SYMBOL", "OT"},
                   {"NAZWA", "OT"},
                   {"NUMERSTARTOWY", 1},
                   {"MASKADOKUMENTU", "$$$$/OT/####"},
                   {"NUMERAUTO", "A"},
                   {"NUMERNARAST", "N"}});
    }
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    window.commands().updateStates();
    QStringList answered;
    // A timer that repeats every 10 ms, because two dialogs open one after the other inside one
    // trigger and a single shot would answer only the first.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Each dialog is recognised by its type. A dialog still open after confirming is rejected,
        // so a refused step cannot keep trigger waiting.
        if (auto* acceptance = qobject_cast<TfrmDataPrzyjecia*>(modal)) {
            answered << acceptance->windowTitle();
            acceptance->dateEdit()->setText(QStringLiteral("02-02-2026"));
            acceptance->printBox()->setChecked(true);
            acceptance->confirm();
            if (acceptance->isVisible())
                acceptance->reject();
        } else if (auto* details = qobject_cast<TfrmEdDaneOT*>(modal)) {
            answered << details->windowTitle();
            static_cast<QLineEdit*>(details->field(QStringLiteral("OSOBA")))
                ->setText(QStringLiteral("Anna Lis"));
            details->confirmButton()->click();
            if (details->isVisible())
                details->reject();
        }
    });
    answer.start();
    userMessages.clear();
    window.commands().action(QStringLiteral("przyjecie"))->trigger();
    answer.stop();
    // Both titles, in order, show that the acceptance dialog came first and the document details
    // second.
    EXPECT_EQ(answered, (QStringList{QStringLiteral("PRZYJĘCIE ŚRODKA TRWAŁEGO DO PROGRAMU"),
                                     QStringLiteral("DOWÓD PRZYJĘCIA")}))
        << userMessages.texts().join('|').toStdString();
    Database& firm = *session->firmDb();
    // The details row in F00019st is tied through ID_WYD to the acceptance event, the F00007ST row
    // with TYP 1.
    EXPECT_EQ(firm.scalar(QStringLiteral("SELECT OSOBA FROM F00019st WHERE ID_WYD = (SELECT ID "
                                         "FROM F00007ST WHERE TYP = 1)"))
                  .toString(),
              QStringLiteral("Anna Lis"));
    TV2Preview1* preview = window.findChild<TV2Preview1*>();
    ASSERT_TRUE(preview);
    // QTRY_VERIFY keeps polling until the preview has finished generating, so the window is not
    // closed while the printout is still being built.
    QTRY_VERIFY(!preview->generating());
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}

// "Zmiana miejsca użytkowania" with "Drukuj protokół zdawczo-odbiorczy" ticked: once the asset
// has moved, "PROTOKÓŁ ZDAWCZO-ODBIORCZY" asks for the protocol's details of its new event and
// the protocol opens in the preview.
TEST_F(RegisterCommandsTest, ChangeOfPlaceWithItsProtocolAsksForTheDetailsAndPrintsIt)
{
    {
        auto firm = OpenScope(Scope::Firm, FirmFolder(root, 1));
        // A places tree with root ID 0, whose ID_PARENT is -1, and the children "Biuro" (1) and
        // "Magazyn" (2). The asset starts on place 1, and the UPDATE sets USUNIETA to 'N' on every
        // place row.
        InsertRow(*firm, "F00003ST",
                  {{"ID", 0}, {"ID_PARENT", -1}, {"NAZWA", "MIEJSCA UŻYTKOWANIA"}});
        InsertRow(*firm, "F00003ST", {{"ID", 1}, {"ID_PARENT", 0}, {"NAZWA", "Biuro"}});
        InsertRow(*firm, "F00003ST", {{"ID", 2}, {"ID_PARENT", 0}, {"NAZWA", "Magazyn"}});
        firm->exec(QStringLiteral("UPDATE F00003ST SET USUNIETA = 'N'"));
        InsertRow(*firm, "F00004ST",
                  {{"ID", 1},
                   {"OKRESLENIE", "Biurko"},
                   {"KOD", "P"},
                   {"IDUZYT", 1},
                   {"DATA_NABYCIA", QDate(2026, 2, 1)},
                   {"POCZ_AMORTYZACJI", QDate(2026, 12, 1)},
                   {"METODA_AMORT", "L"},
                   {"STAWKA", 0.0},
                   {"WARTOSC_POCZ", 900.0},
                   {"WART_ZAKT", 900.0},
                   {"POD_METODA_AMORT", ""}});
        // The acceptance event, so the change of place is allowed.
        InsertRow(*firm, "F00007ST",
                  {{"ID", 1}, {"ID_SRODKA", 1}, {"TYP", 1}, {"DATA1", QDate(2026, 2, 2)}});
    }
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    window.commands().updateStates();
    QStringList answered;
    QWidget* last = nullptr;
    QTimer answer;
    answer.setInterval(10);
    // The timer fires every 10 ms while a dialog is open, so `last` keeps each dialog from being
    // handled twice. Each new modal is logged by title and answered, and any dialog still visible
    // afterwards is rejected.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last)
            return;
        last = modal;
        answered << modal->windowTitle();
        if (auto* date = qobject_cast<TfrmDlgData*>(modal)) {
            date->dateEdit()->setText(QStringLiteral("20-02-2026"));
            date->protocolBox()->setChecked(true);
            date->confirm();
        } else if (auto* places = qobject_cast<TfrmWyborMiejsca*>(modal)) {
            // The place chooser moves to key 2, "Magazyn", away from the current place 1.
            places->tree()->setCurrentIndex(places->model()->indexOfKey(2));
            places->choose();
        } else if (auto* details = qobject_cast<TfrmEdDaneZO*>(modal)) {
            static_cast<QLineEdit*>(details->field(QStringLiteral("NUMER")))
                ->setText(QStringLiteral("ZO/1"));
            details->confirmButton()->click();
        }
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    answer.start();
    userMessages.clear();
    window.commands().action(QStringLiteral("zmianaMiejsca"))->trigger();
    answer.stop();
    EXPECT_EQ(answered, (QStringList{QStringLiteral("ZMIANA MIEJSCA UŻYTKOWANIA"),
                                     QStringLiteral("MIEJSCA UŻYTKOWANIA"),
                                     QStringLiteral("PROTOKÓŁ ZDAWCZO-ODBIORCZY")}))
        << userMessages.texts().join('|').toStdString();
    Database& firm = *session->firmDb();
    // The move is the event with TYP 11. Its F00021st row, tied through ID_WYD, holds the protocol
    // number typed in.
    EXPECT_EQ(firm.scalar(QStringLiteral("SELECT NUMER FROM F00021st WHERE ID_WYD = (SELECT ID "
                                         "FROM F00007ST WHERE TYP = 11)"))
                  .toString(),
              QStringLiteral("ZO/1"));
    TV2Preview1* preview = window.findChild<TV2Preview1*>();
    ASSERT_TRUE(preview);
    QTRY_VERIFY(!preview->generating());
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}

// "Odpis aktualizujący" and "Storno odpisu" run on the browser's current asset from the menu:
// an asset not accepted is refused at once.
TEST_F(RegisterCommandsTest, WriteDownAndReversalRunOnTheCurrentAsset)
{
    InsertRow(*OpenScope(Scope::Firm, FirmFolder(root, 1)), "F00004ST",
              {{"ID", 1}, {"OKRESLENIE", "Biurko"}, {"DATA_NABYCIA", QDate(2026, 2, 1)}});
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    window.commands().updateStates();
    // Both actions are enabled on the unaccepted asset. The log is cleared before each one, so
    // each refusal is checked alone.
    for (const char* command : {"acnOdpisAkt", "acnStornoOdp"}) {
        QAction* action = window.commands().action(QString::fromLatin1(command));
        ASSERT_TRUE(action) << command;
        EXPECT_TRUE(action->isEnabled()) << command;
        userMessages.clear();
        action->trigger();
        EXPECT_EQ(userMessages.texts(), QStringList{QStringLiteral("Środek nie został przyjęty.")})
            << command;
    }
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}

// "Tabele aktualizacji" opens the index tables as one child window, whatever the rights.
TEST_F(RegisterCommandsTest, RevaluationTablesOpenOnce)
{
    ASSERT_TRUE(session->Start());
    TfrmMainST window(
        MainWindowEnv{userMessages, session->state(), base, QStringLiteral(" - 0.1"), {}});
    MainCommands own(window, MainCommands::Services{session.get(), session->launcher(), &chooser,
                                                    nullptr, QStringLiteral("0.1.0")});
    window.show();
    QTest::qWait(20);
    // All children are closed and deleted first, so the only child counted afterwards is the one
    // the command opened.
    window.closeAllChildren();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QAction* tables = window.commands().action(QStringLiteral("tabeleAktualizacji"));
    ASSERT_TRUE(tables->isEnabled());
    tables->trigger();
    ASSERT_EQ(window.area().subWindowList().size(), 1);
    auto* opened = qobject_cast<TfrmTabeleAkt*>(window.area().subWindowList().first()->widget());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowTitle(), "TABELE AKTUALIZACJI");
    // A second trigger reuses the open window and does not add one.
    tables->trigger();
    EXPECT_EQ(window.area().subWindowList().size(), 1);
    window.closeAllChildren();
    window.setTag(1);
    window.close();
}
