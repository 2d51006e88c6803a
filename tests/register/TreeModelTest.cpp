/*
 * Checks how TreeModel turns flat rows, joined by ID and ID_PARENT, into a Qt item tree. The tests
 * cover child order by the sort field, node text built from a field list, rebuilds from the
 * database that keep the current node, and lookups by key. The node helper builds the rows, and
 * outline flattens the result into "depth:text" strings that the tests compare whole. Where a
 * QAbstractItemModelTester is attached, it is created before setRows, so every change the model
 * makes while filling or rebuilding is checked against the Qt model rules.
 */
#include "support/StoreTestEnv.h"

#include "register/TreeModel.h"
#include "register/Trees.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Always sets all four fields, with NRANALIT empty unless given. Parent is a QVariant so that -1,
// a key no row has, can put a node at the top.
Row node(qint64 id, QVariant parent, const QString& name, const QString& analytic = {})
{
    Row r;
    r.set(QStringLiteral("ID"), id);
    r.set(QStringLiteral("ID_PARENT"), parent);
    r.set(QStringLiteral("NAZWA"), name);
    r.set(QStringLiteral("NRANALIT"), analytic);
    return r;
}

// Every node as "depth:text", depth-first in the tree's order.
QStringList outline(const TreeModel& model)
{
    QStringList out;
    for (const TreeModel::Visit& v : model.depthFirst())
        out << QStringLiteral("%1:%2").arg(v.depth).arg(model.textOfKey(v.key));
    return out;
}

// name becomes both the gtest case name and the printed parameter. The rows are given out of order
// so that the expected outline can only come from the model's own sorting.
struct OrderCase
{
    const char* name;
    const char* sortField;
    QList<Row> rows;
    QStringList expected;
};

// gtest calls this to print the parameter in failure messages, which would otherwise be a raw byte
// dump of the struct.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class TreeOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(TreeOrderTest, ChildrenFollowTheSortField)
{
    const OrderCase& c = GetParam();
    TreeFields fields;
    // Only the sort field is changed, and the other TreeFields members keep their defaults.
    fields.sort = QString::fromLatin1(c.sortField);
    TreeModel model(fields);
    // Fatal stops the test at the first broken model rule, instead of only logging it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(c.rows);
    EXPECT_EQ(outline(model), c.expected);
}

