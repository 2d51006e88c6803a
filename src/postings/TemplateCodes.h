#pragma once

#include "common/Domain.h"
#include "common/Row.h"

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

// The operations a template line can post (WYDARZENIE of F00014ST), in the order the
// template editor lists them.
struct TemplateEvent
{
    int code;
    QString listText; // the editor's list entry
};
const QList<TemplateEvent>& TemplateEvents();

// The template code that posts events of a type: TemplateCodeOf in common/Domain.h.
// The event types a template code covers (5: the book and the tax write-off).
QList<int> EventTypesOf(int templateCode);

// The amounts a line of a template event can post (KWOTA of F00014ST), in the editor's
// order; the first is the one a new line starts with.
struct AmountCode
{
    QChar code;
    QString listText; // the editor's list entry
};
QList<AmountCode> AmountCodesOf(int templateCode);
bool AmountBelongsTo(QChar code, int templateCode);

// The calculated columns of the schemes window: "OPIS KWOTY" and "OPIS WYDARZENIA".
QString AmountDescription(QChar code);
QString TemplateEventDescription(int templateCode);

// The amount an event gives for a code, before the line's multiplier: 0 when the code does
// not belong to the event's type. "R" (book minus tax write-off) pairs two events and is
// WriteOffDifference's; here it gives 0.
double EventAmount(QChar code, const Row& event);

// The amount of a template line for an event: EventAmount times the multiplier, rounded to
// the grosz.
double LineAmount(QChar code, double multiplier, const Row& event);

// The "R" amount of a write-off event (type 4 or 5) and its partner of the other kind:
// book minus tax write-off times the multiplier, rounded. The partner counts only when it
// is of the other write-off type, of the same asset and the same date; otherwise its
// amount is 0. Any other event gives 0.
double WriteOffDifference(const Row& event, const Row* partner, double multiplier);

} // namespace vorn
