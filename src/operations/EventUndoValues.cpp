/*
 * Undoes revaluations, initial value changes and write-downs or their reversals on the asset row,
 * its plan rows and its plan events in an UndoTarget. Each public function first copies the asset
 * row as `before`. It then puts back the book values, plus the tax values where the event holds
 * them (always, for write-downs), and only then rebuilds the plans. This order is needed because
 * each replan reads the current row as `after`, so both kinds' values must already be restored.
 * Plans that PlanDeletedHere reports as removed by this deletion are skipped.
 */
#include "operations/EventUndo.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/DepreciationRules.h"
#include "depreciation/KindParameters.h"
#include "depreciation/PlanRewrite.h"
#include "operations/EventQueries.h"
#include "operations/PlanRespread.h"
#include "operations/PlanRespreadRows.h"
#include "operations/PlanWriteDown.h"
#include "store/Database.h"

#include <algorithm>

namespace vorn {

namespace {

QString slot(int n)
{
    return QStringLiteral("KWOTA%1").arg(n);
}

QString methodOfCode(const QVariant& code)
{
    // A null code keeps the asset's method. The value is truncated to int, then 1 gives "D", 2
    // gives "J" and any other number "L".
    if (code.isNull())
        return {};
    switch (static_cast<int>(code.toDouble())) {
    case 1:
        return QStringLiteral("D");
    case 2:
        return QStringLiteral("J");
    default:
        return QStringLiteral("L");
    }
}

void undoRevaluedKind(UndoTarget& t, int a, const Row& event, Kind kind)
{
    const bool book = kind == Kind::Book;
    const KindColumns& k = KindColumns::of(kind);
    // The book values sit in KWOTA2 and KWOTA4 of the event, the tax ones in KWOTA8 and KWOTA10.
    t.sets.assets.setValue(a, k.grossValue, event.num(slot(book ? 2 : 8)));
    t.sets.assets.setValue(a, k.accumulated, event.num(slot(book ? 4 : 10)));
}

// The sum of the rows of the year holding the date that are still to be written off.
double plannedAmounts(RespreadTarget& target, Kind kind, const QDate& date)
{
    long double sum = 0;
    for (int i : YearPlanRows(target, kind, PlanYearHolding(target.year, date).context.Year)) {
        const Row& r = target.planRows.at(i);
        const QString state = r.str(QStringLiteral("UMORZENIE"));
        // Rows with no state, or with a state IsWrittenPeriod does not count as written, are still
        // to come and are summed.
        if (state.isEmpty() || !IsWrittenPeriod(state.at(0).toLatin1()))
            sum += r.num(QStringLiteral("KWOTA"));
    }
    return RoundAmount(2, sum);
}

void replanRevaluedKind(UndoTarget& t, const Row& before, int a, const Row& event, Kind kind)
{
    const Row after = t.sets.assets.at(a);
    RespreadTarget target{t.firm,          t.working,     before,          after,
                          t.sets.planRows, t.sets.events, t.sets.snapshots};
    const QDate d = event.date(QStringLiteral("DATA1"));
    if (PlanDeletedHere(t, after.integer(QStringLiteral("ID")), kind,
                        PlanYearHolding(t.working, d).context.Year))
        return;
    // KWOTA6 (book) or KWOTA12 (tax) is the amount the plan is rebuilt from. When ReplanAfterUndo
    // returns false, corrections and totals stay as they are.
    const double start = event.num(slot(kind == Kind::Book ? 6 : 12));
    if (!ReplanAfterUndo(target, event, kind, start, d))
        return;
    // The corrections of the year go back on top of the amounts, and the plan event's totals
    // follow the rows.
    ReapplyCorrections(target, kind, 1, d);
    UpdatePlanEventTotals(target, kind, plannedAmounts(target, kind, d));
}

// The one-off amount of a plan determined in the month of the change goes back in the
// proportion of the old value to the changed one.
void scaleOneOff(UndoTarget& t, int a, const Row& event, Kind kind)
{
    const bool book = kind == Kind::Book;
    const QString column = book ? QStringLiteral("ODPIS_JEDN") : QStringLiteral("POD_ODPIS_JEDN");
    const double oneOff = t.sets.assets.at(a).num(column);
    const double old = event.num(slot(book ? 2 : 9));
    const double change = event.num(slot(book ? 3 : 10));
    // There is nothing to scale without a positive one-off amount, and an old value plus change of
    // zero would divide by zero.
    if (oneOff <= 0 || old + change == 0)
        return;
    const QDate d = event.date(QStringLiteral("DATA1"));
    const QDate first(d.year(), d.month(), 1);
    const int planType = book ? EventType::BookPlan : EventType::TaxPlan;
    // The scaling applies only when a plan event of the kind exists within the month that holds
    // DATA1.
    if (!EventExists(t.firm,
                     EventFilter{event.integer(QStringLiteral("ID_SRODKA")), planType,
                                 first.addMonths(1).addDays(-1), first, true, std::nullopt}))
        return;
    // For example, a one-off of 300 with an old value of 1000 and a change of 500 becomes 300 ×
    // 1000 / 1500 = 200.
    t.sets.assets.setValue(a, column,
                           RoundAmount(2, static_cast<long double>(oneOff) * old / (old + change)));
}

void undoChangedKind(UndoTarget& t, int a, const Row& event, Kind kind)
{
    const bool book = kind == Kind::Book;
    const KindColumns& k = KindColumns::of(kind);
    RowSet& assets = t.sets.assets;
    // Book slots are KWOTA2, 21, 4, 6 and 23, and tax slots KWOTA9, 22, 11, 13 and 24, for gross
    // value, initial value, rate, coefficient and method code.
    assets.setValue(a, k.grossValue, event.num(slot(book ? 2 : 9)));
    assets.setValue(a, book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ"),
                    event.num(slot(book ? 21 : 22)));
    assets.setValue(a, k.rate, event.value(slot(book ? 4 : 11)));
    assets.setValue(a, k.coefficient, event.value(slot(book ? 6 : 13)));
    const QString method = methodOfCode(event.value(slot(book ? 23 : 24)));
    if (!method.isEmpty())
        assets.setValue(a, k.method, method);
    // This runs after the values are back and reads the asset's current one-off amount.
    scaleOneOff(t, a, event, kind);
}

void replanChangedKind(UndoTarget& t, const Row& before, int a, const Row& event, Kind kind)
{
    const bool book = kind == Kind::Book;
    const Row after = t.sets.assets.at(a);
    RespreadTarget target{t.firm,          t.working,     before,          after,
                          t.sets.planRows, t.sets.events, t.sets.snapshots};
    // The plan is rebuilt from DATA3 (book) or DATA4 (tax), starting from KWOTA1 or KWOTA8. Totals
    // follow only when rows were rebuilt.
    const QDate from = event.date(book ? QStringLiteral("DATA3") : QStringLiteral("DATA4"));
    if (PlanDeletedHere(t, after.integer(QStringLiteral("ID")), kind,
                        PlanYearHolding(t.working, from).context.Year))
        return;
    // The rows come back exactly as the change kept them, its corrections included, and the
    // plan event's totals follow them.
    if (ReplanAfterUndo(target, event, kind, event.num(slot(book ? 1 : 8)), from))
        UpdatePlanEventTotals(target, kind, plannedAmounts(target, kind, from));
}

// Whether the write-off of the kind falls in the period of the year, by the asset's
// frequency as the undo leaves it.
std::function<bool(int)> writeOffPeriods(const PlanYear& year, const Row& asset, Kind kind)
{
    const KindParameters params = KindParameters::fromRow(asset, kind);
    // The lambda captures the year and parameters by value, so it stays valid after return. The
    // parameters are those of the row after the undo.
    return [year, params](int period) {
        const YearMonth m = year.periodMonth(period);
        return IsFrequencyMonth(year.context, params, m.month, m.year);
    };
}

// The write-down's snapshot of the kind put back into the plan rows of its year, and the
// plan event of the kind given back the total it had before.
void undoWriteDownPlan(UndoTarget& t, const Row& before, int a, const Row& event, Kind kind)
{
    const bool book = kind == Kind::Book;
    const Row after = t.sets.assets.at(a);
    const int rok = static_cast<int>(event.integer(QStringLiteral("LONG1")));
    // LONG1 holds the write-down's fiscal year. The working year is used when it matches;
    // otherwise the year holding DATA1 is looked up.
    const PlanYear year = rok == t.working.context.Year
                              ? t.working
                              : PlanYearHolding(t.working, event.date(QStringLiteral("DATA1")));
    if (PlanDeletedHere(t, after.integer(QStringLiteral("ID")), kind, year.context.Year))
        return;
    RespreadTarget target{t.firm,          year,          before,          after,
                          t.sets.planRows, t.sets.events, t.sets.snapshots};
    RestoreWriteDownPlan(target, event.integer(QStringLiteral("ID")), kind,
                         writeOffPeriods(year, after, kind));
    // LONG3 (book) or LONG4 (tax) names the plan event whose KWOTA12 gets back the value of KWOTA6
    // or KWOTA18.
    const QString planSlot = book ? QStringLiteral("LONG3") : QStringLiteral("LONG4");
    if (event.isNull(planSlot))
        return;
    const qint64 planEvent = event.integer(planSlot);
    if (t.sets.deletedPlans.contains(planEvent))
        return;
    int p = t.sets.events.indexOfId(planEvent);
    if (p < 0) {
        const int first = t.sets.events.size();
        t.sets.events.load(t.firm, QStringLiteral("ID = :e"), {{QStringLiteral("e"), planEvent}});
        // load appends, so a plan event that was found sits at the old size.
        p = t.sets.events.size() > first ? first : -1;
    }
    if (p >= 0)
        t.sets.events.setValue(p, QStringLiteral("KWOTA12"), event.value(slot(book ? 6 : 18)));
}

void undoWriteDownAmount(UndoTarget& t, int a, const Row& event, Kind kind)
{
    const bool book = kind == Kind::Book;
    const QString amountSlot = slot(book ? 1 : 13);
    if (event.isNull(amountSlot))
        return;
    const QString column = KindColumns::of(kind).writeDowns;
    const long double now = t.sets.assets.at(a).num(column);
    const double amount = event.num(amountSlot);
    const bool writeDown = event.integer(QStringLiteral("TYP")) == EventType::WriteDown;
    // A write-down's amount comes off the total, floored at zero (150 less 200 gives 0). A
    // reversal's amount goes back on.
    t.sets.assets.setValue(a, column,
                           writeDown ? std::max(0.0, RoundAmount(2, now - amount))
                                     : RoundAmount(2, now + amount));
}

} // namespace

void UndoRevaluation(UndoTarget& target, int a, const Row& event)
{
    const Row before = target.sets.assets.at(a);
    // Tax values are undone only when KWOTA7 is set.
    const bool tax = !event.isNull(slot(7));
    undoRevaluedKind(target, a, event, Kind::Book);
    if (tax)
        undoRevaluedKind(target, a, event, Kind::Tax);
    replanRevaluedKind(target, before, a, event, Kind::Book);
    if (tax)
        replanRevaluedKind(target, before, a, event, Kind::Tax);
}

void UndoValueChange(UndoTarget& target, int a, const Row& event)
{
    const Row before = target.sets.assets.at(a);
    // Tax values are undone only when KWOTA9 is set.
    const bool tax = !event.isNull(slot(9));
    undoChangedKind(target, a, event, Kind::Book);
    if (tax)
        undoChangedKind(target, a, event, Kind::Tax);
    replanChangedKind(target, before, a, event, Kind::Book);
    if (tax)
        replanChangedKind(target, before, a, event, Kind::Tax);
}

void UndoWriteDownEvent(UndoTarget& target, int a, const Row& event)
{
    const Row before = target.sets.assets.at(a);
    // Both kinds always go through. A kind with a null amount slot keeps its write-down total, but
    // its plan is still restored.
    undoWriteDownAmount(target, a, event, Kind::Book);
    undoWriteDownAmount(target, a, event, Kind::Tax);
    undoWriteDownPlan(target, before, a, event, Kind::Book);
    undoWriteDownPlan(target, before, a, event, Kind::Tax);
}

} // namespace vorn
