/*
 * Drives the asset browser window TfrmSrodkiKart through a fixture that seeds one fiscal year,
 * three assets, a group link and a lock into the firm tables. It then builds the browser with
 * callbacks that record each command run and ask a CommandDispatcher whether a command is enabled.
 * Tests pick a tree tab and node through choose and read the list back, in model order, through
 * listed. Further tests cover sorting, marks and the popup menu, the layout and filter kept in a
 * profile file between browsers, how often opening resets the model, and the refusals of the
 * filter dialog.
 */
#include "RegisterFixture.h"

#include "shell/Commands.h"
#include "shell/UserAndFirm.h"
#include "store/Workplace.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/register/AssetBrowserDialogs.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmSrodkiKart.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace vorn::test {
namespace {

// The browser over the fixture's trees and three assets of 2024: "Biurko" in Biuro (1),
// "Regał" in Magazyn (2) and "Fotel" in Biuro, locked by another user; "Regał" in the group
// MAGAZYN.
class AssetBrowserWindowTest : public RegisterFixture
{
protected:
    AssetBrowserWindowTest()
    {
        // The fiscal year row carries the same dates as the FiscalYearContext built below, so the
        // table and the browser's year agree.
        InsertRow(*firm, "F00001ST",
                  {{"ID", 1},
                   {"ROK", 2024},
                   {"DATA_POCZ", QDate(2024, 1, 1)},
                   {"DATA_KONCA", QDate(2024, 12, 31)},
                   {"ZAMKNIETYDO", QDate(2023, 12, 31)}});
        const struct
        {
            int id;
            const char* name;
            int place;
        } assets[] = {{1, "Biurko", 1}, {2, "Regał", 2}, {3, "Fotel", 1}};
        // WART_ZAKT is 1000 x id, giving 1000, 2000 and 3000, and ZAKTUAL_UMORZ is 10 x id; these
        // amounts fix the order after sorting by WART_ZAKT and the 3 000,00 shown for Fotel.
        for (const auto& a : assets)
            InsertRow(*firm, "F00004ST",
                      {{"ID", a.id},
                       {"OKRESLENIE", QString::fromUtf8(a.name)},
                       {"IDUZYT", a.place},
                       {"IDRODZ", 4},
                       {"DATA_NABYCIA", QDate(2024, 2, 1)},
                       {"WART_ZAKT", 1000.0 * a.id},
                       {"ZAKTUAL_UMORZ", 10.0 * a.id}});
        // Links asset 2 to group 2, which is why choosing group node 2 lists only "Regał".
        InsertRow(*firm, "F00005ST", {{"ID", 1}, {"ID_S", 2}, {"ID_G", 2}});
        // A lock row on asset 3 held by PIOTR; the lock test expects this row in blue with
        // "Edycja" and "Piotr Nowak" in columns 8 and 9.
        InsertRow(*firm, "F00012ST",
                  {{"ID", 1},
                   {"IDUZK", "PIOTR"},
                   {"IDSRODKA", 3},
                   {"KOD", "E"},
                   {"NAZWAUZK", "Piotr Nowak"}});
        year = FiscalYearContext::fromRow(
            FiscalYearRow{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)});
        AssetBrowserEnv e;
        e.tree = env();
        e.year = year;
        // A new Workplace is built from the fixture's members on each call, under the user JAN.
        e.workplace = [this] {
            return Workplace{*firm, dictionaries.get(), year, {"JAN", "Jan"}, all, messages};
        };
        // Commands are only recorded, in the order they run, so a test can check which command a
        // menu action ran.
        e.runCommand = [this](const QString& id) { commands << id; };
        // The main window's rule over the browser as the active window, every command built.
        e.commandEnabled = [this](const QString& id) {
            CommandContext c;
            c.yearLabel = QStringLiteral("2024");
            c.assetBrowserExists = true;
            c.active = ActiveWindow::AssetBrowser;
            // The counts are read from the browser when the rule is asked, so the lambda must not
            // run before browser is assigned below.
            c.assetCount = browser->assetCount();
            c.markedCount = browser->markedCount();
            return dispatcher.enabled(*FindCommand(id), c, TV2User{});
        };
        // Every command id in CommandTable is bound to an empty handler before the browser is
        // built, and FindCommand is dereferenced without a check, so only ids from that table may
        // be asked.
        for (const CommandDef& command : CommandTable())
            dispatcher.bind(command.id, [] {});
        browser = std::make_unique<TfrmSrodkiKart>(e);
        browser->resize(1000, 500);
        browser->show();
    }

    // The names listed, in the list's order.
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < browser->model().rowCount(); ++r)
            out << browser->model().rowAt(r).value("OKRESLENIE").toString();
        return out;
    }

    void choose(TreeKind kind, qint64 node)
    {
        // The tab index is the TreeKind value, so the enum's order must match the order of the
        // tabs.
        browser->treeTabs()->setCurrentIndex(int(kind));
        browser->tree(kind)->selectKey(node);
        // The tests read listed() right after this call, so the new tree node reaches the list
        // only through refilter.
        browser->refilter();
    }

    FiscalYearContext year;
    CommandDispatcher dispatcher;
    QStringList commands;
    std::unique_ptr<TfrmSrodkiKart> browser;
};

