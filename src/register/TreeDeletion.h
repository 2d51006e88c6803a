#pragma once

#include "register/Trees.h"

#include <QList>
#include <optional>

namespace vorn {

class Database;
class UserMessages;

inline const QString kDeleteRootText = QStringLiteral("Głównej grupy drzewa nie można usunąć.");

// The node and every node below it, through ID_PARENT (each once, whatever loops the data
// holds), in the order they were reached. Empty when the node is not in the table.
QList<qint64> SubtreeIds(Database& firm, TreeKind kind, qint64 nodeId);

struct TreeNodeDeletion
{
    bool deleted = false;
    // Where the tree goes next: the former parent; none for the first node.
    std::optional<qint64> moveTo;
};

// Deletes a node with its whole subtree (the tree button "Usunięcie (Del)"), refused while
// an asset refers to any node of it (kind, place, or membership of a group), told with the
// tree's message. A root is never deleted: the tree would lose the node every other is made
// under. Asks the tree's question (No by default); kinds and groups are deleted, places are
// only marked deleted ("T") so that old events keep their names. The subtree is collected
// and the assets are checked again inside the writing transaction, so a node added or an
// asset attached meanwhile at another workstation is neither orphaned nor left pointing at a
// deleted node. A failed write keeps nothing and is shown as a failed save.
TreeNodeDeletion DeleteTreeNode(Database& firm, TreeKind kind, qint64 nodeId,
                                UserMessages& messages);

} // namespace vorn
