/*
 * Tests the commands that print the period write-off list and the inventory list, and the two
 * dialogs that choose their options. The fixture builds a main window on the report fixture's
 * firm, attaches PeriodInventoryCommands with a callback that returns the register-window
 * environment, and shows an asset browser with fixed answers so the commands are enabled. The
 * choosePeriod and chooseInventory hooks stand in place of the dialogs, so a test decides the
 * answer and counts how often it is asked. The report then appears as a TV2Preview1 under the main
 * window, and its first page is read once generation ends. The dialog tests drive
 * TfrmDlgWydrukUmorzen and TfrmDlgWydrukSI directly: refused input keeps them open, and the
 * umorzen choice reaches the ini profile only when confirmed.
 */
#include "ui/reports/PeriodInventoryCommands.h"

#include "reports/ReportFixture.h"
#include "shell/SessionState.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"
#include "ui/grid/DateField.h"
#include "ui/host/ChildWindows.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/reports/PreviewWindow.h"
#include "ui/reports/TfrmDlgWydrukSI.h"
#include "ui/reports/TfrmDlgWydrukUmorzen.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// Asset browser with fixed answers: two assets, both marked, the current one 1, sorted by
// OKRESLENIE. The tree node it reports is whatever a test puts in node.
class FakeAssetBrowser : public QWidget, public AssetListWindow
{
public:
    int assetCount() const override { return 2; }
    int markedCount() const override { return 2; }
    qint64 currentAssetId() const override { return 1; }
    QList<qint64> markedAssetIds() const override { return {2, 1}; }
    QString sortField() const override { return QStringLiteral("OKRESLENIE"); }
    std::optional<TreeNodeShown> treeNodeShown() const override { return node; }
    // Empty by default, so treeNodeShown reports no node unless a test sets one, as the inventory
    // test does.
    std::optional<TreeNodeShown> node;
};

// Reads the first page only. QList::value(0) gives an empty page, and so an empty list, when the
// preview has no pages yet.
QStringList pageTexts(const TV2Preview1& preview)
{
    QStringList texts;
    for (const TextItem& t : preview.pages().value(0).texts)
        texts << t.text;
    return texts;
}

// The main window on the fixture's firm (working year 2024) with a desk (1, "Biurko",
// accepted in 2022, in the office, place 10) written off for February 2024 by 100,00 (book)
// and 50,00 (tax), and a chair (2, "Krzesło") never accepted; the asset browser marks both.
class PeriodInventoryCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.asset(1, QStringLiteral("Biurko"), {{"IDUZYT", 10}, {"ILOSC", 1}});
        // The chair gets no events at all, so every amount on its line of the period list is 0,00.
        fx.asset(2, QStringLiteral("Krzesło"), {{"KOD", QVariant()}});
        fx.event(1, 1, QDate(2022, 1, 10));
        // Both write-offs are dated 29 February 2024, the last day of the range the first test
        // chooses, so they fall inside a 1–29 February period.
        fx.event(1, 4, QDate(2024, 2, 29), {{"KWOTA1", 100.0}});
        fx.event(1, 5, QDate(2024, 2, 29), {{"KWOTA1", 50.0}});
        // Place 10 is a top-level row (ID_PARENT -1) that is not deleted. Its NAZWA is the name
        // the inventory dialog is offered and the list prints.
        test::InsertRow(*fx.db, QStringLiteral("F00003ST"),
                        {{"ID", 10}, {"ID_PARENT", -1}, {"NAZWA", "Biuro"}, {"USUNIETA", "N"}});
        state.user.Identyfikator = QStringLiteral("JANEK");
        state.user.Nazwa = QStringLiteral("Jan Kowal");
        // A string of 255 '1' characters, so no command is refused for lack of rights.
        state.user.FirmRights = QString(255, QLatin1Char('1'));
        state.firm.NazwaPelna = QStringLiteral("Firma Testowa");
        state.year = fx.year;
        state.yearLabel = QStringLiteral("2024");
        // The window is created and shown first, because the commands are built on *window and
        // their actions are then looked up through window->commands().
        window = std::make_unique<TfrmMainST>(
            MainWindowEnv{fx.messages, state, test::FreshDir(QStringLiteral("percmd")), {}, {}});
        window->show();
        // Each call of the lambda builds a fresh RegisterWindowEnv that points at the fixture's
        // database and messages. The test keeps commands as a plain pointer and does not delete
        // it.
        commands = new PeriodInventoryCommands(*window, [this] {
            RegisterWindowEnv env;
            env.firm = fx.db.get();
            env.messages = &fx.messages;
            return env;
        });
        QPointer<QWidget> reference;
        // The factory also keeps the raw browser pointer in browser, so a test can later change
        // the node it reports.
        window->windows().OpenOnce(reference, [this] { return browser = new FakeAssetBrowser; });
        window->windows().ShowChild(reference);
        // States are refreshed after the browser is shown, so the isEnabled checks in the tests
        // see actions that depend on an asset list.
        window->commands().updateStates();
    }

    // findChild searches recursively, so this finds a preview anywhere under the main window.
    // nullptr means no report was opened.
    TV2Preview1* preview() const { return window->findChild<TV2Preview1*>(); }

    test::ReportFixture fx;
    SessionState state;
    std::unique_ptr<TfrmMainST> window;
    PeriodInventoryCommands* commands = nullptr;
    FakeAssetBrowser* browser = nullptr;
};