TEST_F(AssetBrowserWindowTest, TreeNodesChooseTheList)
{
    // Node 0 of the places tree is the top node and lists all three assets, ordered by name.
    choose(TreeKind::Places, 0);
    EXPECT_EQ(listed(), (QStringList{"Biurko", "Fotel", "Regał"}));
    choose(TreeKind::Places, 1);
    EXPECT_EQ(listed(), (QStringList{"Biurko", "Fotel"}));
    choose(TreeKind::Groups, 2);
    EXPECT_EQ(listed(), QStringList{"Regał"});
    // Kind node 1 lists all three assets although each has IDRODZ 4; currentOnly then narrows the
    // list to the node alone.
    choose(TreeKind::Kinds, 1);
    EXPECT_EQ(listed(), (QStringList{"Biurko", "Fotel", "Regał"}));
    browser->currentOnly()->click();
    EXPECT_TRUE(listed().isEmpty()); // nothing of the root kind itself
    // The value label is hidden when the list is empty.
    EXPECT_FALSE(browser->valueLabel()->isVisible());
}

// What the inventory list proposes from: the tree shown and its node, the top one told apart.
TEST_F(AssetBrowserWindowTest, TheTreeNodeShownAndWhetherItIsTheTop)
{
    const struct
    {
        TreeKind tree;
        qint64 node;
        bool top;
    } cases[] = {
        {TreeKind::Places, 0, true}, {TreeKind::Places, 1, false}, {TreeKind::Groups, 2, false}};
    for (const auto& c : cases) {
        choose(c.tree, c.node);
        const auto shown = browser->treeNodeShown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->tree, c.tree);
        EXPECT_EQ(shown->id, c.node);
        // Streaming the node names the failing case in the loop.
        EXPECT_EQ(shown->top, c.top) << c.node;
    }
}

// The locked asset is blue, the lock's mode and holder shown; the labels show the current
// asset's amounts.
TEST_F(AssetBrowserWindowTest, LockedRowInBlueAndLabels)
{
    choose(TreeKind::Places, 0);
    // rowOfId gives a negative row when the id is not listed; the assert stops before such a row
    // is indexed.
    const int row = browser->model().rowOfId(3);
    ASSERT_GE(row, 0);
    EXPECT_EQ(browser->model().index(row, 1).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::blue));
    EXPECT_EQ(browser->model().index(row, 8).data().toString(), QStringLiteral("Edycja"));
    EXPECT_EQ(browser->model().index(row, 9).data().toString(), QStringLiteral("Piotr Nowak"));
    // Row 0 is Biurko, which has no lock, so no foreground colour is set at all.
    EXPECT_FALSE(browser->model().index(0, 1).data(Qt::ForegroundRole).isValid());
    browser->grid()->setCurrentIndex(browser->model().index(row, 1));
    // Fotel's WART_ZAKT is 3 x 1000 = 3000, shown with a space between thousands and a decimal
    // comma.
    EXPECT_EQ(browser->valueLabel()->text(), QStringLiteral("  Zakt. wartość pocz : 3 000,00"));
}

TEST_F(AssetBrowserWindowTest, UnsortableColumnsAndSorting)
{
    choose(TreeKind::Places, 0);
    // An unsortable column is refused with exactly one message; the WART_ZAKT sort that follows
    // gives the order 1000, 2000, 3000.
    browser->sortBy("UWAGI");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Sortowanie według tej kolumny jest niemożliwe."));
    browser->sortBy("WART_ZAKT");
    EXPECT_EQ(listed(), (QStringList{"Biurko", "Regał", "Fotel"}));
    EXPECT_EQ(browser->sortField(), QStringLiteral("WART_ZAKT"));
}

