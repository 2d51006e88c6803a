/*
 * Computes the inputs for rewriting a fiscal year's plan: RespreadAmounts for an operation dated
 * x, ReplanAmounts for a plan restarted at t. Both set the first month, the periods before, and
 * the value left. A first-year one-off in mode 1 becomes the whole amount to spread. Otherwise
 * RespreadAmounts counts the year's months, takes the annual amounts before and after the
 * operation, and splits what the old values carried before x from a new monthly amount.
 * EarlierChangesInYear reworks the old share when earlier changes in the year raised the plan.
 * ReplanAmounts spreads one annual amount over the use months from the plan start.
 */
#include "depreciation/PlanRespread.h"

#include "common/Errors.h"
#include "common/Money.h"
#include "depreciation/EventSums.h"

#include <algorithm>

namespace vorn {

namespace {

int spanAtLeastOne(const QDate& from, const QDate& to)
{
    return std::max(MonthSpan(from, to), 1);
}

// Months between two dates, the first and last not counted; never below 0.
int monthsBetween(const QDate& from, const QDate& to)
{
    return std::max(MonthSpan(from, to) - 1, 0);
}

long double grown(long double planned, const EarlierChange& c)
{
    // Example: a planned 1200 with a rate of 10, an amount of 3000 and a coefficient of 1 grows to
    // 1500.
    return planned + static_cast<long double>(c.rate) / 100.0L * c.amount * c.coefficient;
}

OldShare oneEarlierChange(const EarlierChangesContext& in, const QDate& d0, int r, const QDate& x,
                          char frequency)
{
    const EarlierChange& change = in.changes.first();
    long double q = in.planned;
    const double m0 = RoundAmount(2, q / r);
    q = grown(q, change);
    const int v = monthsBetween(d0, change.effective);
    const int n = monthsBetween(change.effective, x);
    OldShare out;
    // The share is v months at the old monthly plus n months at the grown rate. Example: r 12,
    // planned 1200 and grown 1500 give 100 and 125; with v 3 and n 4 the share is 300 + 500 = 800.
    out.share = RoundAmount(2, v * static_cast<long double>(m0) + q / r * n);
    // The grown rate applies when the change precedes the year's write-off or sits at the start.
    // The old rate applies when no month follows the change. The average of the two applies for
    // monthly plans or a single month after the change.
    if ((in.writeOff && change.effective < *in.writeOff) || v == 0)
        out.monthly = RoundAmount(2, q / r);
    else if (n < 1)
        out.monthly = m0;
    else if (frequency == 'M' || n == 1)
        out.monthly = RoundAmount(2, (q / r + m0) / 2);
    else
        out.monthly = RoundAmount(2, q / r);
    return out;
}

struct Step
{
    QDate date;
    double monthly = 0;
};

// Without a write-off in the year every date counts as after it.
bool afterWriteOff(const EarlierChangesContext& in, const QDate& date)
{
    return !in.writeOff || date > *in.writeOff;
}

OldShare severalEarlierChanges(const EarlierChangesContext& in, int r, const QDate& x,
                               char frequency)
{
    long double q = in.planned;
    QList<Step> steps{{in.start, RoundAmount(2, q / r)}};
    for (const EarlierChange& c : in.changes) {
        // Changes up to the plan event are already in `planned`, so only later ones raise the
        // rate.
        if (c.id <= in.planEvent)
            continue;
        q = grown(q, c);
        steps.append({c.effective, RoundAmount(2, q / r)});
    }
    steps.append({x, RoundAmount(2, q / r)});
    OldShare out;
    const Step& beforeLast = steps.at(steps.size() - 2);
    // With the write-off after the last change, the grown rate is the monthly amount. The share
    // then sums each gap between steps at the rate before it, and this is done only for monthly
    // plans.
    if (in.writeOff && *in.writeOff > beforeLast.date) {
        out.monthly = RoundAmount(2, q / r);
        if (frequency == 'M')
            for (int j = 1; j < steps.size(); ++j)
                out.share += monthsBetween(steps[j - 1].date, steps[j].date) * steps[j - 1].monthly;
        return out;
    }
    long double h = 0;
    int c = 0;
    for (int j = 1; j < steps.size(); ++j) {
        const int t = MonthSpan(steps[j - 1].date, steps[j].date) - 1;
        if (t <= 0)
            continue;
        out.share += t * steps[j - 1].monthly;
        if (afterWriteOff(in, steps[j].date)) {
            h += steps[j - 1].monthly;
            ++c;
        }
    }
    // The monthly amount is the unrounded average of the rates before steps dated after the
    // write-off. Example: 100 and 125 give 112.5.
    out.monthly = static_cast<double>(c > 1 ? h / c : h);
    return out;
}

// The annual amounts before and after the operation of a plan that is not a one-off in one
// period; `base` is the accumulated depreciation at the start of the year, lowered by the
// one-off write-off for the degressive amount.
struct AnnualAmounts
{
    long double before = 0;
    long double after = 0;
};

AnnualAmounts annualAmounts(const PlanYear& year, const AssetKindInput& in, bool firstYear,
                            double base)
{
    const KindParameters& p = in.current;
    const double j = p.oneOffAmount;
    // A first-year one-off in mode 2 is both annual amounts: the stored one-off before, the
    // current one after.
    if (j > 0 && firstYear && p.oneOffMode == 2)
        return {in.stored.oneOffAmount, j};
    if (p.method == 'D' && p.coefficient != 1.0) {
        if (!UseLinearInstead(year, in, year.context.Year, j > 0, 0)) {
            // The degressive base is the accumulated depreciation at the year's start less the
            // stored one-off.
            const long double z = static_cast<long double>(base) - in.stored.oneOffAmount;
            return {DegressiveAmount(year, in, z, 0, Values::Stored),
                    DegressiveAmount(year, in, z, 0, Values::Current)};
        }
    }
    // A degressive plan falling back to linear takes the linear amount without the coefficient.
    const bool coefficient = p.method != 'D';
    return {LinearAmount(year, in, coefficient, 0, Values::Stored),
            LinearAmount(year, in, coefficient, 0, Values::Current)};
}

// q of a quarterly plan from the calendar month the change acts on.
int quarterShare(int month)
{
    // The value is the number of the quarter's months from the change's month to the quarter end,
    // inclusive: 2 for Feb/May/Aug/Nov, 1 for a quarter end, 3 otherwise.
    switch (month % 3) {
    case 2:
        return 2;
    case 0:
        return 1;
    default:
        return 3;
    }
}

[[noreturn]] void refuseWithoutUseMonths(const AssetKindInput& in)
{
    throw ValidationError(
        QStringLiteral("Nie można rozłożyć planu amortyzacji %1 środka \"%2\": w roku obrotowym "
                       "nie ma miesięcy użytkowania.")
            .arg(in.kind == Kind::Book ? QStringLiteral("księgowej") : QStringLiteral("podatkowej"),
                 in.name));
}

// The months of the year the amounts are spread over: e months of use and G months from
// the start of the year's depreciation, H months and m months of use from x on.
struct YearMonths
{
    int use = 0;      // e
    int all = 0;      // G
    int fromX = 0;    // H
    int useFromX = 0; // m
};

// What the year carried before x under the values before the operation: h, r0, D0 and Sold.
struct PartBefore
{
    double monthly = 0;
    long double remainder = 0;
    long double done = 0;
    OldShare old;
};

PartBefore partBefore(const YearMonths& n, long double annual, char frequency, double yearWriteOffs)
{
    PartBefore out;
    // b is the number of use months before x. n.use is above 0 because RespreadAmounts refuses a
    // year without use months.
    const int b = n.use - n.useFromX;
    out.monthly = RoundAmount(2, annual / n.use);
    out.remainder = (annual - static_cast<long double>(n.use) * out.monthly) * b / n.use;
    if (frequency == 'M')
        out.done = yearWriteOffs != 0 ? yearWriteOffs : b * static_cast<long double>(out.monthly);
    else if (frequency == 'K')
        out.done = b * static_cast<long double>(out.monthly);
    // Example: annual 1200, 12 use months, 8 of them from x, G 12 and H 8 give a monthly of 100,
    // done 400 and an old share of 400.
    out.old = {out.monthly,
               static_cast<double>(static_cast<long double>(n.all - n.fromX) / n.all * annual)};
    return out;
}

// The inputs of the rewrite of a plan that is not a one-off in one period.
void spreadOverYear(const PlanYear& year, const AssetKindInput& in, bool firstYear,
                    const YearMonths& n, const QDate& x, const RespreadFacts& facts,
                    RespreadInputs& r)
{
    const FiscalYearContext& c = year.context;
    const char f = in.current.frequency;
    const double yearWriteOffs = YearWriteOffs(in.kind, in.events, year.fiscalYears, c.Year);
    // z is the accumulated depreciation at the start of the year: the stored total less this
    // year's write-offs.
    const double z = RoundAmount(
        2, static_cast<long double>(RoundAmount(2, in.stored.accumulated)) - yearWriteOffs);
    const bool full = IsFullyDepreciated(in.stored);
    const AnnualAmounts a = annualAmounts(year, in, firstYear, z);

    const PartBefore before = partBefore(n, a.before, f, yearWriteOffs);
    OldShare old = before.old;
    if (facts.earlier)
        old = EarlierChangesInYear(c, *facts.earlier, old, x, f);
    // Monthly plans carry no old monthly amount, and neither do quarterly ones that are fully
    // depreciated or re-spread from the year's first month.
    if (f == 'M' || (f == 'K' && (full || n.all == n.fromX)))
        old.monthly = 0;

    double g = RoundAmount(2, a.after / n.use);
    const double r1 = RoundAmount(2, a.after - static_cast<long double>(n.use) * g);
    const long double newShare = static_cast<long double>(n.fromX) / n.all * a.after;
    // Continuing the example with a new annual of 1500: the new share is 8/12 × 1500 = 1000, and
    // 400 + 1000 − 400 leaves 1000 to spread.
    const long double toSpread = full ? newShare : old.share + newShare - before.done;
    if (before.done == 0 || n.use != n.all)
        g = n.useFromX > 0 ? RoundAmount(2, toSpread / n.useFromX) : 0.0;

    r.newMonthly = g;
    r.oldMonthly = old.monthly;
    r.quarterShare = f == 'K' ? quarterShare(x.month()) : 1;
    r.toSpread = static_cast<double>(toSpread);
    r.remainderPart =
        RoundAmount(2, static_cast<long double>(n.useFromX) * r1 / n.use + before.remainder);
    // The year share is set only when facts.writeDownToZero holds; otherwise it is 0.
    r.yearShare = facts.writeDownToZero ? static_cast<double>(old.share + newShare) : 0.0;
}

} // namespace

OldShare EarlierChangesInYear(const FiscalYearContext& year, const EarlierChangesContext& in,
                              const OldShare& old, const QDate& x, char frequency)
{
    const bool startInYear = year.StartDate <= in.start && in.start <= year.EndDate;
    const QDate d0 = startInYear ? in.start : year.StartDate;
    const int r = spanAtLeastOne(d0, year.EndDate);
    // A single change at or after the plan event uses the two-rate split; with no changes, or one
    // earlier change, the old share stands.
    if (in.changes.size() == 1 && in.changes.first().id >= in.planEvent)
        return oneEarlierChange(in, d0, r, x, frequency);
    if (in.changes.size() > 1)
        return severalEarlierChanges(in, r, x, frequency);
    return old;
}

RespreadPlanInputs RespreadAmounts(const PlanYear& year, const AssetKindInput& in, const QDate& x,
                                   const RespreadFacts& facts)
{
    const FiscalYearContext& c = year.context;
    const KindParameters& p = in.current;
    const bool firstYear =
        OneOffInPlanYear(in.kind, in.events, year.fiscalYears, year.operationDate);
    const int hm = spanAtLeastOne(x, c.EndDate);

    RespreadPlanInputs out;
    RespreadInputs& r = out.inputs;
    r.firstMonth = x.month();
    // hm counts the months from x to the year's end, at least 1; the months before it are the
    // periods before.
    r.periodsBefore = c.MonthCount - hm;
    r.remaining = RemainingToDepreciate(p);
    out.months = CountUseMonths(c, p.useMonths, x);
    if (p.oneOffAmount > 0 && firstYear && p.oneOffMode == 1) {
        r.oneOff = p.oneOffAmount;
        r.toSpread = p.oneOffAmount;
        return out;
    }
    const bool startInYear = year.contains(p.start);
    YearMonths months;
    // Use months are counted from the plan start when it lies in this year; otherwise the count is
    // made with an invalid date.
    months.use = CountUseMonths(c, p.useMonths, startInYear ? p.start : QDate()).count;
    months.all = startInYear ? spanAtLeastOne(p.start, c.EndDate) : c.MonthCount;
    months.fromX = hm;
    months.useFromX = out.months.count;
    // The refusal comes before partBefore divides by the number of use months.
    if (months.use == 0)
        refuseWithoutUseMonths(in);
    spreadOverYear(year, in, firstYear, months, x, facts, r);
    return out;
}

RespreadPlanInputs ReplanAmounts(const PlanYear& year, const AssetKindInput& in,
                                 double startAccumulated, const QDate& t, bool writeOffInStartMonth)
{
    const FiscalYearContext& c = year.context;
    const KindParameters& p = in.current;
    const bool firstYear =
        OneOffInPlanYear(in.kind, in.events, year.fiscalYears, year.operationDate);
    const bool startInYear = year.contains(p.start);
    const QDate from = startInYear ? p.start : c.StartDate;
    const int hm = spanAtLeastOne(t, c.EndDate);

    RespreadPlanInputs out;
    out.months = CountUseMonths(c, p.useMonths, from);
    RespreadInputs& r = out.inputs;
    r.firstMonth = t.month();
    r.periodsBefore = c.MonthCount - hm;
    r.remaining = RemainingToDepreciate(p);
    r.restore = true;
    const double j = p.oneOffAmount;
    // A first-year one-off in mode 1 is the whole of the year's share and of the amount to spread.
    if (j > 0 && firstYear && p.oneOffMode == 1) {
        r.oneOff = r.yearShare = r.toSpread = j;
        return out;
    }
    long double annual;
    if (j > 0 && firstYear && p.oneOffMode == 2)
        annual = j;
    else if (p.method == 'D' && p.coefficient != 1.0 &&
             !UseLinearInstead(year, in, c.Year, j > 0, 0))
        annual = DegressiveAmount(year, in, static_cast<long double>(startAccumulated) - j, 0);
    else
        annual = LinearAmount(year, in, p.method != 'D', 0);
    const int e = out.months.count;
    if (e > 0) {
        // The annual amount is split over the use months counted from the plan start, or from the
        // year's start, not from t.
        r.newMonthly = RoundAmount(2, annual / e);
        r.remainderPart = RoundAmount(2, annual - static_cast<long double>(e) * r.newMonthly);
    }
    const int month = from.month();
    r.quarterShare = 1;
    if (p.frequency == 'K')
        r.quarterShare = month % 3 == 2 ? 2 : (month % 3 == 0 && !writeOffInStartMonth ? 1 : 3);
    r.toSpread = r.yearShare = static_cast<double>(annual);
    return out;
}

} // namespace vorn
