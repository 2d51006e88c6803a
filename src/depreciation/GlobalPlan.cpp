/*
 * Builds the global depreciation plan in two stages that share one GlobalPlanTables over the plan
 * being returned. When a plan was already determined, CopyStoredPast first copies its past months.
 * Then, unless only the past was asked for or the past ended, ProjectFuture continues from a
 * ProjectionStart. That start comes either from the parameters alone or from the copied past's
 * last month and remaining amount, adjusted by net write-downs and later value changes. For
 * degressive plans, the accumulated amount excludes a one-off amount not yet spent.
 */
#include "depreciation/GlobalPlan.h"

#include "common/Money.h"
#include "depreciation/GlobalPlanPast.h"
#include "depreciation/GlobalPlanProjection.h"

#include <algorithm>

namespace vorn {

namespace {

// The one-off amount of the parameters: spent once a plan of the kind was determined.
double pendingOneOff(const GlobalPlanInput& in)
{
    return in.planDetermined ? 0.0 : in.parameters.oneOffAmount;
}

// The accumulated depreciation the degressive amount starts from, without the one-off amount.
double withoutOneOff(const GlobalPlanInput& in, double accumulated)
{
    if (in.parameters.method != 'D')
        return accumulated;
    // Example: accumulated 5 000 with a pending one-off of 3 000 gives 2 000; the result is
    // clamped at 0 when the one-off exceeds the accumulated amount.
    return std::max(RoundAmount(2, static_cast<long double>(accumulated) - pendingOneOff(in)), 0.0);
}

double changesAfter(const GlobalPlanInput& in, const QDate& day)
{
    long double sum = 0;
    for (const PlanValueChange& c : in.valueChanges)
        if (c.type == 7 && c.data1 > day)
            sum += c.change;
    return static_cast<double>(sum);
}

ProjectionStart startWithoutPlan(const GlobalPlanInput& in)
{
    const KindParameters& p = in.parameters;
    ProjectionStart s;
    s.month = {p.start.year(), p.start.month()};
    // The remaining value is gross less opening balance, relief and write-downs, rounded once
    // after all the subtractions.
    s.remaining = RoundAmount(2, static_cast<long double>(p.grossValue) - in.openingBalance -
                                     in.relief - p.writeDowns);
    s.accumulated = withoutOneOff(in, RoundAmount(2, p.accumulated));
    s.oneOff = pendingOneOff(in);
    return s;
}

ProjectionStart startAfterPast(const GlobalPlanInput& in, const CopiedPast& past)
{
    const KindParameters& p = in.parameters;
    // ComputeGlobalPlan calls this only when past.lastMonth is set, so the dereference has a
    // value.
    const YearMonth last = *past.lastMonth;
    // The last day of that month is its first day plus one month minus one day, so a leap-year
    // February ends on the 29th.
    const QDate lastDay = QDate(last.year, last.month, 1).addMonths(1).addDays(-1);
    const double within = RoundAmount(2, static_cast<long double>(NetWriteDowns(in, lastDay)));
    // The two NetWriteDowns results differ only in the third argument. The first, rounded, enters
    // the remaining amount and the second enters the accumulated one.
    const double after = NetWriteDowns(in, lastDay, true);
    ProjectionStart s;
    s.month = last;
    // The projection starts at the month after the last copied one.
    NextMonth(s.month.month, s.month.year);
    s.remaining = RoundAmount(2, static_cast<long double>(past.remaining) - p.writeDowns + within +
                                     changesAfter(in, lastDay));
    s.accumulated = withoutOneOff(
        in, RoundAmount(2, static_cast<long double>(RoundAmount(
                               2, static_cast<long double>(p.grossValue) - past.remaining)) -
                               p.writeDowns + after));
    return s;
}

} // namespace

double OpeningAdjustment(const GlobalPlan& plan, int rokob, const QDate& date)
{
    // Months are compared by MonthKey, so only months strictly before the date's month count.
    // Months of another rokob and months checked 'T' or 'Z' are left out.
    const int before = MonthKey(date.year(), date.month());
    long double sum = 0;
    for (const GlobalPlanMonth& m : plan.months)
        if (m.rokob == rokob && MonthKey(m.rok, m.miesiac) < before && m.check != 'T' &&
            m.check != 'Z')
            sum += m.kwota;
    return RoundAmount(2, sum);
}

GlobalPlan ComputeGlobalPlan(const GlobalPlanInput& in, bool pastOnly)
{
    GlobalPlan plan;
    GlobalPlanTables tables(plan);
    CopiedPast past;
    // Without a determined plan nothing is copied and past stays default, so the projection starts
    // from the parameters alone.
    if (in.planDetermined)
        past = CopyStoredPast(in, tables);
    if (pastOnly || past.ended) {
        // finish() is called only on this early-return path; the projection path hands the tables
        // to ProjectFuture instead.
        tables.finish();
        return plan;
    }
    const ProjectionStart start = past.lastMonth ? startAfterPast(in, past) : startWithoutPlan(in);
    ProjectFuture(in, start, tables);
    return plan;
}

} // namespace vorn
