/*
 * Collects a node's subtree by walking the tree's ID and ID_PARENT links in memory, checks through
 * the tree's own SQL whether any asset refers to those IDs, asks the user, and then repeats the
 * collection and the check inside a write transaction before deleting the rows (or marking them,
 * for places). The tree's table name, asset-check SQL and messages all come from its TreeSpec.
 */
#include "register/TreeDeletion.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/WriteTransaction.h"

#include <QHash>
#include <QSet>

namespace vorn {

namespace {

// The identifiers come from the table itself: a list of integers written by the program.
QString integerList(const QList<qint64>& ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// The spec's SQL takes the comma-joined IDs as its %1 and yields a count; any positive count
// refuses the deletion.
bool usedByAssets(Database& firm, const TreeSpec& spec, const QList<qint64>& ids)
{
    return firm.scalar(spec.usedByAssetsSql.arg(integerList(ids))).toLongLong() > 0;
}

// Deleted places keep their rows, so that old events still read their names.
void removeNodes(Database& firm, TreeKind kind, const QList<qint64>& ids)
{
    const TreeSpec& spec = SpecOf(kind);
    const QString list = integerList(ids);
    // A single statement covers every ID of the subtree, so children go with their parent whatever
    // order the IDs were collected in.
    if (kind == TreeKind::Places)
        firm.exec(
            QStringLiteral("UPDATE %1 SET USUNIETA = 'T' WHERE ID IN (%2)").arg(spec.table, list));
    else
        firm.exec(QStringLiteral("DELETE FROM %1 WHERE ID IN (%2)").arg(spec.table, list));
}

void showSaveFailure(UserMessages& messages, const VornError& failure)
{
    InfoWindowRequest w;
    w.caption = kCaptionError;
    w.text = kSaveConflictText;
    w.info = QStringList{failure.message()};
    w.iconType = IconType::itError;
    messages.infoWindow(w);
}

} // namespace

// Reads every row of the tree once and builds a parent-to-children map, so that the walk below
// needs no further queries; found records whether nodeId exists at all.
QList<qint64> SubtreeIds(Database& firm, TreeKind kind, qint64 nodeId)
{
    QMultiHash<qint64, qint64> children;
    bool found = false;
    const QList<Row> rows =
        firm.rows(QStringLiteral("SELECT ID, ID_PARENT FROM %1").arg(SpecOf(kind).table));
    for (const Row& r : rows) {
        const qint64 id = r.integer(QStringLiteral("ID"));
        found = found || id == nodeId;
        if (!r.isNull(QStringLiteral("ID_PARENT")))
            children.insert(r.integer(QStringLiteral("ID_PARENT")), id);
    }
    QList<qint64> out;
    if (!found)
        return out;
    // The list doubles as a queue: i moves forward while new children are appended, giving
    // breadth-first order. seen stops loops: with 5 under 6 and 6 under 5, the walk yields [5, 6]
    // and ends.
    QSet<qint64> seen{nodeId};
    out << nodeId;
    for (int i = 0; i < out.size(); ++i)
        for (auto it = children.constFind(out.at(i));
             it != children.constEnd() && it.key() == out.at(i); ++it)
            if (!seen.contains(it.value())) {
                seen.insert(it.value());
                out << it.value();
            }
    return out;
}

TreeNodeDeletion DeleteTreeNode(Database& firm, TreeKind kind, qint64 nodeId,
                                UserMessages& messages)
{
    const TreeSpec& spec = SpecOf(kind);
    TreeNodeDeletion result;
    const auto node = TreeNode(firm, kind, nodeId);
    if (!node)
        return result;
    // A null ID_PARENT reads as kNoParent, which marks a root.
    const qint64 parent = node->integer(QStringLiteral("ID_PARENT"), kNoParent);
    if (parent == kNoParent) {
        messages.information(kDeleteRootText);
        return result;
    }
    // Checked before asking, so the user is never asked about a deletion that would be refused
    // anyway.
    if (usedByAssets(firm, spec, SubtreeIds(firm, kind, nodeId))) {
        messages.information(spec.usedByAssetsText);
        return result;
    }
    if (!messages.question(spec.deleteQuestion, DefaultAnswer::No))
        return result;
    try {
        WriteTransaction tx(firm);
        // Collected again under the transaction, since the tree may have changed while the
        // question was open.
        const QList<qint64> ids = SubtreeIds(firm, kind, nodeId);
        if (ids.isEmpty())
            return result; // deleted meanwhile elsewhere
        if (usedByAssets(firm, spec, ids)) {
            tx.rollback();
            messages.information(spec.usedByAssetsText);
            return result;
        }
        removeNodes(firm, kind, ids);
        tx.commit();
    } catch (const VornError& failure) {
        showSaveFailure(messages, failure);
        return result;
    }
    result.deleted = true;
    // The parent is offered as the next position only if it can still be read after the commit.
    if (TreeNode(firm, kind, parent))
        result.moveTo = parent;
    return result;
}

} // namespace vorn