// The lambda names each instance after OrderCase::name, so those names must stay valid gtest names
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Trees, TreeOrderTest,
    ::testing::Values(
        // Kinds go by ID as numbers: 10 after 2, which text order would not give.
        OrderCase{"kindsByNumber",
                  "ID",
                  {node(10, 1, "Dziesiąty"), node(1, -1, "RZECZOWY"), node(2, 1, "Drugi"),
                   node(3, -1, "NISKOCENNE")},
                  {"0:RZECZOWY", "1:Drugi", "1:Dziesiąty", "0:NISKOCENNE"}},
        // Polish order: C < Ć < D and L < Ł < M, small and capital letters together;
        // code-point order would put "Ćwiczenia" and "Łódź" after "Magazyn".
        OrderCase{"placesByPolishName",
                  "NAZWA",
                  {node(0, -1, "MIEJSCA"), node(1, 0, "Magazyn"), node(2, 0, "Łódź"),
                   node(3, 0, "Lublin"), node(4, 0, "lakiernia"), node(5, 0, "Ćwiczenia"),
                   node(6, 0, "Cukiernia"), node(7, 0, "Dom")},
                  {"0:MIEJSCA", "1:Cukiernia", "1:Ćwiczenia", "1:Dom", "1:lakiernia", "1:Lublin",
                   "1:Łódź", "1:Magazyn"}},
        // A parent key that matches no row puts the node at the top, as does a node that is
        // its own parent; a loop of parents is cut so that every node is shown once.
        OrderCase{"orphansAndLoopsAtTheTop",
                  "ID",
                  {node(1, -1, "Korzeń"), node(2, 99, "Sierota"), node(3, 3, "Sam sobie"),
                   node(4, 5, "Pętla A"), node(5, 4, "Pętla B"), node(6, 1, "Dziecko")},
                  {"0:Korzeń", "1:Dziecko", "0:Sierota", "0:Sam sobie", "0:Pętla A", "1:Pętla B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TreeModel, FieldsListMakesTheNodeText)
{
    TreeModel model;
    model.setRows({node(0, -1, "MIEJSCA", "0"), node(1, 0, "Biuro", "12")});
    EXPECT_EQ(model.textOfKey(1), "Biuro");

    ScriptedMessages messages;
    // Fields are separated by semicolons and their values joined with " - " in the listed order,
    // so "Biuro" and "12" give "Biuro - 12".
    EXPECT_TRUE(SetTreeFields(model, QStringLiteral("NAZWA;NRANALIT"), messages));
    EXPECT_EQ(model.textOfKey(1), "Biuro - 12");
    // The display data of an index is the same text as textOfKey, and the top node changes too.
    EXPECT_EQ(model.data(model.indexOfKey(0)).toString(), "MIEJSCA - 0");

    // A field the rows do not have changes nothing and is told.
    EXPECT_FALSE(SetTreeFields(model, QStringLiteral("NAZWA;OPIS"), messages));
    // A failed change reports exactly one message and leaves the text from the previous successful
    // field list.
    EXPECT_EQ(messages.texts(), QStringList{"Błąd zmiany zawartości drzewa."});
    EXPECT_EQ(model.textOfKey(1), "Biuro - 12");
}

TEST(TreeModel, RatesShowWithTheDecimalComma)
{
    // The members are the key field, the parent field, the text fields and the sort field. They
    // are spelled in mixed case while the row stores them in capitals, and the expected text shows
    // they still match.
    TreeFields fields{QStringLiteral("ID"),
                      QStringLiteral("IDParent"),
                      {QStringLiteral("Symbol"), QStringLiteral("Nazwa"), QStringLiteral("StopOd"),
                       QStringLiteral("StopDo")},
                      QStringLiteral("Symbol")};
    TreeModel model(fields);
    Row r;
    r.set(QStringLiteral("ID"), 1);
    r.set(QStringLiteral("IDPARENT"), -1);
    r.set(QStringLiteral("SYMBOL"), QStringLiteral("10"));
    r.set(QStringLiteral("NAZWA"), QStringLiteral("BUDYNKI NIEMIESZKALNE"));
    r.set(QStringLiteral("STOPOD"), 0.0);
    r.set(QStringLiteral("STOPDO"), 2.5);
    model.setRows({r});
    // 0.0 shows as "0" and 2.5 as "2,5": no trailing zeros, and a comma as the decimal sign.
    EXPECT_EQ(model.textOfKey(1), "10 - BUDYNKI NIEMIESZKALNE - 0 - 2,5");
}

// Two workstations on one firm: the tree of the first is rebuilt from what the second
// changed, and the user of the first stays on his node.
TEST(TreeModel, RebuildAfterAnotherConnectionKeepsTheCurrentNode)
{
    auto mine = FreshScope(Scope::Firm, QStringLiteral("tree-rebuild"));
    // A second connection to the same firm folder plays the other workstation.
    auto other = OpenScope(Scope::Firm, mine->folder(), TestOptions(false));
    // Places are stored with USUNIETA "N", the not-deleted mark, and with NRANALIT set to the ID
    // as text.
    const auto place = [&](int id, int parent, const char* name) {
        InsertRow(*mine, QStringLiteral("F00003ST"),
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
    place(4, 2, "Regał A");

    TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QItemSelectionModel selection(&model);
    model.setRows(TreeRows(*mine, TreeKind::Places));
    // The current node is 3 "Pokój 12", which sits under Biuro before the rebuild.
    selection.setCurrentIndex(model.indexOfKey(3), QItemSelectionModel::ClearAndSelect);
    // A persistent index follows node 4 through the rebuild. It must end up invalid, because the
    // marked-deleted row no longer comes back from TreeRows.
    const QPersistentModelIndex doomed = model.indexOfKey(4);

    // Added, moved under "Magazyn", deleted (places only as marked deleted), renamed.
    InsertRow(*other, QStringLiteral("F00003ST"),
              {{"ID", 5}, {"ID_PARENT", 0}, {"NAZWA", "Archiwum"}, {"USUNIETA", "N"}});
    other->exec(QStringLiteral("UPDATE F00003ST SET ID_PARENT = 2 WHERE ID = 3"));
    other->exec(QStringLiteral("UPDATE F00003ST SET USUNIETA = 'T' WHERE ID = 4"));
    other->exec(QStringLiteral("UPDATE F00003ST SET NAZWA = 'Biuro główne' WHERE ID = 1"));

    // The rebuild reads through this test's own connection, so it must see what the other
    // connection committed.
    model.setRows(TreeRows(*mine, TreeKind::Places));
    // The current node is still key 3 even though its parent changed from 1 to 2.
    EXPECT_EQ(model.keyOf(selection.currentIndex()), std::optional<qint64>(3));
    EXPECT_EQ(model.keyOf(selection.currentIndex().parent()), std::optional<qint64>(2));
    EXPECT_TRUE(selection.isSelected(model.indexOfKey(3)));
    EXPECT_FALSE(doomed.isValid());
    // Archiwum, ID 5, comes before Biuro główne, ID 1, so the default sort here is not by ID.
    EXPECT_EQ(outline(model), (QStringList{"0:MIEJSCA UŻYTKOWANIA", "1:Archiwum", "1:Biuro główne",
                                           "1:Magazyn", "2:Pokój 12"}));
}

TEST(TreeModel, NodesAnsweredByKey)
{
    TreeModel model;
    // An empty model answers with no first key rather than a default value.
    EXPECT_TRUE(model.isEmpty());
    EXPECT_FALSE(model.firstKey().has_value());
    model.setRows({node(0, -1, "GRUPY"), node(7, 0, "BIURO"), node(8, 7, "Komputery")});
    EXPECT_EQ(model.nodeCount(), 3);
    EXPECT_EQ(model.firstKey(), std::optional<qint64>(0));
    EXPECT_EQ(model.parentKeyOf(8), std::optional<qint64>(7));
    // A top node has no parent key, not the stored -1.
    EXPECT_FALSE(model.parentKeyOf(0).has_value());
    EXPECT_TRUE(model.hasChildren(7));
    EXPECT_FALSE(model.hasChildren(8));
    EXPECT_FALSE(model.indexOfKey(42).isValid());
    // Row 0 under node 7's index is its only child, 8.
    EXPECT_EQ(model.keyOf(model.index(0, 0, model.indexOfKey(7))), std::optional<qint64>(8));
}

} // namespace
