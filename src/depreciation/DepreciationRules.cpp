/*
 * Gathers the arithmetic that plan computation shares: annual linear and degressive amounts, the
 * month counts they are prorated by, an annual amount's monthly share and remainder, and the tests
 * of which months carry a write-off. The year-level functions take a PlanYear with its fiscal-year
 * context and an AssetKindInput, and read either its stored or its current parameters. Month sets
 * are 12-bit masks with bit m-1 for calendar month m. Amounts stay long double until RoundAmount
 * turns them into grosze, and the full-depreciation tests compare rounded sums.
 */
#include "depreciation/DepreciationRules.h"

#include "common/Money.h"
#include "depreciation/EventSums.h"
#include "depreciation/ProjectedYears.h"

#include <algorithm>

namespace vorn {

namespace {

const KindParameters& valuesOf(const AssetKindInput& in, Values values)
{
    return values == Values::Stored ? in.stored : in.current;
}

bool isQuarterEnd(int month)
{
    return month % 3 == 0;
}

} // namespace

int MonthFactor(const PlanYear& year, const AssetKindInput& in, bool linear)
{
    const FiscalYearContext& c = year.context;
    // A restart date takes precedence over the start date, and either gives the months from it to
    // the year's end, at least 1. Otherwise, a linear plan whose start lies after the year gets 1,
    // and every other case gets the year's MonthCount.
    if (const auto restart = in.restartDate())
        return std::max(MonthSpan(*restart, c.EndDate), 1);
    const QDate& s = in.current.start;
    if (year.contains(s))
        return std::max(MonthSpan(s, c.EndDate), 1);
    if (linear && s > c.EndDate)
        return 1;
    return c.MonthCount;
}

long double LinearAmount(const PlanYear& year, const AssetKindInput& in, bool withCoefficient,
                         int monthCount, Values values)
{
    const KindParameters& p = valuesOf(in, values);
    // A monthCount of 0 asks MonthFactor for the count. Example without coefficient: rate 20,
    // gross 12 000, 6 months gives 20 / 100 × 12 000 × 6 / 12 = 1 200.
    const int n = monthCount != 0 ? monthCount : MonthFactor(year, in, true);
    const long double c = withCoefficient ? static_cast<long double>(p.coefficient) : 1.0L;
    return static_cast<long double>(p.rate) / 100.0L * p.grossValue * c * n / 12.0L;
}

long double DegressiveAmount(const PlanYear& year, const AssetKindInput& in, long double deducted,
                             int monthCount, Values values)
{
    const KindParameters& p = valuesOf(in, values);
    const int n = monthCount != 0 ? monthCount : MonthFactor(year, in, false);
    // Example: gross 10 000, deducted 2 000, rate 20, coefficient 2 and 12 months give 8 000 × 0.2
    // × 2 = 3 200.
    return (p.grossValue - deducted) * static_cast<long double>(p.rate) / 100.0L * p.coefficient *
           n / 12.0L;
}

bool UseLinearInstead(const PlanYear& year, const AssetKindInput& in, int rok, bool oneOff,
                      double openingAdjustment)
{
    long double a = in.current.accumulated;
    if (oneOff)
        a -= in.current.oneOffAmount;
    // The degressive base is accumulated depreciation, less the one-off amount when oneOff is set,
    // less the write-offs already dated in year rok, plus the opening adjustment. Linear wins once
    // the degressive amount no longer exceeds the linear one without coefficient.
    const long double w = YearWriteOffs(in.kind, in.events, year.fiscalYears, rok);
    const long double degressive = DegressiveAmount(year, in, a - w + openingAdjustment, 0);
    const long double linear = LinearAmount(year, in, false, 0);
    return degressive <= linear;
}

UseMonths CountUseMonths(const FiscalYearContext& context, int mask, const QDate& from)
{
    int month = context.StartMonth;
    int length = context.MonthCount;
    // From a valid date, counting starts at that date's month and runs to the year's end;
    // otherwise it covers the whole fiscal year from its start month.
    if (from.isValid()) {
        month = from.month();
        length = std::max(MonthSpan(from, context.EndDate), 1);
    }
    UseMonths result;
    for (int i = 0; i < length; ++i) {
        const int bit = 1 << (month - 1);
        if (mask & bit) {
            ++result.count;
            result.set |= bit;
        }
        // December wraps to January for fiscal years that cross a calendar year. Example: start
        // month 11, length 4 and a mask holding only January count months 11, 12, 1 and 2, giving
        // a count of 1.
        month = month == 12 ? 1 : month + 1;
    }
    return result;
}

MonthlyShare MonthlyAmount(const PlanYear& year, const AssetKindInput& in, long double annual)
{
    QDate from;
    if (const auto restart = in.restartDate())
        from = *restart;
    else if (year.contains(in.current.start))
        from = in.current.start;
    MonthlyShare share;
    share.months = CountUseMonths(year.context, in.current.useMonths, from);
    const int m = share.months.count;
    if (m > 0) {
        // The monthly share is rounded, and the remainder takes up what rounding lost: 1 000 over
        // 3 months gives 333.33 monthly and 1 000 - 999.99 = 0.01 as remainder. With no use
        // months, share keeps the values MonthlyShare starts with.
        share.monthly = RoundAmount(2, annual / m);
        share.remainder = RoundAmount(2, annual - m * static_cast<long double>(share.monthly));
    }
    return share;
}

int FirstPlanPeriod(const PlanYear& year, const AssetKindInput& in)
{
    const auto restart = in.restartDate();
    const QDate s = restart ? *restart : in.current.start;
    if (!year.contains(s))
        return 1;
    // A start outside the year gives period 1; otherwise the period is MonthSpan from the year's
    // start to the start month, at least 1.
    return std::max(MonthSpan(year.context.StartDate, s), 1);
}

std::optional<YearMonth> LastUseMonth(const FiscalYearContext& context, int mask)
{
    int month = context.EndMonth;
    int y = context.EndYear;
    // Walks backwards from the year's last month over MonthCount months, stepping into the
    // previous calendar year at January. The first month in the mask is the answer, and none at
    // all gives nullopt.
    for (int i = 0; i < context.MonthCount; ++i) {
        if (mask & (1 << (month - 1)))
            return YearMonth{y, month};
        if (month == 1) {
            month = 12;
            --y;
        } else {
            --month;
        }
    }
    return std::nullopt;
}

bool IsWriteOffMonth(const FiscalYearContext& context, const KindParameters& p, int month, int year)
{
    return !IsFullyDepreciated(p) && IsFrequencyMonth(context, p, month, year);
}

bool IsFrequencyMonth(const FiscalYearContext& context, const KindParameters& p, int month,
                      int year)
{
    const int ys = p.start.year();
    const int ms = p.start.month();
    const bool notBeforeStart = MonthKey(year, month) >= MonthKey(ys, ms);
    switch (p.frequency) {
    case 'M':
        // 'M' writes off in every month of the use mask from the start month on. 'K' writes off at
        // each calendar quarter end and at the fiscal year's last month. 'R' writes off only at
        // the fiscal year's end month in its end year, and not if that month lies before the start
        // month of the start year. Any other code gives false.
        return notBeforeStart && (p.useMonths & (1 << (month - 1)));
    case 'K':
        return notBeforeStart &&
               (isQuarterEnd(month) || (year == context.EndYear && month == context.EndMonth));
    case 'R':
        if ((year == ys && month < ms) || year != context.EndYear)
            return false;
        return month == context.EndMonth;
    default:
        return false;
    }
}

bool IsFullyDepreciated(const KindParameters& p)
{
    // The sum of two rounded amounts is rounded again so that float noise of the addition
    // (0.10 + 0.20) cannot hide an exact equality in grosze.
    const double covered = RoundAmount(2, static_cast<long double>(RoundAmount(2, p.accumulated)) +
                                              RoundAmount(2, p.writeDowns));
    return RoundAmount(2, p.grossValue) == covered;
}

double RemainingToDepreciate(const KindParameters& p)
{
    // Each term is rounded before the difference is taken: a gross of 100.005 becomes 100.01, and
    // less 40.00 accumulated and 10.00 write-downs leaves 50.01. The result is negative when more
    // was written off than the gross value.
    return RoundAmount(2, static_cast<long double>(RoundAmount(2, p.grossValue)) -
                              RoundAmount(2, p.accumulated) - RoundAmount(2, p.writeDowns));
}

} // namespace vorn
