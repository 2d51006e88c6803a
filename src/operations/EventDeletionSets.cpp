/*
 * Loads the working sets a deletion edits and applies its changes to them in memory. Events and
 * accounting-order headers and lines are loaded once. UndoAndRemove and RemoveEmptyOrders then
 * change only those sets, and IsBookedEvent reads the loaded headers.
 */
#include "operations/EventDeletionChecks.h"
#include "operations/EventUndo.h"
#include "operations/PlanAssets.h"
#include "store/Database.h"

#include <QStringList>

namespace vorn {

void LoadAssetEvents(Database& firm, UndoSets& sets, const QList<qint64>& assets)
{
    if (assets.isEmpty())
        return;
    QVariantMap params;
    const QString list = IdParameters(assets, &params);
    sets.events.load(firm, QStringLiteral("ID_SRODKA IN (%1)").arg(list), params,
                     QStringLiteral("ID DESC"));
}

void LoadOrdersOf(Database& firm, UndoSets& sets, const QList<qint64>& events)
{
    if (events.isEmpty())
        return;
    QVariantMap params;
    const QString list = IdParameters(events, &params);
    sets.orderHeaders.load(
        firm,
        QStringLiteral("ID IN (SELECT LONG2 FROM %1 WHERE ID IN (%2))").arg(tables::Events, list),
        params);
    // Every line of each touched order is loaded, not only the lines of these events. This way
    // RemoveEmptyOrders drops an order only when no line of any event remains in it.
    sets.orderLines.load(firm,
                         QStringLiteral("IDPK IN (SELECT IDPK FROM %1 WHERE IDWYD IN (%2))")
                             .arg(tables::OrderLines, list),
                         params);
}

bool IsBookedEvent(const UndoSets& sets, const Row& event)
{
    // Plan types and events without an order are never booked. An order missing from the loaded
    // headers also counts as not booked.
    if (IsPlanEventType(static_cast<int>(event.integer(QStringLiteral("TYP")))) ||
        event.isNull(QStringLiteral("LONG2")))
        return false;
    const int h = sets.orderHeaders.indexOfId(event.integer(QStringLiteral("LONG2")));
    return h >= 0 &&
           sets.orderHeaders.at(h).str(QStringLiteral("ZAKSIEGOWANE")) == QLatin1String("T");
}

void UndoAndRemove(UndoTarget& target, const Row& event)
{
    const qint64 id = event.integer(QStringLiteral("ID"));
    if (!IsPlanEventType(static_cast<int>(event.integer(QStringLiteral("TYP"))))) {
        RowSet& lines = target.sets.orderLines;
        const auto ofEvent = [id](const Row& r) {
            return !r.isNull(QStringLiteral("IDWYD")) && r.integer(QStringLiteral("IDWYD")) == id;
        };
        // The search restarts from the first row after each removal, so shifted indexes cannot
        // skip a line. Lines with a null IDWYD are left in place.
        for (int i = lines.indexWhere(ofEvent); i >= 0; i = lines.indexWhere(ofEvent))
            lines.remove(i);
    }
    UndoEvent(target, event);
    // The row leaves the set after its undo, so later NewestEvent and NeighbourEvent calls see the
    // asset without it.
    const int row = target.sets.events.indexOfId(id);
    if (row >= 0)
        target.sets.events.remove(row);
}

void RemoveEmptyOrders(UndoSets& sets, const QSet<qint64>& orders)
{
    for (qint64 order : orders) {
        const int h = sets.orderHeaders.indexOfId(order);
        const auto ofOrder = [order](const Row& r) {
            return r.integer(QStringLiteral("IDPK")) == order;
        };
        // An order that was not loaded is ignored.
        if (h >= 0 && sets.orderLines.indexWhere(ofOrder) < 0)
            sets.orderHeaders.remove(h);
    }
}

} // namespace vorn
