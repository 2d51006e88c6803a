/*
 * Tests the node editor, the deletion of a node with its subtree, and the class of a kind, all
 * against a firm that TreeFirm fills again for each test. Kinds live in F00017ST, places in
 * F00003ST and groups in F00002ST. The asset rows in F00004ST (its kind and place) and F00005ST
 * (its group membership) are what make some deletions refused. ScriptedMessages records every
 * message and question shown, and replies to questions with the answers queued through answer().
 * Editor tests follow the order Prepare, set the draft's fields, then Validate, Save or Cancel.
 */
#include "support/StoreTestEnv.h"

#include "register/KindClass.h"
#include "register/TreeDeletion.h"
#include "register/TreeNodeEditor.h"
#include "register/Trees.h"
#include "store/KeyCheck.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A firm with the three trees:
//   kinds   1 RZECZOWY (-1) > 4 Budynki > 5 Biurowce;  2 WARTOŚCI (-1);  3 NISKOCENNE (-1);
//           9 INNE (-1) > 10 Różne > 11 Drobne
//   places  0 MIEJSCA (-1) > 1 Biuro > 3 Pokój 12;  0 > 2 Magazyn
//   groups  0 GRUPY (-1) > 1 BIURO > 3 Łąka;  0 > 2 MAGAZYN > 4 Łąka
// and one asset of kind 5, standing in Pokój 12, belonging to group 3.
class TreeFirm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        firm = FreshScope(Scope::Firm, QStringLiteral("trees"));
        // Kinds have no USUNIETA column and four top nodes with parent -1, while places and groups
        // each have a single top node with ID 0.
        const auto kind = [&](int id, int parent, const char* name) {
            InsertRow(*firm, QStringLiteral("F00017ST"),
                      {{"ID", id},
                       {"ID_PARENT", parent},
                       {"NAZWA", QString::fromUtf8(name)},
                       {"NRANALIT", QString::number(id)}});
        };
        kind(1, -1, "RZECZOWY MAJĄTEK TRWAŁY");
        kind(2, -1, "WARTOŚCI NIEMATERIALNE I PRAWNE");
        kind(3, -1, "NISKOCENNE SKŁADNIKI MAJĄTKU");
        kind(4, 1, "Budynki");
        kind(5, 4, "Biurowce");
        kind(9, -1, "INNE");
        kind(10, 9, "Różne");
        kind(11, 10, "Drobne");
        // Places carry USUNIETA, because a deleted place is only marked "T" and stays in the
        // table.
        const auto place = [&](int id, int parent, const char* name) {
            InsertRow(*firm, QStringLiteral("F00003ST"),
                      {{"ID", id},
                       {"ID_PARENT", parent},
                       {"NAZWA", QString::fromUtf8(name)},
                       {"USUNIETA", "N"},
                       {"NRANALIT", QString::number(id)}});
        };
        place(0, -1, "MIEJSCA UŻYTKOWANIA");
        place(1, 0, "Biuro");
        place(2, 0, "Magazyn");
        place(3, 1, "Pokój 12");
        // Groups carry no NRANALIT, which matches the editor not asking for an analytic number on
        // groups.
        const auto group = [&](int id, int parent, const char* name) {
            InsertRow(*firm, QStringLiteral("F00002ST"),
                      {{"ID", id}, {"ID_PARENT", parent}, {"NAZWA", QString::fromUtf8(name)}});
        };
        group(0, -1, "GRUPY");
        group(1, 0, "BIURO");
        group(2, 0, "MAGAZYN");
        // Two groups share the name "Łąka" under different parents, so name clashes can be tested
        // per parent.
        group(3, 1, "Łąka");
        group(4, 2, "Łąka");
        // The asset's IDRODZ is kind 5 and its IDUZYT is place 3.
        InsertRow(*firm, QStringLiteral("F00004ST"),
                  {{"ID", 1}, {"OKRESLENIE", "Biurowiec"}, {"IDRODZ", 5}, {"IDUZYT", 3}});
        // Its membership links asset 1 (ID_S) to group 3 (ID_G).
        InsertRow(*firm, QStringLiteral("F00005ST"), {{"ID", 1}, {"ID_S", 1}, {"ID_G", 3}});
        CheckPrimaryKeys(*firm, ReportHeader{});
    }

    // Collects the IDs in the order TreeRows returns them. Marked-deleted places are not included,
    // and the expected lists compare both order and content.
    QList<qint64> ids(TreeKind kind)
    {
        QList<qint64> out;
        for (const Row& r : TreeRows(*firm, kind))
            out << r.integer(QStringLiteral("ID"));
        return out;
    }

    std::unique_ptr<Database> firm;
    ScriptedMessages messages;
};

