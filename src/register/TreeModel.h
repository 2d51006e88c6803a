#pragma once

#include "common/Row.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class UserMessages;

// Which columns of its rows a tree is built from.
struct TreeFields
{
    QString key = QStringLiteral("ID");
    QString parent = QStringLiteral("ID_PARENT");
    QStringList shown{QStringLiteral("NAZWA")}; // joined by " - " into a node's text
    QString sort = QStringLiteral("NAZWA");     // orders the children of every node
};

inline const QString kTreeFieldsError = QStringLiteral("Błąd zmiany zawartości drzewa.");

// A tree over the rows of one table: every tree of the program (kinds, places, groups and the
// classification) is this model under a view.
//
// The rows are given whole each time they change (another workstation may have added, moved
// or deleted any of them); the model rebuilds in place: a node keeps its identity by key, so
// views keep their current node, selection and expanded branches, nodes whose rows are gone
// are dropped, and a node whose parent key matches no row (or whose parents loop) stands at
// the top. Nodes are found by a key index, never by searching the tree, so a rebuild of
// tens of thousands of nodes costs a walk of the rows and the sorting of the children.
//
// Children are ordered by the sort field: numbers numerically, texts by the Polish collation
// ("Ł" after "L", letters before case), numbers before texts, equal values by key.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TreeModel(TreeFields fields = {}, QObject* parent = nullptr);
    ~TreeModel() override;

    const TreeFields& fields() const { return m_fields; }

    // Rebuilds the tree from the rows, keeping the nodes whose keys remain.
    void setRows(const QList<Row>& rows);
    // Changes the fields a node's text is made of (names separated by ";": "NAZWA;NRANALIT")
    // and redraws. A name the rows do not have throws DataError "Błąd zmiany zawartości
    // drzewa." and changes nothing.
    void setShownFields(const QString& fieldsList);

    int nodeCount() const { return static_cast<int>(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    QModelIndex indexOfKey(qint64 key) const;
    std::optional<qint64> keyOf(const QModelIndex& index) const;
    // The row of a node, as last given; none for an unknown key.
    const Row* rowOfKey(qint64 key) const;
    QString textOfKey(qint64 key) const;
    // The key of the node above; none for a top node or an unknown key.
    std::optional<qint64> parentKeyOf(qint64 key) const;
    // The first node of the tree (the first top node); none when empty.
    std::optional<qint64> firstKey() const;
    bool hasChildren(qint64 key) const;

    struct Visit
    {
        const Row* row;
        qint64 key;
        int depth; // 0 for the top nodes
    };
    // Every node, depth-first in the tree's order.
    QList<Visit> depthFirst() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node;
    struct SortValue;

    TreeFields m_fields;
    QCollator m_collator;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<qint64, Node*> m_byKey;
    std::vector<Node*> m_top;

    Node* nodeOf(const QModelIndex& index) const;
    const std::vector<Node*>& childrenOf(const Node* node) const;
    QModelIndex indexOfNode(Node* node) const;
    QString textOf(const Row& row) const;
    SortValue sortValueOf(const Row& row) const;
    void relink();
    void sortChildren(std::vector<Node*>& children) const;
};

// Switches the fields a tree shows; false, after telling the user "Błąd zmiany zawartości
// drzewa.", when the tree has no such field.
bool SetTreeFields(TreeModel& tree, const QString& fieldsList, UserMessages& messages);

} // namespace vorn
