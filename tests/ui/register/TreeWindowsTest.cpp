/*
 * Tests the tree windows: the place and kind chooser in each of its modes, the node editor
 * "GRUPA", and the group-or-kind choice, all over the fixture's trees. The mode cases run through
 * one parameterised test, each case holding the caption, help context, offered options and a root
 * and child key to move between. Keyboard tests show and activate the window first, since focus
 * and key clicks need an active window. Modal editors opened by a key are driven through OnModal,
 * which must be queued before the key is sent because the editor's exec blocks. Option boxes are
 * checked to persist through the fixture's dialog profile.
 */
#include "RegisterFixture.h"

#include "register/TreeModel.h"
#include "support/StoreTestEnv.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmDlgGrupyRodzaje.h"
#include "ui/register/TfrmObslugaDrzewaGrupy.h"
#include "ui/register/TfrmWyborMiejsca.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// --- "MIEJSCA UŻYTKOWANIA" in its modes ---------------------------------------------------

struct ModeCase
{
    // Serves as the test name suffix and as the printed form of the case.
    const char* name;
    PlaceWindowMode mode;
    const char* caption;
    int help;
    bool analytics; // the analytics box is offered
    bool editing;   // the editing buttons work
    // The window opens on root, and child is a node below it that the test moves to.
    qint64 root, child;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaceWindowModes : public RegisterFixture, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(PlaceWindowModes, ButtonsFollowModeAndNode)
{
    const ModeCase& c = GetParam();
    TfrmWyborMiejsca w(env(), c.mode, c.root);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w.helpContext(), c.help);
    EXPECT_EQ(w.analyticsBox()->isVisibleTo(&w), c.analytics);
    EXPECT_EQ(w.tree()->currentKey(), std::optional<qint64>(c.root));

    // On the root: no sibling, and no change of place to it.
    EXPECT_EQ(w.editButton()->isEnabled(), c.editing);
    // On the root no sibling can be added, whatever the mode.
    EXPECT_FALSE(w.groupButton()->isEnabled());
    EXPECT_EQ(w.subgroupButton()->isEnabled(), c.editing);
    // The root can be chosen in every mode except the change of place.
    EXPECT_EQ(w.chooseButton()->isEnabled(), c.mode != PlaceWindowMode::ChangeOfPlace);

    // Moving the current index as the user would lets the buttons update from the selection
    // change.
    w.tree()->setCurrentIndex(w.model()->indexOfKey(c.child)); // as the user would
    EXPECT_EQ(w.groupButton()->isEnabled(), c.editing);
    EXPECT_TRUE(w.chooseButton()->isEnabled());
}

