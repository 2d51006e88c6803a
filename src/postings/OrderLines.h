#pragma once

#include "common/Row.h"
#include "postings/PostingMasks.h"
#include "postings/PostingSchemes.h"

#include <QList>
#include <QSet>
#include <functional>

namespace vorn {

// The character INFO1 carries on a line whose accounts name analytics of the asset itself.
inline constexpr QChar kAssetAnalyticsMark = QChar(1);

// Whether the scheme's lines can post the events: an acceptance needs a line of template
// code 1, a book write-off a line of code 5 posting "U", a tax write-off one posting "M", a
// revaluation, a change of value, a sale and a change of place a line of their own code, a
// liquidation one of code 9. `lines` are the scheme's lines of the order's template codes.
struct SchemeCheck
{
    bool ok = false;      // at least one event can be posted
    QSet<qint64> refused; // events the scheme cannot post (IDs)
};
SchemeCheck CheckOrderScheme(const QList<TemplateLine>& lines, const QList<Row>& events);

// One line of an order, before it is numbered.
struct BuiltLine
{
    qint64 event = 0;            // IDWYD
    QString operation;           // OPERACJA, at most 30 characters
    QString debit;               // KONTOWN; empty when the template has no debit mask
    QString credit;              // KONTOMA
    double amount = 0;           // KWOTA, never 0
    bool assetAnalytics = false; // INFO1
};

// The lines of an order: for each event in ID order, each template line in its order, the
// line's amount for the event (its code's value times the multiplier, rounded to the grosz);
// a line whose amount is 0 is not made. "R" posts book minus tax write-off once per pair:
// the partner of a write-off is the write-off of the other kind of the same asset and date
// among the events of this order, and the second event of a pair gives no "R" line. A
// write-off without a partner in the order posts its own part alone (book +, tax -), so the
// pairs split over two orders still add up. `events` are the events the order posts (none
// refused, none with an order); `analytics` gives the mask values of an event's asset.
QList<BuiltLine> BuildOrderLines(const QList<TemplateLine>& lines, const QList<Row>& events,
                                 const std::function<AssetAnalytics(const Row& event)>& analytics);

} // namespace vorn
