/*
 * Rewrites an asset's stored yearly plan rows after an operation changes its values, and replans
 * them after such an operation is undone. RespreadPlan and ReplanAfterUndo both read the asset's
 * events and build per-kind inputs from the edited and stored asset. They then compute new
 * amounts, hand them to RewriteStoredPlan, and bring the plan event's totals (KWOTA11, KWOTA12,
 * KWOTA14) in line. RespreadPlan works in the working year, while ReplanAfterUndo works in the
 * fiscal year holding the undo date. ReapplyCorrections adds a multiple of the working year's
 * summed plan corrections back onto the rows.
 */
#include "operations/PlanRespread.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/PlanRespread.h"
#include "operations/EventQueries.h"
#include "operations/PlanRespreadRows.h"
#include "store/Database.h"
#include "store/RowSet.h"

namespace vorn {

namespace {

const QString kKwota3 = QStringLiteral("KWOTA3");

int writeOffType(Kind kind)
{
    return kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
}

// Filter for the asset's events of one type, bounded by the fiscal year's start and end dates.
EventFilter inYear(qint64 asset, int type, const FiscalYearContext& year)
{
    return EventFilter{asset, type, year.EndDate, year.StartDate, true, std::nullopt};
}

EarlierChange earlierChange(const Row& e, Kind kind)
{
    // One initial-value-change row holds the values of both kinds in separate columns, so the kind
    // decides which set of columns is read.
    const bool book = kind == Kind::Book;
    EarlierChange c;
    c.id = e.integer(QStringLiteral("ID"));
    c.effective = e.date(book ? QStringLiteral("DATA3") : QStringLiteral("DATA4"));
    c.amount = e.num(book ? kKwota3 : QStringLiteral("KWOTA10"));
    c.rate = e.num(book ? QStringLiteral("KWOTA5") : QStringLiteral("KWOTA12"));
    c.coefficient = e.num(book ? QStringLiteral("KWOTA7") : QStringLiteral("KWOTA14"));
    return c;
}

// The plan event of the year, the earlier changes and the first write-off of the year, and
// whether a write-down of the year brought the net value to 0.
RespreadFacts respreadFacts(const PlanYear& year, const QList<Row>& events, qint64 asset, Kind kind,
                            const QDate& start)
{
    const FiscalYearContext& c = year.context;
    RespreadFacts facts;
    const QList<Row> writeDowns = MatchingEvents(events, inYear(asset, EventType::WriteDown, c));
    // Only the first write-down of the year is looked at, and it counts only when its KWOTA7 is 0.
    facts.writeDownToZero =
        !writeDowns.isEmpty() && writeDowns.first().num(QStringLiteral("KWOTA7")) == 0;
    const int planType = kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan;
    const QList<Row> plans = MatchingEvents(events, inYear(asset, planType, c));
    // Without a plan event in the year, `earlier` stays unset and only the write-down flag is
    // returned.
    if (plans.isEmpty())
        return facts;
    EarlierChangesContext earlier;
    earlier.planEvent = plans.first().integer(QStringLiteral("ID"));
    earlier.planned = plans.first().num(QStringLiteral("KWOTA8"));
    earlier.start = start;
    const QList<Row> writeOffs = MatchingEvents(events, inYear(asset, writeOffType(kind), c));
    if (!writeOffs.isEmpty())
        earlier.writeOff = writeOffs.first().date(QStringLiteral("DATA1"));
    for (const Row& e : MatchingEvents(events, inYear(asset, EventType::InitialValueChange, c)))
        earlier.changes.append(earlierChange(e, kind));
    facts.earlier = earlier;
    return facts;
}

// Sets the plan event's totals from the gross value and the end accumulated depreciation.
void setPlanEventTotals(RespreadTarget& target, const PlanYear& year, Kind kind,
                        std::optional<double> planned)
{
    const int i = PlanEventIndex(target, year, kind);
    if (i < 0)
        return;
    const KindParameters p = KindParameters::fromRow(target.editedAsset, kind);
    // The sum is formed in long double before being narrowed. Example: a gross value of 10000,
    // accumulated depreciation of 4000 and a planned 1200 give KWOTA12 5200 and KWOTA14 4800.
    // Without `planned`, KWOTA12 keeps its stored value and only KWOTA11 and KWOTA14 follow the
    // new gross value.
    const long double end = planned ? static_cast<long double>(p.accumulated) + *planned
                                    : target.events.at(i).num(QStringLiteral("KWOTA12"));
    target.events.setValue(i, QStringLiteral("KWOTA11"), p.grossValue);
    if (planned)
        target.events.setValue(i, QStringLiteral("KWOTA12"), static_cast<double>(end));
    target.events.setValue(i, QStringLiteral("KWOTA14"), static_cast<double>(p.grossValue - end));
}

} // namespace

bool RespreadPlan(RespreadTarget& target, const Row* event, Kind kind, const QDate& x)
{
    const PlanYear& year = target.year;
    // Exits before any event is read, since without rows of the working year there is nothing to
    // respread.
    if (YearPlanRows(target, kind, year.context.Year).isEmpty())
        return false;
    const QList<Row> events = AssetEventRows(target.firm, target.asset());
    const AssetKindInput in =
        AssetKindInput::fromRows(target.editedAsset, target.storedAsset, events, kind);
    const RespreadFacts facts = respreadFacts(year, events, target.asset(), kind, in.current.start);
    const RespreadPlanInputs amounts = RespreadAmounts(year, in, x, facts);
    const auto planned =
        RewriteStoredPlan(target, year, event, kind, amounts, in.current.frequency);
    if (!planned)
        return false;
    UpdatePlanEventTotals(target, kind, *planned);
    return true;
}

void ReapplyCorrections(RespreadTarget& target, Kind kind, double k, const QDate& d)
{
    const FiscalYearContext& c = target.year.context;
    // The sums come from the kind's correction events of the working year, one per period. The
    // amounts are read in the month order YearPlanRows gives.
    const std::array<double, MaxPeriods> sums = SummedCorrections(target, kind);
    const QList<int> rows = YearPlanRows(target, kind, c.Year);
    QList<double> amounts;
    for (int i : rows)
        amounts.append(target.planRows.at(i).num(QStringLiteral("KWOTA")));
    const QList<double> corrected =
        vorn::ReapplyCorrections(amounts, sums, k, MonthSpan(c.StartDate, d));
    // Only rows whose amount changed are written back to the set.
    for (int n = 0; n < rows.size(); ++n)
        if (corrected.at(n) != amounts.at(n))
            target.planRows.setValue(rows.at(n), QStringLiteral("KWOTA"), corrected.at(n));
}

bool ReplanAfterUndo(RespreadTarget& target, const Row& event, Kind kind, double startAccumulated,
                     const QDate& t)
{
    // The year holding t may differ from the working year; PlanYearHolding throws ValidationError
    // when t lies in no fiscal year.
    const PlanYear year = PlanYearHolding(target.year, t);
    if (YearPlanRows(target, kind, year.context.Year).isEmpty())
        return false;
    const QList<Row> events = AssetEventRows(target.firm, target.asset());
    const AssetKindInput in =
        AssetKindInput::fromRows(target.editedAsset, target.storedAsset, events, kind);
    // A depreciation that starts inside that year is replanned from its start, and one started
    // earlier from the year's first day. The month of that start is then tested for an existing
    // write-off.
    const QDate start = year.contains(in.current.start) ? in.current.start : year.context.StartDate;
    const QDate monthStart(start.year(), start.month(), 1);
    // This is true when a write-off of the kind lies between the first and the last day of that
    // month (monthStart plus one month minus one day).
    const bool writeOff = EventExists(events, EventFilter{target.asset(), writeOffType(kind),
                                                          monthStart.addMonths(1).addDays(-1),
                                                          monthStart, true, std::nullopt});
    const RespreadPlanInputs amounts = ReplanAmounts(year, in, startAccumulated, t, writeOff);
    const auto planned =
        RewriteStoredPlan(target, year, &event, kind, amounts, in.current.frequency);
    if (!planned)
        return false;
    // The totals are set on the plan event of the year holding t, not on the working year's event
    // as UpdatePlanEventTotals does.
    setPlanEventTotals(target, year, kind, *planned);
    return true;
}

void UpdatePlanEventTotals(RespreadTarget& target, Kind kind, double planned)
{
    setPlanEventTotals(target, target.year, kind, planned);
}

void UpdatePlanEventValue(RespreadTarget& target, Kind kind)
{
    // With no planned amount, KWOTA12 keeps its stored value and KWOTA14 becomes the new gross
    // value minus it.
    setPlanEventTotals(target, target.year, kind, std::nullopt);
}

} // namespace vorn