using PM = PlaceWindowMode;
// Filtering by group offers neither analytics nor editing. The kinds mode starts on kind 1 and
// moves to 4, Budynki.
INSTANTIATE_TEST_SUITE_P(
    Trees, PlaceWindowModes,
    ::testing::Values(
        ModeCase{"cardPlace", PM::CardPlace, "MIEJSCA UŻYTKOWANIA", 59, true, true, 0, 1},
        ModeCase{"changeOfPlace", PM::ChangeOfPlace, "MIEJSCA UŻYTKOWANIA", 11, true, true, 0, 2},
        ModeCase{"filterPlace", PM::FilterPlace, "MIEJSCA UŻYTKOWANIA", 59, true, true, 0, 1},
        ModeCase{"filterGroup", PM::FilterGroup, "MIEJSCA UŻYTKOWANIA", 60, false, false, 0, 2},
        ModeCase{"cardKind", PM::CardKind, "RODZAJE KSIĘGOWE", 0, true, true, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterFixture, ChoiceOfEachMode)
{
    {
        // Choosing the root while filtering gives key 0 with the text "Wszystkie", not the root's
        // name.
        TfrmWyborMiejsca w(env(), PM::FilterPlace, 0);
        w.choose();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.chosenKey(), std::optional<qint64>(0));
        EXPECT_EQ(w.chosenText(), "Wszystkie");
    }
    {
        // Key 2 is "Magazyn" among places but "MAGAZYN" among groups, so this shows the group
        // filter reads the groups tree.
        TfrmWyborMiejsca w(env(), PM::FilterGroup, 2);
        w.choose();
        EXPECT_EQ(w.chosenText(), "MAGAZYN");
    }
    {
        TfrmWyborMiejsca w(env(), PM::CardKind, 4);
        w.choose();
        EXPECT_EQ(w.chosenKey(), std::optional<qint64>(4));
    }
    // The change of place goes to the operation; the window stays open when it refuses.
    QList<qint64> handed;
    bool agree = false;
    TfrmWyborMiejsca w(env(), PM::ChangeOfPlace, 2);
    // The callback decides: false keeps the window open, true lets it accept.
    w.setChangeOfPlace([&](qint64 place) {
        handed << place;
        return agree;
    });
    w.choose();
    EXPECT_NE(w.result(), QDialog::Accepted);
    agree = true;
    w.choose();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The callback was called on both attempts with the chosen key 2.
    EXPECT_EQ(handed, (QList<qint64>{2, 2}));
}

TEST_F(RegisterFixture, ClosingReleasesOnlyTheUsersPlaceLocks)
{
    const auto lock = [&](int id, const char* user, const char* code) {
        InsertRow(*firm, QStringLiteral("F00012ST"),
                  {{"ID", id}, {"IDUZK", user}, {"IDSRODKA", id}, {"KOD", code}});
    };
    // ADMIN holds two locks with different codes and ANNA one, to show what closing releases.
    lock(1, "ADMIN", "M");
    lock(2, "ADMIN", "A");
    lock(3, "ANNA", "M");
    {
        TfrmWyborMiejsca w(env(), PM::FilterPlace, 0);
        w.reject();
    }
    QStringList left;
    for (const Row& r : firm->rows(QStringLiteral("SELECT IDUZK, KOD FROM F00012ST ORDER BY ID")))
        left << r.str("IDUZK") + QLatin1Char('/') + r.str("KOD");
    // Only ADMIN's "M" lock went: the "A" lock and ANNA's lock stay.
    EXPECT_EQ(left, (QStringList{"ADMIN/A", "ANNA/M"}));
}

TEST_F(RegisterFixture, OptionBoxesShowAnalyticsAndAreKeptPerUser)
{
    {
        TfrmWyborMiejsca w(env(), PM::CardPlace, 1);
        w.show();
        w.analyticsBox()->setChecked(true);
        // With analytics on, a node's text becomes its name, " - ", then its analytic number.
        EXPECT_EQ(w.model()->textOfKey(1), "Biuro - 1");
        w.expandedBox()->setChecked(true);
        w.reject();
    }
    // A new window reading the same profile restores both boxes and shows analytics at once.
    TfrmWyborMiejsca again(env(), PM::CardPlace, 1);
    again.show();
    EXPECT_TRUE(again.analyticsBox()->isChecked());
    EXPECT_TRUE(again.expandedBox()->isChecked());
    EXPECT_EQ(again.model()->textOfKey(2), "Magazyn - 2");
    again.reject();
}

TEST_F(RegisterFixture, MinusOnTheCardAddsASubplace)
{
    TfrmWyborMiejsca w(env(), PM::CardPlace, 1);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tree()->setFocus();
    // Queued before the key click, so it runs inside the editor's modal loop once the editor is
    // shown.
    OnModal<TfrmObslugaDrzewaGrupy>([](TfrmObslugaDrzewaGrupy* editor) {
        EXPECT_EQ(editor->windowTitle(), "GRUPA - [WPROWADZANIE]");
        EXPECT_EQ(editor->parentLabel()->text(), "Biuro");
        editor->nameEdit()->setFocus();
        // Typed key by key so the editor receives the Polish letters as key events.
        TypeText(editor->nameEdit(), QStringLiteral("Pokój księgowości"));
        editor->analyticEdit()->setText(QStringLiteral("13"));
        editor->confirm();
    });
    QTest::keyClick(w.tree(), Qt::Key_Minus);
    // After the editor accepts, the tree moves its current node to the added subplace, under
    // Biuro.
    const auto added = w.tree()->currentKey();
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(w.model()->textOfKey(*added), "Pokój księgowości");
    EXPECT_EQ(w.model()->parentKeyOf(*added), std::optional<qint64>(1));

    // Esc in the tree goes to "Za&mknij" instead of closing.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tree()->setFocus();
    // Esc only moves focus to the close button; the window stays visible.
    QTest::keyClick(w.tree(), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.closeButton());
    w.reject();
}

// --- The node editor "GRUPA" --------------------------------------------------------------

TEST_F(RegisterFixture, NodeEditorFieldsPerTree)
{
    // The editor is used without a window env, straight on the firm.
    TreeNodeEditor editor(*firm, messages);
    TfrmObslugaDrzewaGrupy group(
        editor, editor.Prepare(TreeKind::Groups, NodeEditMode::NewChild, 0), messages);
    group.show();
    EXPECT_FALSE(group.analyticEdit()->isVisible());
    // A group's name is limited to 20 characters.
    EXPECT_EQ(group.nameEdit()->maxLength(), 20);
    TfrmObslugaDrzewaGrupy place(
        editor, editor.Prepare(TreeKind::Places, NodeEditMode::NewChild, 0), messages);
    place.show();
    EXPECT_TRUE(place.analyticEdit()->isVisible());
    EXPECT_GT(place.height(), group.height()); // shorter without the analytic number

    // Editing the root disables its name and leaves the parent label empty, since the root has no
    // parent.
    TfrmObslugaDrzewaGrupy root(editor, editor.Prepare(TreeKind::Places, NodeEditMode::Edit, 0),
                                messages);
    EXPECT_EQ(root.windowTitle(), "GRUPA - [EDYCJA]");
    EXPECT_FALSE(root.nameEdit()->isEnabled());
    EXPECT_TRUE(root.parentLabel()->text().isEmpty());
}

TEST_F(RegisterFixture, DuplicateGroupKeepsTheEditorOnTheName)
{
    TreeNodeEditor editor(*firm, messages);
    // A new sibling of group 1 goes under that group's parent, root 0.
    TfrmObslugaDrzewaGrupy dialog(
        editor, editor.Prepare(TreeKind::Groups, NodeEditMode::NewSibling, 1), messages);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.nameEdit()->setText(QStringLiteral("magazyn"));
    dialog.confirm();
    // The name check ignores case: "magazyn" matches the existing "MAGAZYN".
    EXPECT_EQ(messages.texts(), QStringList{"Grupa o takiej nazwie już istnieje."});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.nameEdit()->hasFocus());

    dialog.nameEdit()->setText(QStringLiteral("ŻURAWIE"));
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The accepted group is stored with ID_PARENT 0, beside BIURO and MAGAZYN.
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT ID_PARENT FROM F00002ST WHERE NAZWA = 'ŻURAWIE'"))
                  .toInt(),
              0);
}

