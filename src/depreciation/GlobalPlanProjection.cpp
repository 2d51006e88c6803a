/*
 * Projects a plan's future fiscal year after fiscal year and appends each month to the tables. For
 * each year, a ProjectedYear picks an annual amount: a pending one-off, linear, or degressive
 * until that is no longer above linear. It then spreads the amount monthly, quarterly or yearly.
 * The remaining value and the pending one-off are held by reference, so each write-off lowers the
 * caller's copies. ProjectFuture closes each fiscal year, adds its write-offs to the accumulated
 * depreciation used by the next degressive amount, and stops when nothing is left or a year writes
 * off nothing.
 */
#include "depreciation/GlobalPlanProjection.h"

#include "common/Money.h"
#include "depreciation/DepreciationRules.h"
#include "depreciation/ProjectedYears.h"

#include <algorithm>

namespace vorn {

namespace {

// Tolerance that lets a regular write-off take the last few grosze.
constexpr long double Slack = 0.1L;

double rounded(long double v)
{
    return RoundAmount(2, v);
}

int methodCode(char method)
{
    // These are the codes of the stored plan: 'D' gives 1, 'J' gives 2, and any other letter gives
    // 0.
    return method == 'D' ? 1 : method == 'J' ? 2 : 0;
}

// One projected fiscal year: its range from `from` to the year's end.
class ProjectedYear
{
public:
    ProjectedYear(const GlobalPlanInput& in, const FiscalYearRow& row, const YearMonth& from,
                  double& remaining, double& oneOff, GlobalPlanTables& tables)
        : m_p(in.parameters), m_rokob(row.rok), m_from(from), m_remaining(remaining),
          m_oneOff(oneOff), m_tables(tables)
    {
        m_year.context = FiscalYearContext::fromRow(row);
        m_year.fiscalYears = in.fiscalYears;
        m_input.current = m_p;
        m_input.stored = m_p;
        const QDate first(from.year, from.month, 1);
        // The year runs from the first of `from`'s month to the fiscal year's end, and is counted
        // as at least one month even when the span comes out shorter.
        m_length = std::max(MonthSpan(first, m_year.context.EndDate), 1);
        m_useMonths = CountUseMonths(m_year.context, m_p.useMonths, first);
        m_lastUse = LastUseMonth(m_year.context, m_p.useMonths);
    }

    // The year's annual amount by the method: linear with coefficient, or degressive on the
    // accumulated depreciation until the linear amount without coefficient is not below it.
    long double annual(double accumulated, bool& switched)
    {
        // A mode-2 one-off is the whole annual amount of the year it is pending in; clearing the
        // caller's oneOff ensures no later year takes it again.
        if (m_oneOff > 0 && m_p.oneOffMode == 2) {
            const long double a = m_oneOff;
            m_oneOff = 0;
            return a;
        }
        if (m_p.method != 'D')
            return LinearAmount(m_year, m_input, true, m_length);
        const long double linear = LinearAmount(m_year, m_input, false, m_length);
        // `switched` belongs to ProjectFuture, so once the degressive amount drops to or below
        // linear, every later year stays linear, recorded as method code 0.
        if (!switched && DegressiveAmount(m_year, m_input, accumulated, m_length) <= linear)
            switched = true;
        m_method = switched ? 0 : 1;
        return switched ? linear : DegressiveAmount(m_year, m_input, accumulated, m_length);
    }

    void monthly(long double annual);
    void quarterly(long double annual);
    void yearly(long double annual);
    void setMethod(int code) { m_method = code; }

private:
    template <typename F> void eachMonth(F&& perMonth)
    {
        YearMonth ym = m_from;
        // The loop stops at the year's end or in the first month after the remainder reaches 0.
        // kwotaDoUmorz is read after perMonth has lowered the remainder, so it is the value left
        // after that month.
        for (int i = 1; i <= m_length && m_remaining > 0; ++i) {
            GlobalPlanMonth m{ym.year,  ym.month, m_rokob,         0, 0,
                              m_method, m_p.rate, m_p.coefficient, 0};
            m.kwota = perMonth(i, ym);
            m.kwotaDoUmorz = m_remaining;
            m_tables.add(m);
            NextMonth(ym.month, ym.year);
        }
    }
    // The regular share, or everything left once the share with the tolerance reaches it;
    // a pending one-off amount goes first.
    double due(long double share, long double tolerance)
    {
        // A pending one-off is taken whole, capped at what is left.
        if (m_oneOff > 0)
            return m_oneOff < m_remaining ? m_oneOff : m_remaining;
        // Example: with a share of 100.00, a tolerance of 0.03 and 100.08 left, 100.13 ≥ 100.08,
        // so all of 100.08 is taken and no tail of a few grosze remains.
        if (rounded(tolerance + share + Slack) >= m_remaining)
            return m_remaining;
        return static_cast<double>(share);
    }
    double take(double amount)
    {
        m_remaining = rounded(static_cast<long double>(m_remaining) - amount);
        // Any take while a one-off is pending consumes it; m_oneOffDone then makes monthly and
        // quarterly spread zero shares for the rest of the year.
        if (m_oneOff > 0) {
            m_oneOff = 0;
            m_oneOffDone = true;
        }
        return amount;
    }
    bool isLastUse(const YearMonth& ym) const { return m_lastUse && *m_lastUse == ym; }

