/*
 * Runs the accounting order for events: EventsOrder prepares a draft from the marked ids or the
 * current one, and TfrmPolecenieKs lets the user edit it. The order is saved only when that dialog
 * is accepted. A refused preparation, a cancelled dialog or a VornError from any step yields
 * nullopt, and the error is reported through the workplace messages.
 */
#include "ui/postings/EventsOrderCommand.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventsOrder.h"
#include "store/Workplace.h"
#include "ui/postings/TfrmPolecenieKs.h"

namespace vorn {

std::optional<IssuedOrder> RunEventsOrder(Workplace& place, const QList<qint64>& marked,
                                          std::optional<qint64> current, QWidget* parent)
{
    try {
        EventsOrder order(place);
        if (!order.Prepare(marked, current))
            return std::nullopt;
        TfrmPolecenieKs dialog(order.draft(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return order.Save();
    } catch (const VornError& e) {
        place.messages.error(e);
    }
    return std::nullopt;
}

} // namespace vorn
