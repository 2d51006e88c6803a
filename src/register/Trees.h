#pragma once

#include "common/Domain.h"
#include "common/Row.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;

// The three trees assets are arranged in, numbered as the asset browser numbers its tabs.
// A node's ID_PARENT names its parent; -1 marks a top node (the root), whose name is fixed.
enum class TreeKind
{
    Kinds = 0,  // F00017ST: accounting kinds, with analytic numbers, ordered by ID
    Places = 1, // F00003ST: places of use, with analytic numbers; deleted ones only marked
    Groups = 2  // F00002ST: the user's groups, memberships in F00005ST
};

constexpr qint64 kNoParent = -1;

// What differs between the trees.
struct TreeSpec
{
    TreeKind kind;
    QString table;
    int counter;      // of NextNumber
    bool hasAnalytic; // NRANALIT
    QString sortField;
    int nameLength; // NAZWA
    int descriptionLength;
    // The refusal of a deletion while assets use a node of the subtree: the statement
    // counting those assets (the IN list is filled with the collected identifiers) and the
    // message.
    QString usedByAssetsSql;
    QString usedByAssetsText;
    QString deleteQuestion;
};

const TreeSpec& SpecOf(TreeKind kind);
// "kinds", "places", "groups" (the names the command line uses); none for anything else.
std::optional<TreeKind> TreeKindNamed(const QString& name);

inline constexpr int kAnalyticLength = 16;

// The nodes of a tree as the program shows them (places only while not deleted): ID,
// ID_PARENT, NAZWA, OPIS and, where the tree has it, NRANALIT.
QList<Row> TreeRows(Database& firm, TreeKind kind);
// One node as shown; none when it is missing (or a deleted place).
std::optional<Row> TreeNode(Database& firm, TreeKind kind, qint64 id);
// The places an asset may be given, the ones not deleted: ID and NAZWA, by name.
QList<Row> PlacesNotDeleted(Database& firm);

} // namespace vorn