    const KindParameters& m_p;
    int m_rokob;
    YearMonth m_from;
    double& m_remaining;
    double& m_oneOff;
    GlobalPlanTables& m_tables;
    PlanYear m_year;
    AssetKindInput m_input;
    int m_length = 1;
    UseMonths m_useMonths;
    std::optional<YearMonth> m_lastUse;
    int m_method = 0;
    bool m_oneOffDone = false;
};

void ProjectedYear::monthly(long double annual)
{
    const int m = m_useMonths.count;
    // The annual amount is split over the use months only; the remainder is the rounding
    // difference. Example: 1000 over 12 months gives 83.33 a month and a remainder of 0.04. With
    // no use months, both are 0.
    long double monthly = m > 0 ? rounded(annual / m) : 0;
    long double remainder = m > 0 ? rounded(annual - m * monthly) : 0;
    int k = 0;
    eachMonth([&](int, const YearMonth& ym) -> double {
        // A month outside use still gets a line, with 0 written off.
        if (!m_useMonths.has(ym.month))
            return 0;
        ++k;
        if (m_oneOffDone)
            monthly = remainder = 0;
        // The tolerance k·remainder/m grows with each use month, so near the end the whole
        // remainder can tip the share into taking everything left.
        double amount = take(due(monthly, k * remainder / m));
        // In the last use month, the accumulated rounding share is added on top. In the example,
        // at k = 12 it adds 0.04, so twelve months give 1000.00.
        if (m_remaining > 0 && isLastUse(ym)) {
            const double extra = rounded(k * remainder / m);
            amount = rounded(static_cast<long double>(amount) + extra);
            m_remaining = rounded(static_cast<long double>(m_remaining) - extra);
        }
        return amount;
    });
}

void ProjectedYear::quarterly(long double annual)
{
    const int n = m_length;
    // Quarterly plans split the annual amount over all months of the year's range, not over use
    // months.
    long double monthly = rounded(annual / n);
    long double remainder = rounded(annual - n * monthly);
    int q = 0;
    eachMonth([&](int k, const YearMonth& ym) -> double {
        ++q;
        const bool quarterEnd = ym.month % 3 == 0;
        const bool lastUse = isLastUse(ym);
        // Write-offs fall only in calendar quarter-end months (3, 6, 9, 12) or in the last use
        // month; q counts the months since the last write-off.
        if (!quarterEnd && !lastUse)
            return 0;
        if (m_oneOffDone)
            monthly = remainder = 0;
        const long double tolerance = k * remainder / n;
        // At a quarter end the share covers the q months since the last write-off. Example: a
        // range starting in February gives 2 × monthly in March. In a last use month that is not a
        // quarter end, the share covers the quarter's months up to it.
        const long double share = (quarterEnd ? q : ym.month % 3) * monthly;
        q = 0;
        if (!quarterEnd) {
            const long double sum = rounded(share + tolerance);
            // This path takes the share plus the tolerance without Slack, or everything left if
            // that is less.
            return take(sum >= m_remaining ? m_remaining : static_cast<double>(sum));
        }
        double amount = take(due(share, tolerance));
        if (m_remaining > 0 && lastUse) {
            const double extra = rounded(tolerance);
            amount = rounded(static_cast<long double>(amount) + extra);
            m_remaining = rounded(static_cast<long double>(m_remaining) - extra);
        }
        return amount;
    });
}

void ProjectedYear::yearly(long double annual)
{
    eachMonth([&](int i, const YearMonth&) -> double {
        // Everything for the year is written off in its last month of the range; the earlier
        // months get lines with 0.
        if (i < m_length)
            return 0;
        // With the tolerance, an annual amount that reaches the remainder takes all of it. A
        // pending one-off goes through due, which caps it at the remainder.
        if (annual + Slack > m_remaining)
            return take(m_remaining);
        return take(m_oneOff > 0 ? due(0, 0) : rounded(annual));
    });
}

} // namespace

void ProjectFuture(const GlobalPlanInput& in, const ProjectionStart& start,
                   GlobalPlanTables& tables)
{
    const KindParameters& p = in.parameters;
    // Only linear ('L') and degressive ('D') plans are projected; for any other method, the tables
    // are not finished here.
    if (p.method != 'L' && p.method != 'D')
        return;
    if (start.month.month < 1 || start.month.month > 12) {
        // No start of depreciation yet (an asset not accepted): nothing to project.
        tables.finish();
        return;
    }
    double remaining = start.remaining;
    double oneOff = start.oneOff;
    double accumulated = start.accumulated;
    bool switched = false;
    YearMonth from = start.month;
    while (remaining > 0) {
        const FiscalYearRow row = ProjectedFiscalYear(in.fiscalYears, from.year, from.month);
        // `before` is used to add the year's write-offs to the accumulated depreciation and to
        // detect a year that took nothing.
        const double before = remaining;
        ProjectedYear year(in, row, from, remaining, oneOff, tables);
        year.setMethod(methodCode(p.method));
        const long double annual = year.annual(accumulated, switched);
        if (p.frequency == 'K')
            year.quarterly(annual);
        else if (p.frequency == 'R')
            year.yearly(annual);
        else
            year.monthly(annual);
        tables.closeFiscalYear();
        accumulated = rounded(static_cast<long double>(accumulated) + before - remaining);
        if (remaining == before)
            break; // nothing more can be written off: a rate of 0
        // The next year starts in the month after this fiscal year's end date.
        from = {row.dataKonca.year(), row.dataKonca.month()};
        NextMonth(from.month, from.year);
    }
    tables.finish();
}

} // namespace vorn
