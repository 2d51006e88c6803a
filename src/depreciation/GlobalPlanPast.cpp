/*
 * Rebuilds the stored part of a whole-life plan month by month and hands each month to the tables.
 * Each stored row is placed on its calendar month through its fiscal year's start month. Its
 * amount is capped by the value that the value changes and write-downs dated in that month leave.
 * A single Carried value runs through all stored years, starting at the first year's net value.
 * The copy ends early, finishing the tables, once the value is used up and nothing is dated from
 * the next month on; otherwise each stored year closes its fiscal-year total.
 */
#include "depreciation/GlobalPlanPast.h"

#include "common/Errors.h"
#include "common/Money.h"

#include <algorithm>

namespace vorn {

namespace {

// NetWriteDowns adds amounts of this event type and subtracts those of any other type as
// reversals.
constexpr int WriteDown = 14;

bool writtenOff(char state)
{
    return state == 'T' || state == 'Z';
}

bool inMonth(const QDate& d, const YearMonth& ym)
{
    return d.isValid() && d.year() == ym.year && d.month() == ym.month;
}

// The latest date among the value changes (DATA2 of type 7) or the write-downs (DATA1).
QDate latestValueChange(const GlobalPlanInput& in)
{
    // An invalid QDate means none was found, and laterChangeFrom then treats that side as having
    // no later change.
    QDate d;
    for (const PlanValueChange& c : in.valueChanges)
        if (c.type == 7 && (!d.isValid() || c.data2 > d))
            d = c.data2;
    return d;
}

QDate latestWriteDown(const GlobalPlanInput& in)
{
    QDate d;
    for (const PlanWriteDown& w : in.writeDowns)
        if (!d.isValid() || w.data1 > d)
            d = w.data1;
    return d;
}

// The value and the date t a month's value changes and write-downs leave behind.
struct Carried
{
    double remaining = 0;
    // The far-off default means that, before any value change, a write-down is not expected to
    // share its month, so its new value is taken as it stands.
    QDate changeDate = QDate(9999, 12, 31);
};

void applyValueChanges(const GlobalPlanInput& in, const YearMonth& ym, Carried& c)
{
    std::vector<PlanValueChange> changes;
    for (const PlanValueChange& v : in.valueChanges)
        if (inMonth(v.data2, ym))
            changes.push_back(v);
    // stable_sort keeps changes of the same DATA2 in input order, so the last of them sets the
    // remainder.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.data2 < b.data2; });
    for (const PlanValueChange& v : changes) {
        // Example: a new value of 10000 with a write-down of 1500 and a reversal of 500 dated up
        // to DATA1 leaves 9000.00.
        c.remaining =
            RoundAmount(2, static_cast<long double>(v.newValue) - NetWriteDowns(in, v.data1));
        c.changeDate = v.data1;
    }
}

void applyWriteDowns(const GlobalPlanInput& in, const YearMonth& ym, Carried& c)
{
    for (const PlanWriteDown& w : in.writeDowns) {
        if (!inMonth(w.data1, ym))
            continue;
        // A write-down dated on or before the change's DATA1 in the change's month leaves the
        // remainder as set, because the change already deducted it through NetWriteDowns.
        if (!SameMonth(c.changeDate, w.data1))
            c.remaining = w.newValue;
        else if (c.changeDate < w.data1)
            c.remaining =
                RoundAmount(2, static_cast<long double>(c.remaining) - NetWriteDowns(in, w.data1));
    }
}

// The table's row of the stored year; a stored plan always belongs to a defined year.
FiscalYearRow rowOf(const QList<FiscalYearRow>& table, int rok)
{
    for (const FiscalYearRow& row : table)
        if (row.rok == rok)
            return row;
    throw ValidationError(QStringLiteral("Brak roku obrotowego %1.").arg(rok));
}

bool laterChangeFrom(const QDate& d7, const QDate& d14, const QDate& day)
{
    return (d7.isValid() && d7 >= day) || (d14.isValid() && d14 >= day);
}

} // namespace

double NetWriteDowns(const GlobalPlanInput& in, const QDate& day, bool after)
{
    long double sum = 0;
    for (const PlanWriteDown& w : in.writeDowns) {
        // Without `after`, write-downs dated up to and including the day count; with it, only
        // those strictly after it.
        if (after ? w.data1 <= day : w.data1 > day)
            continue;
        sum += w.type == WriteDown ? w.amount : -w.amount;
    }
    return RoundAmount(2, sum);
}

CopiedPast CopyStoredPast(const GlobalPlanInput& in, GlobalPlanTables& tables)
{
    CopiedPast past;
    Carried carried{in.firstYearNet};
    const QDate d7 = latestValueChange(in);
    const QDate d14 = latestWriteDown(in);
    for (const StoredPlanYear& year : in.past) {
        const FiscalYearContext fy = FiscalYearContext::fromRow(rowOf(in.fiscalYears, year.rok));
        for (const StoredPlanMonth& row : year.rows) {
            // Period 1 is the fiscal year's start month: a year starting in July with period 8
            // gives index 13, which is February of StartYear + 1.
            const int index = fy.StartMonth - 1 + row.period - 1;
            const YearMonth ym{fy.StartYear + index / 12, index % 12 + 1};
            GlobalPlanMonth m{ym.year,     ym.month,  year.rok,         row.amount, 0,
                              year.method, year.rate, year.coefficient, row.state};
            // With lastWriteOffPeriod 0, no row gets 'D'.
            if (!writtenOff(row.state) && row.period < year.lastWriteOffPeriod)
                m.check = 'D';
            applyValueChanges(in, ym, carried);
            applyWriteDowns(in, ym, carried);
            // Only a positive remainder caps the stored amount; the remainder itself is then
            // clamped at 0.
            if (carried.remaining > 0)
                m.kwota = std::min(m.kwota, carried.remaining);
            carried.remaining = std::max(
                RoundAmount(2, static_cast<long double>(carried.remaining) - m.kwota), 0.0);
            m.kwotaDoUmorz = carried.remaining;
            tables.add(m);
            past.lastMonth = ym;
            past.remaining = carried.remaining;
            const QDate next = QDate(ym.year, ym.month, 1).addMonths(1);
            // A remainder of 0 ends the copy only if no value change or write-down is dated on or
            // after the first of the next month.
            if (carried.remaining == 0 && !laterChangeFrom(d7, d14, next)) {
                past.ended = true;
                tables.finish();
                return past;
            }
        }
        tables.closeFiscalYear();
    }
    return past;
}

} // namespace vorn
