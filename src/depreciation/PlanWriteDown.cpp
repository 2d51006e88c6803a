/*
 * Cuts a year's plan rows where an impairment write-down uses up the value left, and lays the rows
 * out again after the write-down is reversed. CapPlanAfterWriteDown takes a snapshot of the rows,
 * finds the cut with FindCut and zeroes the rows after it. RewriteAfterReversal sends a yearly
 * plan to Yearly and a monthly or quarterly one through ReversalWalk, whose four steps share the
 * value left, the pending adjustment and the first rewritten row. ReversalAmounts derives the
 * ReversalInputs that the rewrite uses. No step changes the amount of a row in a written state.
 */
#include "depreciation/PlanWriteDown.h"

#include "common/Dates.h"
#include "common/Money.h"
#include "depreciation/EventSums.h"
#include "depreciation/PlanRewrite.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// A row amount this close under the value left already reaches it.
constexpr double ReachTolerance = 0.1;

// Index of the row where the value left is used up, and the sum up to and with it; -1 when
// the plan of the year fits in the value left.
struct Cut
{
    // -1 until a row reaches the value left, and it stays -1 when no row does.
    int row = -1;
    double sum = 0;
    double rest = 0; // what the cut row takes
};

// Walks the rows in order, whatever their state, and lowers the value left by each amount until
// one row reaches it.
Cut FindCut(const QList<WriteDownRow>& rows, double valueLeft)
{
    Cut cut;
    double p = valueLeft;
    for (int i = 0; i < rows.size(); ++i) {
        const double amount = rows.at(i).amount;
        // With rows 100, 100, 100 and 250 left, p drops to 150 and then 50, and row 2 takes 50,
        // giving a sum of 250. A row of 99.95 against 100 left also counts as reaching it.
        if (amount + ReachTolerance >= p) {
            cut.row = i;
            cut.rest = p;
            cut.sum = RoundAmount(2, static_cast<long double>(cut.sum) + p);
            return cut;
        }
        cut.sum = RoundAmount(2, static_cast<long double>(cut.sum) + amount);
        p = RoundAmount(2, static_cast<long double>(p) - amount);
    }
    return cut;
}

// Written rows keep their amount. A planned 'U' row set to 0 becomes 'D', so it no longer counts
// as planned.
void SetAmount(WriteDownRow& row, double amount)
{
    if (IsWrittenPeriod(row.state))
        return;
    row.amount = amount;
    if (amount == 0 && row.state == 'U')
        row.state = 'D';
}

} // namespace

WriteDownSnapshot TakeWriteDownSnapshot(const QList<WriteDownRow>& rows)
{
    WriteDownSnapshot snapshot;
    // Without rows, the snapshot keeps firstPeriod 0 and no amounts.
    if (rows.isEmpty())
        return snapshot;
    snapshot.firstPeriod = rows.first().period;
    for (const WriteDownRow& row : rows)
        snapshot.amounts.append(row.amount);
    return snapshot;
}

CappedPlan CapPlanAfterWriteDown(const QList<WriteDownRow>& rows, double valueLeft,
                                 const WriteDownFrame& frame)
{
    // The snapshot is taken from the rows as passed in, before any amount is changed, so that an
    // undo gets back the old amounts.
    CappedPlan out{rows, 0, TakeWriteDownSnapshot(rows)};
    // This stays the change month when the whole year is zeroed or no cut is found.
    out.snapshot.changeMonth = frame.startMonth;
    if (rows.isEmpty())
        return out;
    if (valueLeft <= 0) {
        for (WriteDownRow& row : out.rows)
            SetAmount(row, 0);
        return out;
    }
    const Cut cut = FindCut(rows, valueLeft);
    // When nothing reaches the value left, the rows stay as they are and the sum is the total of
    // all their amounts.
    if (cut.row < 0) {
        out.sum = cut.sum;
        return out;
    }
    out.sum = cut.sum;
    // A yearly plan keeps its amount in the year's last month, so the change starts at endMonth
    // and not at the cut row's period.
    out.snapshot.changeMonth = frame.frequency == 'R' ? frame.endMonth : rows.at(cut.row).period;
    SetAmount(out.rows[cut.row], cut.rest);
    for (int i = cut.row + 1; i < out.rows.size(); ++i)
        SetAmount(out.rows[i], 0);
    return out;
}

} // namespace vorn

namespace vorn {

namespace {

// For a monthly plan, bit month-1 of useMonths marks a write-off month. Any other frequency writes
// off in months 3, 6, 9 and 12.
bool InUse(const RewriteFrame& frame, int month)
{
    if (frame.frequency == 'M')
        return (frame.useMonths >> (month - 1)) & 1;
    return month % 3 == 0;
}

double Money(long double value)
{
    return RoundAmount(2, value);
}

// The walk of a monthly or quarterly plan after a reversal, one member per quantity it keeps.
class ReversalWalk
{
public:
    // endRow starts at the last row. The walk keeps references to the inputs and the frame, so
    // both must outlive run().
    ReversalWalk(const QList<WriteDownRow>& rows, const ReversalInputs& in,
                 const RewriteFrame& frame)
        : m_out{rows, 0, static_cast<int>(rows.size()) - 1}, m_in(in), m_frame(frame),
          m_left(in.remaining), m_adjustment(frame.openingAdjustment)
    {
    }