// No report check: the chair, never accepted, has its line too, with zeros.
TEST_F(PeriodInventoryCommandsTest, ThePeriodListCoversEveryMarkedAsset)
{
    int asked = 0;
    // Stands in for the period dialog. asked shows the hook is consulted once. The answer {all =
    // false, 1–29 February 2024} produces the header range checked below.
    commands->choosePeriod = [&asked](const FiscalYearContext& year, QWidget*) {
        ++asked;
        EXPECT_EQ(year.Year, 2024);
        return std::optional<DepreciationPeriod>(
            DepreciationPeriod{false, QDate(2024, 2, 1), QDate(2024, 2, 29)});
    };
    QAction* made = window->commands().action(QStringLiteral("umorzenieDokonane"));
    ASSERT_TRUE(made->isEnabled());
    made->trigger();
    EXPECT_EQ(asked, 1);
    QPointer<TV2Preview1> shown = preview();
    ASSERT_TRUE(shown);
    // Pages are laid out over turns of the event loop, so QTRY_VERIFY keeps the loop running until
    // generation ends before the first page is read.
    QTRY_VERIFY(!shown->generating());
    const QStringList texts = pageTexts(*shown);
    EXPECT_TRUE(
        texts.contains(QStringLiteral("ZESTAWIENIE UMORZEŃ ZA OKRES OD 01-02-2024 DO 29-02-2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("UMORZENIA DOKONANE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Krzesło")));
    EXPECT_TRUE(texts.contains(QStringLiteral("100,00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("50,00")));
    // 0,00 comes from the chair's line, which has no write-offs.
    EXPECT_TRUE(texts.contains(QStringLiteral("0,00")));
    shown->close();
}

TEST_F(PeriodInventoryCommandsTest, CancelledDatesOrAFailureShowNoList)
{
    // An empty optional is a cancelled dialog: no preview opens and no error is shown.
    commands->choosePeriod = [](const FiscalYearContext&, QWidget*) {
        return std::optional<DepreciationPeriod>();
    };
    window->commands().action(QStringLiteral("umorzeniePlanowane"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_TRUE(fx.messages.ofKind(ScriptedMessages::Kind::Error).isEmpty());

    // A default DepreciationPeriod is accepted as a choice. With F00006ST dropped, building the
    // list fails, so an error is shown and there is still no preview.
    commands->choosePeriod = [](const FiscalYearContext&, QWidget*) {
        return std::optional<DepreciationPeriod>(DepreciationPeriod{});
    };
    fx.db->exec(QStringLiteral("DROP TABLE F00006ST"));
    window->commands().action(QStringLiteral("umorzeniePlanowane"))->trigger();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

// The browser shows its place tree on the office: the office is proposed, the group is
// "Wszystkie"; the list of the day chosen opens in the preview.
TEST_F(PeriodInventoryCommandsTest, TheInventoryListProposesTheBrowsersNode)
{
    // The browser shows place 10 itself, not the top of its tree; the true case further down is
    // the top node.
    browser->node = AssetListWindow::TreeNodeShown{TreeKind::Places, 10, false};
    std::optional<NamedNode> group, place;
    // Records what the commands propose, then answers with 1 March 2024 for place 10 and no group.
    commands->chooseInventory = [&](const std::optional<NamedNode>& g,
                                    const std::optional<NamedNode>& p, QWidget*) {
        group = g;
        place = p;
        InventoryOptions o;
        o.day = QDate(2024, 3, 1);
        o.place = AssetListNode{TreeKind::Places, 10, false};
        return std::optional<InventoryOptions>(o);
    };
    QAction* spis = window->commands().action(QStringLiteral("spis"));
    ASSERT_TRUE(spis->isEnabled());
    spis->trigger();
    // No group is proposed because the browser shows a place tree. The place arrives with its name
    // taken from row 10 of F00003ST.
    EXPECT_FALSE(group);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->id, 10);
    EXPECT_EQ(place->name, QStringLiteral("Biuro"));
    QPointer<TV2Preview1> shown = preview();
    ASSERT_TRUE(shown);
    QTRY_VERIFY(!shown->generating());
    const QStringList texts = pageTexts(*shown);
    EXPECT_TRUE(texts.contains(QStringLiteral("SPIS INWENTARYZACYJNY")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Miejsce użytkowania środków : Biuro")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Na dzień : 01-03-2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Biurko")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Krzesło")));
    shown->close();

    // The top node of the tree proposes nothing.
    browser->node = AssetListWindow::TreeNodeShown{TreeKind::Places, 10, true};
    int asked = 0;
    commands->chooseInventory = [&](const std::optional<NamedNode>& g,
                                    const std::optional<NamedNode>& p, QWidget*) {
        ++asked;
        group = g;
        place = p;
        return std::optional<InventoryOptions>();
    };
    // Called directly, printInventoryList returns the preview it opened. Here it returns nullptr
    // because the hook gave no options. For the top node, group and place both come as empty.
    EXPECT_EQ(commands->printInventoryList(), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(group);
    EXPECT_FALSE(place);
}

// "WYDRUK UMORZEŃ" in a year from April 2024 to March 2025.
class TfrmDlgWydrukUmorzenTest : public ::testing::Test
{
protected:
    // Each fixture gets a fresh directory, so the profile does not exist until a dialog saves to
    // it.
    TfrmDlgWydrukUmorzenTest()
        : profile(test::FreshDir(QStringLiteral("dlgumorz")) + QStringLiteral("/Dlg.ini"))
    {
    }

    // The fiscal year runs from April 2024 to March 2025, so its bounds differ from those of the
    // calendar year.
    FiscalYearContext year =
        FiscalYearContext::fromRow({2024, QDate(2024, 4, 1), QDate(2025, 3, 31), {}});
    ScriptedMessages messages;
    QString profile;
};

TEST_F(TfrmDlgWydrukUmorzenTest, ARefusedDateKeepsTheDialogOpen)
{
    // The last argument is the day taken as today. The month button fills 1–30 June 2024 from it.
    // The dialog opens with "all" checked and the date fields disabled.
    TfrmDlgWydrukUmorzen dialog(year, messages, profile, nullptr, QDate(2024, 6, 15));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("WYDRUK UMORZEŃ"));
    EXPECT_TRUE(dialog.allBox()->isChecked());
    EXPECT_FALSE(dialog.fromField()->isEnabled());
    dialog.show();

    // The year button unchecks "all", enables the fields and fills in the fiscal year's first and
    // last day.
    dialog.yearButton()->click();
    EXPECT_FALSE(dialog.allBox()->isChecked());
    EXPECT_TRUE(dialog.fromField()->isEnabled());
    EXPECT_EQ(dialog.fromField()->date(), QDate(2024, 4, 1));
    EXPECT_EQ(dialog.toField()->date(), QDate(2025, 3, 31));
    dialog.monthButton()->click();
    EXPECT_EQ(dialog.fromField()->date(), QDate(2024, 6, 1));
    EXPECT_EQ(dialog.toField()->date(), QDate(2024, 6, 30));

    // 31 March 2024 is the day before the fiscal year starts. confirm refuses it with an error,
    // the dialog stays visible and no profile is written.
    dialog.fromField()->setDate(QDate(2024, 3, 31));
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Data spoza bieżącego roku obrachunkowego."));
    EXPECT_FALSE(QFile::exists(profile));

    // 1 April 2024, the year's first day, passes. to keeps 30 June from the month button, so the
    // period is 1 April–30 June.
    dialog.fromField()->setDate(QDate(2024, 4, 1));
    dialog.confirm();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const DepreciationPeriod chosen = dialog.period();
    EXPECT_FALSE(chosen.all);
    EXPECT_EQ(chosen.from, QDate(2024, 4, 1));
    EXPECT_EQ(chosen.to, QDate(2024, 6, 30));
}

// The choice is kept only once confirmed, under "WYDRUKUMORZEN " with its blank.
TEST_F(TfrmDlgWydrukUmorzenTest, TheConfirmedChoiceIsKept)
{
    {
        // Rejecting after a change writes nothing to the profile.
        TfrmDlgWydrukUmorzen dialog(year, messages, profile, nullptr, QDate(2024, 6, 15));
        dialog.show();
        dialog.monthButton()->click();
        dialog.reject();
    }
    EXPECT_FALSE(QFile::exists(profile));
    {
        TfrmDlgWydrukUmorzen dialog(year, messages, profile, nullptr, QDate(2024, 6, 15));
        dialog.show();
        dialog.monthButton()->click();
        dialog.confirm();
    }
    QSettings ini(profile, QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("WYDRUKUMORZEN ")));
    // Built with no parent and no day, this dialog still shows "all" unchecked and the June range,
    // read back from the profile.
    TfrmDlgWydrukUmorzen again(year, messages, profile);
    EXPECT_FALSE(again.allBox()->isChecked());
    EXPECT_EQ(again.fromField()->date(), QDate(2024, 6, 1));
    EXPECT_EQ(again.toField()->date(), QDate(2024, 6, 30));
}

TEST(TfrmDlgWydrukSITest, TheDayAndTheNodesChosen)
{
    ScriptedMessages messages;
    // The outer optional is whether the picker gave an answer; the inner one holds the node
    // chosen.
    std::optional<std::optional<NamedNode>> answer;
    TreeKind asked = TreeKind::Kinds;
    // Arguments in order: messages, the tree picker, no proposed group, place 10 "Biuro", no
    // parent, and 1 March 2024 as the first day. A missing group shows as "Wszystkie".
    TfrmDlgWydrukSI dialog(
        messages,
        [&](TreeKind tree, std::optional<qint64>, QWidget*) {
            asked = tree;
            return answer;
        },
        std::nullopt, NamedNode{10, QStringLiteral("Biuro")}, nullptr, QDate(2024, 3, 1));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SPIS INWENTARYZACYJNY"));
    EXPECT_EQ(dialog.dayField()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(dialog.groupText()->text(), QStringLiteral("Wszystkie"));
    EXPECT_EQ(dialog.placeText()->text(), QStringLiteral("Biuro"));

    answer = std::optional<NamedNode>(NamedNode{20, QStringLiteral("Meble")});
    // chooseGroup asks the picker for the Groups tree and shows the name it returns.
    dialog.chooseGroup();
    EXPECT_EQ(asked, TreeKind::Groups);
    EXPECT_EQ(dialog.groupText()->text(), QStringLiteral("Meble"));
    // options() reports this box as the group's subtree flag.
    dialog.subgroupsBox()->setChecked(true);
    answer = std::optional<NamedNode>(); // the top node: "Wszystkie"
    dialog.choosePlace();
    EXPECT_EQ(asked, TreeKind::Places);
    EXPECT_EQ(dialog.placeText()->text(), QStringLiteral("Wszystkie"));
    answer.reset(); // closed without a choice: nothing changes
    dialog.chooseGroup();
    EXPECT_EQ(dialog.groupText()->text(), QStringLiteral("Meble"));

    // The place went back to the top node, so options has no place. The group keeps id 20 from
    // Meble.
    const InventoryOptions o = dialog.options();
    ASSERT_TRUE(o.group);
    EXPECT_EQ(o.group->id, 20);
    EXPECT_TRUE(o.group->subtree);
    EXPECT_FALSE(o.place);

    dialog.show();
    // An empty date is refused with "Błędna data." and the dialog stays open. A valid day then
    // closes it as accepted.
    dialog.dayField()->setDate({});
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błędna data."));
    dialog.dayField()->setDate(QDate(2024, 3, 1));
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace vorn