// --- "WYBÓR GRUPY LUB RODZAJU ŚRODKÓW" ----------------------------------------------------

TEST_F(RegisterFixture, GroupOrKindAnswersTheActiveTab)
{
    TfrmDlgGrupyRodzaje dialog(env());
    dialog.show();
    // The tab is switched before selecting, since choose() answers from the active tab.
    dialog.tabs()->setCurrentWidget(dialog.groupsTree());
    dialog.groupsTree()->selectKey(2);
    dialog.choose();
    ASSERT_TRUE(dialog.choice());
    EXPECT_TRUE(dialog.choice()->groups);
    EXPECT_EQ(dialog.choice()->name, "MAGAZYN");

    dialog.analyticsBox()->setChecked(true);
    // The analytics box changes the kinds tree's texts as well.
    EXPECT_EQ(dialog.kindsModel()->textOfKey(4), "Budynki - 11");
    dialog.tabs()->setCurrentWidget(dialog.kindsTree());
    dialog.kindsTree()->selectKey(4);
    dialog.choose();
    EXPECT_FALSE(dialog.choice()->groups);
    EXPECT_EQ(dialog.choice()->id, 4);
    EXPECT_EQ(dialog.choice()->name, "Budynki");
}

// The kinds come first and are shown first, both trees in name order; Ctrl+Enter in a tree
// goes to "Wy&bierz" and Esc to "Za&mknij".
TEST_F(RegisterFixture, GroupOrKindStartsOnTheKindsInNameOrder)
{
    // "Antyki" has the higher ID but sorts before "Budynki" by name.
    InsertRow(*firm, QStringLiteral("F00017ST"),
              {{"ID", 9}, {"ID_PARENT", 1}, {"NAZWA", "Antyki"}, {"NRANALIT", "12"}});
    TfrmDlgGrupyRodzaje dialog(env());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.tabs()->tabText(0), "&Rodzaje");
    EXPECT_EQ(dialog.tabs()->tabText(1), "&Grupy ");
    EXPECT_EQ(dialog.tabs()->currentWidget(), dialog.kindsTree());
    const QModelIndex tangible = dialog.kindsModel()->indexOfKey(1);
    EXPECT_EQ(dialog.kindsModel()->keyOf(dialog.kindsModel()->index(0, 0, tangible)), 9);
    EXPECT_EQ(dialog.kindsModel()->keyOf(dialog.kindsModel()->index(1, 0, tangible)), 4);

    dialog.kindsTree()->setFocus();
    // Ctrl+Return only moves focus to the choose button; nothing is chosen yet.
    QTest::keyClick(dialog.kindsTree(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnWybierz");
    EXPECT_FALSE(dialog.choice());
    dialog.kindsTree()->setFocus();
    QTest::keyClick(dialog.kindsTree(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnZamknij");
    EXPECT_TRUE(dialog.isVisible());
}

// The two option boxes are kept in the user's dialog profile, section "WYBOR_GRUP_RODZAJOW".
TEST_F(RegisterFixture, GroupOrKindKeepsItsOptionsPerUser)
{
    {
        TfrmDlgGrupyRodzaje dialog(env());
        dialog.show();
        dialog.analyticsBox()->setChecked(true);
        dialog.expandedBox()->setChecked(true);
        dialog.close();
    }
    // Reads the profile file directly, to confirm the section was written on close.
    QSettings ini(profile, QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("WYBOR_GRUP_RODZAJOW")));
    TfrmDlgGrupyRodzaje again(env());
    again.show();
    EXPECT_TRUE(again.analyticsBox()->isChecked());
    EXPECT_TRUE(again.expandedBox()->isChecked());
    EXPECT_EQ(again.kindsModel()->textOfKey(4), "Budynki - 11");
}

} // namespace
