#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vorn {

class Database;

// The node a statement of changes is made for: a group (F00002ST) or a kind (F00017ST).
struct ChangeStatementNode
{
    bool groups = true;
    qint64 id = 0;
    QString name; // NAZWA
};

// One line of a statement: its name and the assets it adds up (ascending, each once).
struct ChangeStatementLine
{
    QString name;
    QList<qint64> assets;
};

// The lines of a statement: the node's own line over the assets attached directly to it,
// only when there are any (for the root group, 0, the assets in no group), then one line per
// direct child of the node, in key order, over the assets of the child's whole subtree, also
// when it has none.
QList<ChangeStatementLine> ChangeStatementLines(Database& firm, const ChangeStatementNode& node);

// ":<prefix>0,:<prefix>1,..." for a membership condition, the values bound in `params`.
QString BoundIdList(const QList<qint64>& ids, const QString& prefix, QVariantMap& params);

// Calls `f` with the identifiers a few hundred at a time.
void ForIdBatches(const QList<qint64>& ids, const std::function<void(const QList<qint64>&)>& f);

} // namespace vorn
