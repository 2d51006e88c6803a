#pragma once

#include <QTreeView>
#include <optional>

namespace vorn {

class TreeModel;

// The tree control of every tree of the program, over a TreeModel. It follows the current
// record both ways: the window moves it to a key (the node is selected and made visible),
// and a node the user selects is announced by its key; a guard keeps the two directions from
// feeding each other. Up and Down stay with the tree. Its background is the tooltip colour.
class TDBTreeViewTQW : public QTreeView
{
    Q_OBJECT
public:
    explicit TDBTreeViewTQW(QWidget* parent = nullptr);

    void setTreeModel(TreeModel* model);
    TreeModel* treeModel() const { return m_model; }

    // The node the tree stands on; none while it stands nowhere.
    std::optional<qint64> currentKey() const;
    // Select-by-record: moves to the node of the key, opening its branch; false when the
    // tree has no such node (the tree then stays where it was).
    bool selectKey(qint64 key);
    // Stands on the first node; nothing when the tree is empty.
    void selectFirst();

signals:
    // The tree moved to another node: the user chose it, or a rebuild dropped the node it
    // stood on and it went to the first (never sent for selectKey).
    void currentKeyChanged(qint64 key);

private:
    void onCurrentChanged(const QModelIndex& current);
    void onLayoutChanged();

    TreeModel* m_model = nullptr;
    bool m_following = false;
};

} // namespace vorn
