/*
 * Walks a kind's ID_PARENT chain up to its top node and maps that node's ID to a class letter.
 */
#include "register/KindClass.h"

#include "store/Database.h"
#include "store/Tables.h"

#include <QSet>

namespace vorn {

std::optional<QString> KindClassOf(Database& firm, qint64 kindId)
{
    QSet<qint64> seen;
    qint64 id = kindId;
    for (;;) {
        if (seen.contains(id))
            return std::nullopt; // a chain that loops has no top
        seen.insert(id);
        const QVariant parent = firm.scalar(
            QStringLiteral("SELECT ID_PARENT FROM %1 WHERE ID = :id").arg(tables::Kinds),
            {{QStringLiteral("id"), id}});
        if (!parent.isValid() || parent.isNull())
            return std::nullopt;
        if (parent.toLongLong() == -1)
            break;
        id = parent.toLongLong();
    }
    // Here id is the top node, the one whose parent is -1: kind 7 under 2, with 2 under -1, ends
    // with id 2 and gives "W".
    switch (id) {
    case 1:
        return QStringLiteral("R");
    case 2:
        return QStringLiteral("W");
    case 3:
        return QStringLiteral("N");
    default:
        return std::nullopt;
    }
}

} // namespace vorn