    // The order matters: before() sets the value left and the written sum that rewrite() and
    // takeUpAfterZero() use.
    ReversedPlan run()
    {
        before();
        rewrite();
        closeYear();
        takeUpAfterZero();
        return m_out;
    }

private:
    // The periods already past keep their amounts; what is planned there is off the value left.
    void before()
    {
        // A negative periodsBefore makes n negative, so no period counts as past.
        const int n = std::min<int>(m_in.periodsBefore, static_cast<int>(m_out.rows.size()));
        for (int i = 0; i < n; ++i) {
            const WriteDownRow& row = m_out.rows.at(i);
            m_anyZero = m_anyZero || row.state == 'D';
            if (row.state == 'U') {
                m_left = Money(static_cast<long double>(m_left) - row.amount);
            } else if (IsWrittenPeriod(row.state)) {
                m_written = Money(static_cast<long double>(m_written) + row.amount);
                // A written period has already taken the opening adjustment, so none is left for
                // the rewrite.
                m_adjustment = 0;
            }
        }
    }

    void rewrite()
    {
        int month = m_in.firstMonth;
        // A quarterly period takes three monthly shares.
        const double regular = m_frame.frequency == 'K' ? Money(3.0L * m_in.monthly) : m_in.monthly;
        for (int i = std::max(m_in.periodsBefore, 0); i < m_out.rows.size(); ++i) {
            WriteDownRow& row = m_out.rows[i];
            const bool inUse = InUse(m_frame, month);
            if (inUse && !IsWrittenPeriod(row.state)) {
                if (m_first < 0)
                    m_first = i;
                const long double due = static_cast<long double>(regular) + m_adjustment;
                // With 250 left, a monthly share of 100 and a remainder of 0.04, the rows get 100,
                // 100 and then 50, because 0.04 + 100 >= 50.
                row.amount = std::fabs(m_in.remainder) + due >= m_left ? m_left : Money(due);
                m_out.sum = Money(static_cast<long double>(m_out.sum) + row.amount);
                m_adjustment = 0;
            }
            // A write-off month that the write-down had set to 'D' is planned again while value
            // remains.
            if (inUse && row.state == 'D' && m_left > 0)
                row.state = 'U';
            // Every row lowers the value left, including written rows and months outside use, each
            // by the amount it holds.
            m_left = Money(static_cast<long double>(m_left) - row.amount);
            // The walk stops at the row that uses up the value. Rows after it keep the amounts
            // they had.
            if (m_left <= 0) {
                m_left = 0;
                m_out.endRow = i;
                return;
            }
            month = month == 12 ? 1 : month + 1;
        }
    }

    // The rounding remainder of the year goes to the row the rewrite ended on.
    void closeYear()
    {
        if (m_out.endRow < 0)
            return;
        WriteDownRow& row = m_out.rows[m_out.endRow];
        // This only passes when the walk reached the last row with value still left, because an
        // early stop leaves m_left at 0.
        if (IsWrittenPeriod(row.state) || m_left <= 0)
            return;
        const int n = m_frame.monthCount;
        // A quarterly year of 10 months ends on a 1-month part quarter, so its last row becomes
        // the remainder plus one monthly share.
        if (m_frame.frequency == 'M' || n % 3 == 0)
            row.amount = Money(static_cast<long double>(m_in.remainder) + row.amount);
        else
            row.amount = Money(m_in.remainder + static_cast<long double>(m_in.monthly) * (n % 3));
        m_out.sum = Money(static_cast<long double>(m_out.sum) + m_in.remainder);
    }

    // A write-down to 0 had left months of the year empty: the first row rewritten takes up
    // what the year still owes, never beyond the value left, the later rows what then remains.
    void takeUpAfterZero()
    {
        if (!m_anyZero || m_first < 0)
            return;
        const double all = m_in.remaining;
        WriteDownRow& first = m_out.rows[m_first];
        // The first row's amount is added back because m_out.sum already holds it. With annual
        // 1200, written 300, sum 500 and first 100, the year owes 500. With only 400 remaining,
        // the first row takes 400 and rest is 0.
        const double owed =
            Money(static_cast<long double>(m_in.annual) + first.amount - m_written - m_out.sum);
        const double amount = owed >= all ? all : owed;
        m_out.sum = Money(static_cast<long double>(m_out.sum) + amount - first.amount);
        first.amount = amount;
        double rest = Money(static_cast<long double>(all) - amount);
        for (int i = m_first + 1; i < m_out.rows.size(); ++i) {
            WriteDownRow& row = m_out.rows[i];
            // The first row that does not fit under rest is cut to it. After that, rest is 0, so
            // each later unwritten row of 0 or more is cut to 0.
            if (IsWrittenPeriod(row.state) || row.amount < rest)
                rest = std::max(0.0, Money(static_cast<long double>(rest) - row.amount));
            else
                cap(row, rest);
        }
    }

