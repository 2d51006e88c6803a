#include "store/HighestId.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/RowSet.h"

namespace vorn {

qint64 NextFreeId(Database& db, const QString& table, const QString& column)
{
    if (!db.inTransaction())
        throw DataError(
            QStringLiteral("Numer kolejnego rekordu tabeli %1 poza transakcją zapisu.").arg(table));
    db.lockTable(table);
    // The names come from the fixed layout, never from input.
    return db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table)).toLongLong() + 1;
}

void NumberNewRowsOnSave(Database& db, RowSet& set)
{
    qint64 next = 0;
    for (int i = 0; i < set.size(); ++i) {
        if (!set.isNew(i) || !set.at(i).isNull(QStringLiteral("ID")))
            continue;
        if (next == 0)
            next = NextFreeId(db, set.table().name);
        set.setValue(i, QStringLiteral("ID"), next++);
    }
}

} // namespace vorn