// --- The node editor "GRUPA" --------------------------------------------------------------

struct NodeCase
{
    // Becomes the gtest case name.
    const char* name;
    TreeKind kind;
    NodeEditMode mode;
    // The node the editor is opened from. NewChild puts the new node under it, NewSibling under
    // its parent, and Edit changes it.
    qint64 current;
    const char* typedName;
    const char* analytic;
    // When the draft is accepted, field is not checked.
    const char* refusal; // nullptr: accepted
    // The input the refusal points the user to.
    NodeField field;
};

// Shared by the three cases with control or direction characters in the name.
const char kControlInName[] = "Nazwa nie może zawierać znaków sterujących (podziałów wiersza, "
                              "tabulacji, znaków zmiany kierunku pisma).";

void PrintTo(const NodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class NodeChecks : public TreeFirm, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(NodeChecks, RefusalAndField)
{
    const NodeCase& c = GetParam();
    TreeNodeEditor editor(*firm, messages);
    // Prepare reads the draft from the database first, then the typed values replace its name and
    // analytic.
    NodeDraft d = editor.Prepare(c.kind, c.mode, c.current);
    d.name = QString::fromUtf8(c.typedName);
    d.analytic = QString::fromUtf8(c.analytic);
    const auto refusal = editor.Validate(d);
    if (!c.refusal) {
        // The streamed message is evaluated only when the assertion fails, which is exactly when
        // refusal holds a value.
        EXPECT_FALSE(refusal) << refusal->message.toStdString();
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.refusal));
    EXPECT_EQ(refusal->field, c.field);
}

