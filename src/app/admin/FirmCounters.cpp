/*
 * Keeps one stored number per counter in the Counters table so that IDs handed out never collide
 * with rows already present. next takes the larger of the stored number and the table's highest
 * ID, adds one, and stores the result. catchUp raises the stored number to the table's highest ID
 * and never lowers it.
 */
#include "FirmCounters.h"

#include "store/Database.h"
#include "store/Tables.h"

#include <algorithm>

namespace vorn::admin {

int FirmCounters::stored(int counter)
{
    // A counter with no row reads as 0 here.
    return m_db
        .scalar(QStringLiteral("SELECT NUMER FROM %1 WHERE ID=:id").arg(tables::Counters),
                {{QStringLiteral("id"), counter}})
        .toInt();
}

void FirmCounters::store(int counter, int value)
{
    const QVariantMap params{{QStringLiteral("id"), counter}, {QStringLiteral("n"), value}};
    const QSqlQuery updated = m_db.exec(
        QStringLiteral("UPDATE %1 SET NUMER=:n WHERE ID=:id").arg(tables::Counters), params);
    // When no row was updated the counter has no row yet, so the same parameters insert it.
    if (updated.numRowsAffected() == 0)
        m_db.exec(
            QStringLiteral("INSERT INTO %1 (ID, NUMER) VALUES (:id, :n)").arg(tables::Counters),
            params);
}

// `table` is a name from store/Tables.h, never input.
int FirmCounters::highest(const QString& table)
{
    return m_db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table)).toInt();
}

int FirmCounters::next(int counter, const QString& table)
{
    // Example: a stored 4 and a highest ID of 7 give 8, which is stored and returned.
    const int value = std::max(stored(counter), highest(table)) + 1;
    store(counter, value);
    return value;
}

void FirmCounters::catchUp(int counter, const QString& table)
{
    const int top = highest(table);
    if (top > stored(counter))
        store(counter, top);
}

} // namespace vorn::admin