    // A later row cut to the rest; the rest is used up by it.
    void cap(WriteDownRow& row, double& rest)
    {
        // The row's old amount is replaced by rest in the sum.
        m_out.sum = Money(static_cast<long double>(m_out.sum) - row.amount + rest);
        row.amount = rest;
        if (rest == 0 && row.state == 'U')
            row.state = 'D';
        rest = 0;
    }

    ReversedPlan m_out;
    const ReversalInputs& m_in;
    const RewriteFrame& m_frame;
    double m_left;
    double m_adjustment;
    double m_written = 0;
    bool m_anyZero = false;
    int m_first = -1;
};

ReversedPlan Yearly(const QList<WriteDownRow>& rows, const ReversalInputs& in,
                    const RewriteFrame& frame)
{
    // Only the last row carries a yearly amount. If that row is written, the rows come back
    // unchanged with a sum of 0.
    ReversedPlan out{rows, 0, static_cast<int>(rows.size()) - 1};
    WriteDownRow& last = out.rows.last();
    if (IsWrittenPeriod(last.state))
        return out;
    const double due = Money(static_cast<long double>(in.annual) + frame.openingAdjustment);
    last.amount = due >= in.remaining ? in.remaining : due;
    last.state = 'U';
    out.sum = last.amount;
    return out;
}

} // namespace

int PeriodsBeforeReversal(int monthCount, int periodsToEnd, bool writeOffInMonth)
{
    // In a 12-month year with 4 periods to the end, counting the reversal's month, 8 periods are
    // past, or 9 when that month is written off. A periodsToEnd below 1 counts as 1.
    return monthCount - std::max(periodsToEnd, 1) + (writeOffInMonth ? 1 : 0);
}

ReversedPlan RewriteAfterReversal(const QList<WriteDownRow>& rows, const ReversalInputs& in,
                                  const RewriteFrame& frame)
{
    // Without rows, the result has no rows, a sum of 0 and endRow -1.
    if (rows.isEmpty())
        return {};
    if (frame.frequency == 'R')
        return Yearly(rows, in, frame);
    return ReversalWalk(rows, in, frame).run();
}

namespace {

// The regular annual amount on the stored record: linear with the coefficient, degressive on
// the net value at the start of the year until linear without it is more.
long double RegularAnnual(const PlanYear& year, const AssetKindInput& in, long double base)
{
    const KindParameters& p = in.stored;
    if (p.method == 'L')
        return LinearAmount(year, in, true, 0, Values::Stored);
    if (p.method == 'D' && p.coefficient != 1.0 &&
        !UseLinearInstead(year, in, year.context.Year, p.oneOffAmount > 0, 0))
        return DegressiveAmount(year, in, base - p.oneOffAmount, 0, Values::Stored);
    // Any other method, and degressive with coefficient 1 or when linear is chosen instead, gets
    // the linear amount.
    return LinearAmount(year, in, false, 0, Values::Stored);
}

} // namespace

ReversalPlanInputs ReversalAmounts(const PlanYear& year, const AssetKindInput& in, const QDate& x,
                                   bool writeOffInMonth)
{
    const FiscalYearContext& c = year.context;
    const double yearWriteOffs = YearWriteOffs(in.kind, in.events, year.fiscalYears, c.Year);
    // This is the stored accumulated amount less this year's write-offs, each rounded to 2
    // decimals.
    const long double base = RoundAmount(
        2, static_cast<long double>(RoundAmount(2, in.stored.accumulated)) - yearWriteOffs);
    const long double annual = RegularAnnual(year, in, base);

    ReversalPlanInputs out;
    // The stored start date only counts when it falls within the year.
    out.months = CountUseMonths(c, in.stored.useMonths,
                                year.contains(in.stored.start) ? in.stored.start : QDate());
    ReversalInputs& r = out.inputs;
    r.annual = RoundAmount(2, annual);
    const int e = out.months.count;
    if (e > 0) {
        // An annual amount of 1000 over 12 months gives a monthly share of 83.33 and a remainder
        // of 0.04. With no month of use, both stay 0.
        r.monthly = RoundAmount(2, annual / e);
        r.remainder = RoundAmount(2, annual - static_cast<long double>(e) * r.monthly);
    }
    r.remaining = RemainingToDepreciate(in.current);
    r.periodsBefore = PeriodsBeforeReversal(c.MonthCount, MonthSpan(x, c.EndDate), writeOffInMonth);
    // When x's month is already written off, the rewrite starts in the next month, and December
    // wraps to January.
    r.firstMonth = writeOffInMonth ? x.month() % 12 + 1 : x.month();
    return out;
}

} // namespace vorn
