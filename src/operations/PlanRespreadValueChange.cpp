/*
 * Rewrites the working year's stored plans after a change of initial value, for the book and tax
 * side, and tells which kinds are left to the plan determination. ReplanAfterValueChange first
 * deals with a change that falls in the year's last month. Then, for each kind with a nonzero rate
 * and a plan event of the year, respreadSide picks the month the change acts from and calls
 * RespreadPlan and ReapplyCorrections. Each side reads its event slot names from BookSlots or
 * TaxSlots, so one code path serves both kinds.
 */
#include "operations/PlanRespreadValueChange.h"

#include "common/Domain.h"
#include "operations/EventQueries.h"
#include "store/Database.h"

namespace vorn {

namespace {

// The event slots of one side of a change of initial value.
struct SideSlots
{
    Kind kind;
    QString nextMonth; // LONG1 / LONG3: the change acts from the next month
    QString effective; // DATA3 / DATA4
    QString amount;    // KWOTA3 / KWOTA10
    QString oldRate, newRate;
    QString oldCoefficient, newCoefficient;
    // Event type whose presence in the change's month makes a plan that is not monthly act from
    // the next month.
    int writeOffType;
    int planType;
};

const SideSlots BookSlots{Kind::Book,
                          QStringLiteral("LONG1"),
                          QStringLiteral("DATA3"),
                          QStringLiteral("KWOTA3"),
                          QStringLiteral("KWOTA4"),
                          QStringLiteral("KWOTA5"),
                          QStringLiteral("KWOTA6"),
                          QStringLiteral("KWOTA7"),
                          EventType::BookWriteOff,
                          EventType::BookPlan};
const SideSlots TaxSlots{Kind::Tax,
                         QStringLiteral("LONG3"),
                         QStringLiteral("DATA4"),
                         QStringLiteral("KWOTA10"),
                         QStringLiteral("KWOTA11"),
                         QStringLiteral("KWOTA12"),
                         QStringLiteral("KWOTA13"),
                         QStringLiteral("KWOTA14"),
                         EventType::TaxWriteOff,
                         EventType::TaxPlan};

QDate monthStart(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}

// True when the asset has an event of the type dated in d's calendar month, between its first and
// last day.
bool eventInMonth(RespreadTarget& target, int type, const QDate& d)
{
    const QDate first = monthStart(d);
    return EventExists(target.firm,
                       EventFilter{target.asset(), type, first.addMonths(1).addDays(-1), first,
                                   true, std::nullopt});
}

// Same test over the working fiscal year, from StartDate to EndDate.
bool eventInYear(RespreadTarget& target, int type)
{
    const FiscalYearContext& c = target.year.context;
    return EventExists(
        target.firm, EventFilter{target.asset(), type, c.EndDate, c.StartDate, true, std::nullopt});
}

bool hasRate(const RespreadTarget& target, Kind kind)
{
    return KindParameters::fromRow(target.editedAsset, kind).rate != 0;
}

// The rewrite of one side; true when nothing is left for the plan determination.
bool respreadSide(RespreadTarget& target, const Row& event, const SideSlots& s)
{
    const QDate d = event.date(QStringLiteral("DATA2"));
    QDate e = monthStart(d);
    const char frequency = KindParameters::fromRow(target.editedAsset, s.kind).frequency;
    // Monthly plans take the next-month flag from the event itself. Other frequencies act from the
    // next month only when a write-off of the kind is already in the change's month.
    const bool next = frequency == 'M' ? event.integer(s.nextMonth) == 1
                                       : eventInMonth(target, s.writeOffType, d);
    if (next)
        e = e.addMonths(1);
    // Example: a change in the year's last month that acts from the next month gives the first day
    // after EndDate, so no period of the year is left to rewrite and true is returned.
    if (e > target.year.context.EndDate)
        return true;
    // No amount, with the same rate and the same coefficient, leaves the plan as it is.
    if (event.num(s.amount) == 0 && event.num(s.newRate) == event.num(s.oldRate) &&
        event.num(s.newCoefficient) == event.num(s.oldCoefficient))
        return true;
    const bool done = RespreadPlan(target, &event, s.kind, e);
    // Corrections are put back after the rewrite, from the change's effective date, so they land
    // on the rewritten amounts.
    ReapplyCorrections(target, s.kind, 1, event.date(s.effective));
    return done;
}

} // namespace

ValueChangeReplanOutcome ReplanAfterValueChange(RespreadTarget& target, const Row& event,
                                                const ValueChangeSide& book,
                                                const ValueChangeSide& tax)
{
    const FiscalYearContext& c = target.year.context;
    const QDate d = event.date(QStringLiteral("DATA2"));
    const bool bookRate = hasRate(target, Kind::Book);
    const bool taxRate = hasRate(target, Kind::Tax);
    // For a change in the year's last month, each kind that already has its write-off there and
    // has a rate gets only its plan event's value updated. When both write-offs are in, nothing
    // more is done.
    if (d.year() == c.EndYear && d.month() == c.EndMonth) {
        const bool b = eventInMonth(target, EventType::BookWriteOff, d);
        const bool p = eventInMonth(target, EventType::TaxWriteOff, d);
        if (b && bookRate)
            UpdatePlanEventValue(target, Kind::Book);
        if (p && taxRate)
            UpdatePlanEventValue(target, Kind::Tax);
        if (b && p)
            return {};
    }
    // From here b and p first mean that a plan event of the year exists. After respreadSide they
    // mean that nothing is left for the determination.
    bool b = eventInYear(target, EventType::BookPlan);
    bool p = eventInYear(target, EventType::TaxPlan);
    if (bookRate && b)
        b = respreadSide(target, event, BookSlots);
    if (taxRate && p)
        p = respreadSide(target, event, TaxSlots);
    if ((b && p) || (!bookRate && !taxRate))
        return {};
    // The tax side is determined only when the asset has a tax depreciation method set.
    const bool taxMethod = !target.editedAsset.str(QStringLiteral("POD_METODA_AMORT")).isEmpty();
    ValueChangeReplanOutcome out;
    // A kind goes to the determination when it has a rate, its side changed, the change does not
    // use up the remaining value, and it was not settled above. This includes the case where it
    // had no plan event of the year.
    out.determineBook = bookRate && !book.unchanged && !b && !book.usesUpRemaining;
    out.determineTax = taxRate && taxMethod && !tax.unchanged && !p && !tax.usesUpRemaining;
    // The operation date is set only when some kind is to be determined; otherwise it stays a null
    // date.
    if (out.needsDetermination())
        out.operationDate = event.date(QStringLiteral("DATA1"));
    return out;
}

} // namespace vorn
