/*
 * Offers the accounting order for an operation and, unless the user gives it up at the offer,
 * stores the operation's sets and the order's sets in one save. The issued order is returned only
 * when that save succeeded, and `abandoned` tells a give-up apart from a refused save.
 */
#include "operations/OperationOrder.h"

#include "operations/OperationRun.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Workplace.h"

namespace vorn {

OrderedSave SaveWithOrder(OperationRun& run, const OperationOrder& order,
                          const QList<RowSet*>& sets)
{
    OrderedSave out;
    AccountingOrderOffer offer(run.place());
    OrderSource source{order.events, order.assets, {}, order.date, {}};
    for (qint64 id : order.eventIds)
        source.only.insert(id);
    if (offer.Offer(run.orderAnswers(), order.templateCode, order.message, source) ==
        AccountingOrderOffer::Outcome::Abandoned) {
        out.abandoned = true;
        return out;
    }
    out.saved = SaveOperation(run.firm(), sets + offer.sets(), true, false, run.messages());
    if (out.saved)
        out.order = offer.issued();
    return out;
}

} // namespace vorn
