#include "store/HighestId.h"

#include "common/Errors.h"
#include "store/Database.h"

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

} // namespace vorn