using K = TreeKind;
using M = NodeEditMode;
using F = NodeField;
// Traced cases: "  " counts as no name, and an analytic of " " counts as none. "ŁĄKA" clashes with
// "Łąka" under the same parent, so the comparison ignores case in Polish letters too. Renaming
// BIURO to "magazyn" clashes with its sibling MAGAZYN, but keeping a node's own name does not.
// "Wyposażenie biura zarządu" has 25 characters, over the 20 allowed. U+202E is a direction
// override.
INSTANTIATE_TEST_SUITE_P(
    Trees, NodeChecks,
    ::testing::Values(
        NodeCase{"noName", K::Places, M::NewChild, 1, "  ", "7", "Brak nazwy.", F::Name},
        NodeCase{"kindWithoutAnalytic", K::Kinds, M::NewChild, 4, "Hale", "",
                 "Niepoprawny numer analityki.", F::Analytic},
        NodeCase{"placeWithoutAnalytic", K::Places, M::NewSibling, 1, "Hala", " ",
                 "Niepoprawny numer analityki.", F::Analytic},
        NodeCase{"groupNeedsNoAnalytic", K::Groups, M::NewChild, 1, "Meble", "", nullptr, F::Name},
        // Group 3 "Łąka" sits under BIURO: the same name under BIURO is refused, also in
        // other letter case, while under GRUPY it is free.
        NodeCase{"sameGroupNameSameParent", K::Groups, M::NewSibling, 3, "ŁĄKA", "",
                 "Grupa o takiej nazwie już istnieje.", F::Name},
        NodeCase{"sameGroupNameOtherParent", K::Groups, M::NewChild, 0, "Łąka", "", nullptr,
                 F::Name},
        NodeCase{"groupKeepsItsOwnName", K::Groups, M::Edit, 3, "Łąka", "", nullptr, F::Name},
        NodeCase{"groupRenamedOntoSibling", K::Groups, M::Edit, 1, "magazyn", "",
                 "Grupa o takiej nazwie już istnieje.", F::Name},
        NodeCase{"groupNameTooLong", K::Groups, M::NewChild, 1, "Wyposażenie biura zarządu", "",
                 "Nazwa może mieć najwyżej 20 znaków.", F::Name},
        NodeCase{"rootNameFixed", K::Places, M::Edit, 0, "MIEJSCA", "0",
                 "Nazwy głównej grupy drzewa nie można zmienić.", F::Name},
        // A tab or line break would split the tree's listings; an override reverses a name.
        NodeCase{"tabInAName", K::Places, M::NewChild, 1, "Hala\tB", "7", kControlInName, F::Name},
        NodeCase{"lineBreakInAName", K::Groups, M::NewChild, 1, "Meble\nbiurowe", "",
                 kControlInName, F::Name},
        NodeCase{"overrideInAName", K::Kinds, M::NewChild, 4, "\u202EelaH", "7", kControlInName,
                 F::Name},
        NodeCase{"controlInAnAnalytic", K::Places, M::NewChild, 1, "Hala", "7\x01",
                 "Niepoprawny numer analityki.", F::Analytic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeFirm, NewNodesTakeTheirParentAndCounter)
{
    TreeNodeEditor editor(*firm, messages);
    // A child of place 1 shows Biuro as its parent.
    NodeDraft child = editor.Prepare(K::Places, M::NewChild, 1);
    EXPECT_EQ(child.parentName, "Biuro");
    child.name = QStringLiteral("Pokój 14");
    child.analytic = QStringLiteral("14");
    // The counter of places was caught up to the largest ID, 3.
    ASSERT_EQ(std::get<qint64>(editor.Save(child)), 4);

    // A sibling of the new node 4 takes node 4's parent, 1.
    NodeDraft sibling = editor.Prepare(K::Places, M::NewSibling, 4);
    EXPECT_EQ(sibling.parentId, 1);
    sibling.name = QStringLiteral("Pokój 15");
    sibling.analytic = QStringLiteral("15");
    ASSERT_EQ(std::get<qint64>(editor.Save(sibling)), 5);

    // Save also writes USUNIETA "N" for a new place.
    const auto stored = firm->firstRow(
        QStringLiteral("SELECT ID_PARENT, USUNIETA, NRANALIT FROM F00003ST WHERE ID = 5"));
    EXPECT_EQ(stored->integer(QStringLiteral("ID_PARENT")), 1);
    EXPECT_EQ(stored->str(QStringLiteral("USUNIETA")), "N");
    EXPECT_EQ(stored->str(QStringLiteral("NRANALIT")), "15");
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(TreeFirm, RootHasNoSiblingAndAGoneNodeNoEditor)
{
    TreeNodeEditor editor(*firm, messages);
    // The top node has no parent to give a sibling, and key 77 has no row; both throw instead of
    // returning a draft.
    EXPECT_THROW(editor.Prepare(K::Groups, M::NewSibling, 0), DataError);
    EXPECT_THROW(editor.Prepare(K::Groups, M::Edit, 77), DataError);
    const NodeDraft root = editor.Prepare(K::Groups, M::Edit, 0);
    EXPECT_TRUE(root.isRoot());
    EXPECT_TRUE(root.parentName.isEmpty());
}

TEST_F(TreeFirm, EditOfANodeChangedElsewhereKeepsNothing)
{
    TreeNodeEditor editor(*firm, messages);
    NodeDraft d = editor.Prepare(K::Kinds, M::Edit, 4);
    // Another write changes OPIS, a column the draft does not edit, between Prepare and Save.
    firm->exec(QStringLiteral("UPDATE F00017ST SET OPIS = 'zmienione' WHERE ID = 4"));
    d.name = QStringLiteral("Budynki i lokale");
    // A Save that keeps nothing returns 0 instead of an ID, and shows one message. The name in the
    // table stays "Budynki".
    EXPECT_EQ(std::get<qint64>(editor.Save(d)), 0);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().text, "Błąd podczas zapisu danych.");
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT NAZWA FROM F00017ST WHERE ID = 4")).toString(),
              "Budynki");
}

TEST_F(TreeFirm, CancelAsksOnlyAfterChanges)
{
    TreeNodeEditor editor(*firm, messages);
    NodeDraft d = editor.Prepare(K::Groups, M::Edit, 1);
    // An untouched draft closes without a question.
    EXPECT_TRUE(editor.Cancel(d));
    d.description = QStringLiteral("Wyposażenie");
    // This queues "No" as the reply to the next question.
    messages.answer(false);
    EXPECT_FALSE(editor.Cancel(d));
    EXPECT_EQ(messages.questions(),
              QStringList{"Niezapisane dane. Czy chcesz kontynuować wyjście?"});
    // The question defaults to No, so confirming with the default keeps the user in the editor.
    EXPECT_EQ(messages.messages().last().defaultAnswer, DefaultAnswer::No);
}

// --- Deleting a node with its subtree -----------------------------------------------------

struct DeletionCase
{
    const char* name;
    TreeKind kind;
    qint64 node;
    // When accepted, the test also expects exactly one question.
    const char* refusal; // nullptr: deleted after the question
    // These are compared with ids(), so their order matters.
    QList<qint64> left;  // the nodes the tree shows afterwards
};

void PrintTo(const DeletionCase& c, std::ostream* os)
{
    *os << c.name;
}

class NodeDeletion : public TreeFirm, public ::testing::WithParamInterface<DeletionCase>
{
};

TEST_P(NodeDeletion, RefusedWhileAnAssetUsesTheSubtree)
{
    const DeletionCase& c = GetParam();
    // A "Yes" is queued only when the deletion should go through. A refused case must show its
    // refusal without asking anything.
    if (!c.refusal)
        messages.answer(true);
    const TreeNodeDeletion done = DeleteTreeNode(*firm, c.kind, c.node, messages);
    EXPECT_EQ(done.deleted, c.refusal == nullptr);
    if (c.refusal) {
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.refusal)});
    } else {
        // Each tree has its own delete question, taken from SpecOf.
        EXPECT_EQ(messages.questions(), QStringList{SpecOf(c.kind).deleteQuestion});
        EXPECT_EQ(messages.messages().first().defaultAnswer, DefaultAnswer::No);
    }
    EXPECT_EQ(ids(c.kind), c.left);
}

