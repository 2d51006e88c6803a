/*
 * Hands out firm row identifiers: the counter is first raised to the table's highest ID, then
 * stored one higher and returned.
 */
#include "administrator/FirmCounters.h"

#include "store/Counters.h"
#include "store/Database.h"
#include "store/Tables.h"

namespace vorn::admin {

int FirmCounters::next(int counter, const QString& table)
{
    // Example: with NUMER 5 and a highest ID of 9 in the table, the counter becomes 9 and the
    // result is 10.
    CatchUpCounter(m_db, counter, table);
    const QVariantMap key{{QStringLiteral("id"), counter}};
    const qint64 value =
        m_db.scalar(QStringLiteral("SELECT NUMER FROM %1 WHERE ID=:id").arg(tables::Counters), key)
            .toLongLong() +
        1;
    m_db.exec(QStringLiteral("UPDATE %1 SET NUMER=:n WHERE ID=:id").arg(tables::Counters),
              {{QStringLiteral("id"), counter}, {QStringLiteral("n"), value}});
    return int(value);
}

void FirmCounters::catchUp(int counter, const QString& table)
{
    CatchUpCounter(m_db, counter, table);
}

} // namespace vorn::admin