// Marking an asset turns off the operations on the current asset only; each operation runs
// the main window's command.
TEST_F(AssetBrowserWindowTest, MarksAndThePopupMenu)
{
    choose(TreeKind::Places, 0);
    const auto action = [&](const char* name) {
        return browser->popupMenu()->findChild<QAction*>(QString::fromLatin1(name));
    };
    // preparePopup sets the actions' enabled states at the time it is called, so it is called
    // again after marking.
    browser->preparePopup();
    EXPECT_TRUE(action("likwidacja")->isEnabled());
    browser->grid()->setCurrentIndex(browser->model().index(0, 1));
    // Row 0 is Biurko, so the mark goes to id 1.
    browser->grid()->toggleCurrent();
    EXPECT_EQ(browser->markedAssetIds(), QList<qint64>{1});
    browser->preparePopup();
    for (const char* name : {"likwidacja", "sprzedaz", "zmianaWartosci"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_TRUE(action("przyjecie")->isEnabled());
    action("przyjecie")->trigger();
    EXPECT_EQ(commands, QStringList{"przyjecie"});
    // A new filter clears the marks.
    AssetListFilter f;
    f.allSymbols = false;
    f.symbol = "491";
    // No seeded asset matches symbol 491, so the list is empty as well as unmarked.
    browser->setFilter(f);
    EXPECT_TRUE(browser->markedAssetIds().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
}

// An operation done with some marked assets (a change of place) takes their marks off; the
// others stay marked.
TEST_F(AssetBrowserWindowTest, AssetsDoneWithLoseTheirMarks)
{
    choose(TreeKind::Places, 0);
    // The ids are taken from markedAssetIds below rather than assumed from the rows.
    for (int row : {0, 1}) {
        browser->grid()->setCurrentIndex(browser->model().index(row, 1));
        browser->grid()->toggleCurrent();
    }
    const QList<qint64> marked = browser->markedAssetIds();
    ASSERT_EQ(marked.size(), 2);
    // Only the ids passed lose their marks; the count falls from 2 to 1.
    browser->unmarkAssets({marked.first()});
    EXPECT_EQ(browser->markedAssetIds(), QList<qint64>{marked.last()});
    EXPECT_EQ(browser->markedCount(), 1);
}

// The sort column, the tree tab and the filter come back in the next browser of the same user;
// the filter is kept per firm.
TEST_F(AssetBrowserWindowTest, LayoutAndFilterKept)
{
    // A fresh directory keeps an earlier run's profile from being read.
    const QString file = FreshDir(QStringLiteral("browser-profile")) + QStringLiteral("/Br.ini");
    // These browsers get no workplace or commands; firmNumber selects which firm's filter is read
    // and written.
    const auto open = [&](int firmNumber) {
        AssetBrowserEnv e;
        e.tree = env();
        e.year = year;
        e.firmNumber = firmNumber;
        e.browsersProfile = file;
        auto b = std::make_unique<TfrmSrodkiKart>(e);
        b->show();
        return b;
    };
    auto first = open(1);
    first->sortBy("WART_ZAKT");
    first->treeTabs()->setCurrentIndex(int(TreeKind::Groups));
    AssetListFilter f;
    f.showDepreciated = false;
    first->setFilter(f);
    // The first browser is closed and destroyed before the second opens on the same file.
    first->close();
    first.reset();

    auto again = open(1);
    EXPECT_EQ(again->sortField(), QStringLiteral("WART_ZAKT"));
    EXPECT_EQ(again->treeTabs()->currentIndex(), int(TreeKind::Groups));
    EXPECT_EQ(again->model().query().filter(), f);
    auto otherFirm = open(2);
    // Firm 2 gets the default filter, while the sort and tab are kept for the user.
    EXPECT_EQ(otherFirm->model().query().filter(), AssetListFilter{});
}

// Opening the window reads the list's first page once, with the layout stored or without.
TEST_F(AssetBrowserWindowTest, OpeningReadsTheFirstPageOnce)
{
    const QString file = FreshDir(QStringLiteral("browser-reads")) + QStringLiteral("/Br.ini");
    // The first pass starts with no stored layout and stores a sort and tab as it closes, so the
    // second pass opens with them; both must reset the model once.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "layout stored" : "first opening");
        AssetBrowserEnv e;
        e.tree = env();
        e.year = year;
        e.firmNumber = 1;
        e.browsersProfile = file;
        auto b = std::make_unique<TfrmSrodkiKart>(e);
        // The spy is attached before show, and processEvents lets queued work finish, so every
        // read made by opening is counted.
        QSignalSpy reads(&b->model(), &QAbstractItemModel::modelReset);
        b->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(reads.count(), 1);
        EXPECT_EQ(b->model().rowCount(), 3);
        b->sortBy("WART_ZAKT");
        b->treeTabs()->setCurrentIndex(int(TreeKind::Groups));
        b->close();
    }
}

TEST_F(AssetBrowserWindowTest, FilterDialogRefusals)
{
    TfrmFiltrSrodkow dialog(AssetListFilter{}, messages, nullptr);
    // Leaving "all groups" unchecked with no group given is refused.
    dialog.findChild<QCheckBox*>("cbxWszystkieGrupy")->setChecked(false);
    dialog.confirm();
    dialog.findChild<QCheckBox*>("cbxWszystkieGrupy")->setChecked(true);
    dialog.findChild<QCheckBox*>("cbxWszystkieDaty")->setChecked(false);
    // 31-02-2024 is not a date, so the dates are refused first; the later start 02-03-2024 after
    // the end 01-03-2024 is then refused as a range.
    dialog.findChild<QLineEdit*>("edtOd")->setText("31-02-2024");
    dialog.findChild<QLineEdit*>("edtDo")->setText("01-03-2024");
    dialog.confirm();
    dialog.findChild<QLineEdit*>("edtOd")->setText("02-03-2024");
    dialog.confirm();
    QStringList texts;
    for (const auto& m : messages.messages())
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{"Niepoprawnie określona grupa środków.", "Błędna data.",
                                  "Błędny przedział dat."}));
    // After three refusals the dialog has not been accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace vorn::test