// Kind 4 is refused because the asset's kind 5 lies below it, and group 1 because group 3 holds
// the membership. Kind 9 is refused although nothing uses it, because it has no parent. Deleting
// kind 10 takes 11 with it, and deleting group 2 takes 4.
INSTANTIATE_TEST_SUITE_P(
    Trees, NodeDeletion,
    ::testing::Values(
        // The asset's kind 5 lies below kind 4, its place 3 below place 1.
        DeletionCase{"kindAboveAnAssetsKind",
                     K::Kinds,
                     4,
                     "W kartotekach istnieją środki tego rodzaju.",
                     {1, 2, 3, 4, 5, 9, 10, 11}},
        DeletionCase{"placeAboveAnAssetsPlace",
                     K::Places,
                     1,
                     "W kartotekach istnieją środki użytkowane w wybranym miejscu.",
                     {0, 1, 2, 3}},
        DeletionCase{"groupAboveAMembership",
                     K::Groups,
                     1,
                     "W kartotekach istnieją środki powiązane z tą grupą.",
                     {0, 1, 2, 3, 4}},
        DeletionCase{"rootNeverDeleted",
                     K::Places,
                     0,
                     "Głównej grupy drzewa nie można usunąć.",
                     {0, 1, 2, 3}},
        DeletionCase{"kindWithItsSubkinds", K::Kinds, 10, nullptr, {1, 2, 3, 4, 5, 9}},
        DeletionCase{"topKindNeverDeleted",
                     K::Kinds,
                     9,
                     "Głównej grupy drzewa nie można usunąć.",
                     {1, 2, 3, 4, 5, 9, 10, 11}},
        DeletionCase{"groupWithItsSubgroups", K::Groups, 2, nullptr, {0, 1, 3}},
        DeletionCase{"unusedPlace", K::Places, 2, nullptr, {0, 1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeFirm, DeletedPlaceStaysMarkedAndTheTreeMovesToItsParent)
{
    // Moving the asset to place 2 frees place 1's subtree for deletion.
    firm->exec(QStringLiteral("UPDATE F00004ST SET IDUZYT = 2"));
    messages.answer(true);
    const TreeNodeDeletion done = DeleteTreeNode(*firm, K::Places, 1, messages);
    EXPECT_TRUE(done.deleted);
    // moveTo gives the parent of the deleted node, 0, as the node the tree should move to.
    EXPECT_EQ(done.moveTo, std::optional<qint64>(0));
    EXPECT_EQ(
        firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00003ST WHERE USUNIETA = 'T'")).toInt(),
        2); // Biuro and Pokój 12, still there for old events
    EXPECT_EQ(ids(K::Places), (QList<qint64>{0, 2}));
}

TEST_F(TreeFirm, AnswerNoDeletesNothing)
{
    messages.answer(false);
    EXPECT_FALSE(DeleteTreeNode(*firm, K::Kinds, 10, messages).deleted);
    // All 8 kinds remain.
    EXPECT_EQ(ids(K::Kinds).size(), 8);
}

TEST_F(TreeFirm, SubtreeCollectedOnceThroughLoops)
{
    // This makes a loop: 4 has parent 5, and 5 has parent 4.
    firm->exec(QStringLiteral("UPDATE F00017ST SET ID_PARENT = 5 WHERE ID = 4"));
    // Walking down from 4 visits 5 and then meets 4 again. Each node is listed once and the walk
    // stops.
    EXPECT_EQ(SubtreeIds(*firm, K::Kinds, 4), (QList<qint64>{4, 5}));
    // An unknown node gives an empty list, not a list holding only itself.
    EXPECT_TRUE(SubtreeIds(*firm, K::Kinds, 77).isEmpty());
}

// --- The class of a kind, RODZ ------------------------------------------------------------

TEST_F(TreeFirm, KindClassFromTheTopNode)
{
    struct
    {
        qint64 kind;
        std::optional<QString> expected;
    } cases[] = {
        {5, QStringLiteral("R")}, // 5 > 4 > 1
        {1, QStringLiteral("R")}, {2, QStringLiteral("W")},
        {3, QStringLiteral("N")}, {10, std::nullopt}, // under top node 9
        {77, std::nullopt},                           // no such kind
    };
    // The class comes from the top kind reached by walking up the parents: 5 climbs 5 > 4 > 1 and
    // gets the class of 1. Kinds under INNE get none.
    for (const auto& c : cases)
        EXPECT_EQ(KindClassOf(*firm, c.kind), c.expected) << c.kind;

    firm->exec(QStringLiteral("UPDATE F00017ST SET ID_PARENT = 5 WHERE ID = 4"));
    // With the loop, the walk never reaches a kind with parent -1, so there is no class.
    EXPECT_EQ(KindClassOf(*firm, 5), std::nullopt); // 5 > 4 > 5: no top node
}

} // namespace
