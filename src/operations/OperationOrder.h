#pragma once

#include "postings/AccountingOrders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class OperationRun;
class RowSet;

// The accounting order an operation offers after its own checks passed, saved in the
// operation's one save, so that neither the operation nor its order exists without the other.
//
// An operation that writes postable events (the monthly write-off, for one) ends with:
//
//     OperationOrder order{5, QStringLiteral("Dokonano umorzenia."), date, &events, &assets};
//     order.eventIds = written;                  // optional: only these events are posted
//     const OrderedSave saved = SaveWithOrder(run, order, {&assets, &events, &plans});
//     if (!saved.saved)
//         return false;                          // given up or refused: nothing was written
//     if (saved.order && saved.order->print) ... // the front end shows the printout
//
// The offer is answered through run.orderAnswers() (OperationRun::SetOrderAnswers: the
// firm's "always"/"ask" flags and the face of the order dialog); it needs right 61. The
// posted events get their order fields (LONG2, DATA3, DATA4) in `events` itself, which must
// therefore be one of the saved sets; the order's header and lines are added to them.
struct OperationOrder
{
    int templateCode = 0;           // TemplateCodeOf the operation's event type
    QString message;                // "Dokonano umorzenia.": the question starts with it
    QDate date;                     // the operation date; the order may not be issued earlier
    RowSet* events = nullptr;       // the operation's new events
    const RowSet* assets = nullptr; // the assets as the operation leaves them, if it edits them
    QList<qint64> eventIds = {};    // the events to post; empty: every event of `events`
};

struct OrderedSave
{
    bool saved = false;     // the operation (and its order, if one was made) is stored
    bool abandoned = false; // the operation was given up at the offer; nothing was written
    std::optional<IssuedOrder> order;
};

OrderedSave SaveWithOrder(OperationRun& run, const OperationOrder& order,
                          const QList<RowSet*>& sets);

} // namespace vorn
