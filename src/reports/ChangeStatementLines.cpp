/*
 * Builds the lines of a statement of changes by asking which assets are attached to a node of the
 * group or kind tree. ChangeStatementLines takes the node's own assets first, then reads the
 * node's direct children and, for each, gathers the assets of the child's whole subtree from
 * SubtreeIds. Group membership is read through F00005ST, kind membership through the IDRODZ column
 * of F00004ST. Long identifier lists pass through ForIdBatches and BoundIdList, so no query binds
 * more than kBatch identifiers.
 */
#include "reports/ChangeStatementLines.h"

#include "register/TreeDeletion.h"
#include "store/Database.h"

#include <QSet>
#include <algorithm>

namespace vorn {

namespace {

// Batch size for ForIdBatches: 1000 identifiers give calls with 400, 400 and 200.
constexpr qsizetype kBatch = 400;

TreeKind treeOf(const ChangeStatementNode& node)
{
    return node.groups ? TreeKind::Groups : TreeKind::Kinds;
}

// Every line's assets come out ascending and each once, as ChangeStatementLine promises.
QList<qint64> sortedIds(const QSet<qint64>& ids)
{
    QList<qint64> out(ids.cbegin(), ids.cend());
    std::sort(out.begin(), out.end());
    return out;
}

QSet<qint64> idsOf(const QList<Row>& rows)
{
    QSet<qint64> out;
    for (const Row& r : rows)
        out.insert(r.integer(QStringLiteral("ID")));
    return out;
}

// The assets attached to the node itself.
QList<qint64> ownAssets(Database& firm, const ChangeStatementNode& node)
{
    const QVariantMap params{{QStringLiteral("iid"), node.id}};
    if (!node.groups)
        return sortedIds(
            idsOf(firm.rows(QStringLiteral("SELECT ID FROM F00004ST WHERE IDRODZ=:iid"), params)));
    // The root group, 0, has no membership rows of its own, so it stands for the assets with no
    // F00005ST row at all.
    if (node.id == 0)
        return sortedIds(
            idsOf(firm.rows(QStringLiteral("SELECT ID FROM F00004ST S WHERE NOT EXISTS "
                                           "(SELECT 1 FROM F00005ST P WHERE P.ID_S = S.ID)"))));
    return sortedIds(idsOf(firm.rows(QStringLiteral("SELECT DISTINCT S.ID FROM F00004ST S, "
                                                    "F00005ST P WHERE S.ID=P.ID_S AND P.ID_G=:iid"),
                                     params)));
}

// The assets attached to any of the nodes.
QList<qint64> subtreeAssets(Database& firm, bool groups, const QList<qint64>& nodes)
{
    QSet<qint64> found;
    // Each batch's result is merged into one set, so an asset reached through several nodes of the
    // subtree is listed once.
    ForIdBatches(nodes, [&](const QList<qint64>& batch) {
        QVariantMap params;
        const QString list = BoundIdList(batch, QStringLiteral("n"), params);
        const QString sql = groups
                                ? QStringLiteral("SELECT DISTINCT S.ID FROM F00004ST S, F00005ST P "
                                                 "WHERE S.ID=P.ID_S AND P.ID_G IN (%1)")
                                : QStringLiteral("SELECT ID FROM F00004ST WHERE IDRODZ IN (%1)");
        found.unite(idsOf(firm.rows(sql.arg(list), params)));
    });
    return sortedIds(found);
}

} // namespace

QString BoundIdList(const QList<qint64>& ids, const QString& prefix, QVariantMap& params)
{
    QStringList names;
    names.reserve(ids.size());
    // Names are numbered from 0 on every call, so two lists bound into one query need different
    // prefixes. Ids {7, 9} with prefix "n" give ":n0,:n1" and bind n0=7, n1=9.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        params.insert(name, ids.at(i));
    }
    return names.join(QLatin1Char(','));
}

void ForIdBatches(const QList<qint64>& ids, const std::function<void(const QList<qint64>&)>& f)
{
    // An empty list never calls `f`.
    for (qsizetype i = 0; i < ids.size(); i += kBatch)
        f(ids.mid(i, kBatch));
}

QList<ChangeStatementLine> ChangeStatementLines(Database& firm, const ChangeStatementNode& node)
{
    QList<ChangeStatementLine> lines;
    const QList<qint64> own = ownAssets(firm, node);
    // The node's own line is left out when nothing is attached directly.
    if (!own.isEmpty())
        lines << ChangeStatementLine{node.name, own};
    const QList<Row> children =
        firm.rows(QStringLiteral("SELECT ID, NAZWA FROM %1 WHERE ID_PARENT=:iidparent ORDER BY ID")
                      .arg(SpecOf(treeOf(node)).table),
                  {{QStringLiteral("iidparent"), node.id}});
    // A child's line is added even when its subtree holds no assets.
    for (const Row& child : children) {
        const QList<qint64> subtree =
            SubtreeIds(firm, treeOf(node), child.integer(QStringLiteral("ID")));
        lines << ChangeStatementLine{child.str(QStringLiteral("NAZWA")),
                                     subtreeAssets(firm, node.groups, subtree)};
    }
    return lines;
}

} // namespace vorn
