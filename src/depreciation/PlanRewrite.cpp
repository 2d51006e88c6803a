/*
 * Rewrites one kind's stored plan rows for a year after a change. RewritePlanRows sends a yearly
 * plan to yearly, which sets only the last row, and sends monthly or quarterly plans to Walk. Walk
 * runs its steps in a fixed order: before sums the periods ahead of the change, after refills each
 * write-off month while drawing down the value left, closeYear puts the rounding remainder on the
 * last row, and rebuildAfterWriteDown lays the year's share out again when a zeroed row came
 * first. Written-off rows ('T', 'Z') are never altered. The file also re-adds scaled corrections
 * and takes and restores per-period snapshots.
 */
#include "depreciation/PlanRewrite.h"

#include "common/Money.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr char Planned = 'U';
constexpr char Zero = 'D';

// A monthly plan writes off in the months whose bit is set in useMonths (bit 0 is January). Any
// other frequency that reaches here writes off in calendar months 3, 6, 9 and 12.
bool isWriteOffMonth(const RewriteFrame& frame, int month)
{
    if (frame.frequency == 'M')
        return (frame.useMonths >> (month - 1)) & 1;
    return month % 3 == 0;
}

// The walk over the rows of a monthly or quarterly plan, one member per quantity it keeps.
class Walk
{
public:
    Walk(const QList<RespreadRow>& rows, const RespreadInputs& in, const RewriteFrame& frame)
        : m_rows(rows), m_in(in), m_frame(frame), m_remaining(in.remaining),
          m_adjustment(frame.openingAdjustment), m_q(in.quarterShare)
    {
    }

    // The steps share state: after() needs the value left and the written sum from before().
    // closeYear runs only when the walk reached the last row, which a one-off that breaks early
    // usually does not.
    RewrittenPlan run()
    {
        before();
        if (!after())
            return {m_rows, static_cast<double>(m_planned)};
        if (m_reachedLast)
            closeYear();
        rebuildAfterWriteDown();
        return {m_rows, static_cast<double>(m_planned)};
    }

private:
    // The periods before the change keep their amounts.
    void before()
    {
        // periodsBefore may exceed the row count; the clamp keeps at() in range, and after() then
        // walks no row.
        const int n = std::min<int>(m_in.periodsBefore, static_cast<int>(m_rows.size()));
        for (int i = 0; i < n; ++i) {
            const RespreadRow& row = m_rows.at(i);
            // A zeroed row before the change is what later lets rebuildAfterWriteDown run.
            m_anyZero = m_anyZero || row.state == Zero;
            if (row.state == Planned) {
                m_planned += row.amount;
                // Planned amounts before the change still come off N. Rounding to two places keeps
                // N in whole grosze.
                m_remaining = RoundAmount(2, static_cast<long double>(m_remaining) - row.amount);
            } else if (IsWrittenPeriod(row.state)) {
                m_written += row.amount;
                // The opening adjustment counts as taken once a period is written off, so it is
                // not added again.
                m_adjustment = 0;
            }
        }
    }

    // From the first month on; false when a one-off found a written month and stopped.
    bool after()
    {
        int month = m_in.firstMonth;
        const int last = static_cast<int>(m_rows.size()) - 1;
        for (int i = std::max(m_in.periodsBefore, 0); i <= last; ++i) {
            RespreadRow& row = m_rows[i];
            const long double v = m_remaining;
            const bool writeOff = isWriteOffMonth(m_frame, month);
            if (writeOff && !IsWrittenPeriod(row.state)) {
                // A one-off is refused once any earlier period is written off: the walk stops and
                // leaves the rest of the rows as stored.
                if (m_in.oneOff > 0 && m_written > 0)
                    return false;
                if (m_first < 0)
                    m_first = i;
                // Each period takes J, or q new months plus 3−q old ones. For example, q=1, g=100
                // and h=90 give 100 + 180 = 280.
                const long double u =
                    m_in.oneOff > 0 ? m_in.oneOff
                                    : m_q * static_cast<long double>(m_in.newMonthly) +
                                          (3 - m_q) * static_cast<long double>(m_in.oldMonthly);
                // If u plus the remainder and the adjustment would reach the value left, the row
                // takes exactly that value. For example, v=250 and u=280 give 250, so no row
                // exceeds N.
                row.amount = std::fabs(m_in.remainderPart) + u + m_adjustment >= v
                                 ? static_cast<double>(v)
                                 : static_cast<double>(u + m_adjustment);
                // Only the first quarter mixes old and new months; every later quarter takes 3g.
                if (m_frame.frequency == 'K')
                    m_q = 3;
                m_planned += row.amount;
                m_adjustment = 0;
            }
            // A zeroed write-off row is planned again while value remains, and a planned row is
            // zeroed once none does.
            if (writeOff && v > 0 && row.state == Zero)
                row.state = Planned;
            else if (writeOff && v <= 0 && row.state == Planned)
                row.state = Zero;
            // Every row, written or not, comes off N, which never drops below 0.
            m_remaining = std::max(v - row.amount, 0.0L);
            m_reachedLast = i == last;
            if (writeOff && m_in.oneOff > 0 && m_first == i)
                break;
            // Months wrap from 12 to 1 for a year starting later than January.
            month = month == 12 ? 1 : month + 1;
        }
        return true;
    }

    // The rounding remainder of the year goes to its last period.
    void closeYear()
    {
        RespreadRow& row = m_rows.last();
        if (m_remaining <= 0 || IsWrittenPeriod(row.state))
            return;
        const int n = m_frame.monthCount;
        // With a monthly plan or whole quarters, the remainder and adjustment are added to the
        // last row. A 14-month quarterly year ends in a 2-month period, which gets Rm + 2g +
        // adjustment, e.g. 0.04 + 200 = 200.04.
        if (m_frame.frequency == 'M' || (m_frame.frequency == 'K' && n % 3 == 0))
            row.amount = static_cast<double>(row.amount + m_in.remainderPart + m_adjustment);
        else
            row.amount = static_cast<double>(m_in.remainderPart +
                                             static_cast<long double>(m_in.newMonthly) * (n % 3) +
                                             m_adjustment);
        m_planned += m_in.remainderPart;
    }

    // A write-down had brought the net value to 0: the year's share is laid out again from
    // the first month rewritten, never beyond the value left at the start.
    void rebuildAfterWriteDown()
    {
        if (!m_anyZero || m_first < 0 || m_in.yearShare == 0)
            return;
        // The ceiling is N as passed in, before any period was subtracted.
        const long double n0 = m_in.remaining;
        RespreadRow& first = m_rows[m_first];
        // The first rewritten row takes the year's share less what every other row holds.
        // m_planned already includes its own amount, so that amount is added back.
        const long double due = m_in.yearShare + first.amount - m_written - m_planned;
        if (due >= n0) {
            first.amount = static_cast<double>(n0);
            for (int i = m_first + 1; i < m_rows.size(); ++i)
                setLater(m_rows[i], 0);
            return;
        }
        const double amount = static_cast<double>(std::max(0.0L, due));
        m_planned += static_cast<long double>(amount) - first.amount;
        first.amount = amount;
        // Later rows are capped at what is left. For example, n0=500 and due=200 leave 300, so
        // rows of 150, 150 and 150 become 150, 150 and 0, the last turning 'D'.
        long double rest = n0 - amount;
        for (int i = m_first + 1; i < m_rows.size(); ++i) {
            RespreadRow& row = m_rows[i];
            if (row.amount >= rest)
                setLater(row, static_cast<double>(rest));
            rest = std::max(0.0L, rest - row.amount);
        }
    }

    // Written rows keep their amount, although the loop above still counts them against rest.
    static void setLater(RespreadRow& row, double amount)
    {
        if (IsWrittenPeriod(row.state))
            return;
        row.amount = amount;
        if (amount == 0 && row.state == Planned)
            row.state = Zero;
    }

    QList<RespreadRow> m_rows;
    // These references point into the caller's arguments, so a Walk must not outlive the call that
    // builds it.
    const RespreadInputs& m_in;
    const RewriteFrame& m_frame;
    long double m_remaining;
    // Added once, to the first period that takes it, and then reset to 0.
    long double m_adjustment;
    int m_q;
    long double m_planned = 0;
    long double m_written = 0;
    bool m_anyZero = false;
    bool m_reachedLast = false;
    // Index of the first row rewritten, or -1 while there is none.
    int m_first = -1;
};

// Only the last row changes. It takes T plus the opening adjustment, capped at N (T=1000,
// adjustment 20, N=800 gives 800), and is marked 'U'. A written last row leaves the plan unchanged
// with S = 0.
RewrittenPlan yearly(const QList<RespreadRow>& rows, const RespreadInputs& in,
                     const RewriteFrame& frame)
{
    RewrittenPlan out{rows, 0};
    RespreadRow& last = out.rows.last();
    if (IsWrittenPeriod(last.state))
        return out;
    const long double due = static_cast<long double>(in.toSpread) + frame.openingAdjustment;
    last.amount = in.remaining <= due ? in.remaining : static_cast<double>(due);
    last.state = Planned;
    out.planned = last.amount;
    return out;
}

} // namespace

bool IsWrittenPeriod(char state)
{
    return state == 'T' || state == 'Z';
}

RewrittenPlan RewritePlanRows(const QList<RespreadRow>& rows, const RespreadInputs& in,
                              const RewriteFrame& frame)
{
    if (rows.isEmpty())
        return {};
    if (frame.frequency == 'R')
        return yearly(rows, in, frame);
    return Walk(rows, in, frame).run();
}

QList<double> ReapplyCorrections(const QList<double>& amounts,
                                 const std::array<double, MaxPeriods>& corrections, double k,
                                 int firstPosition)
{
    QList<double> out = amounts;
    const int n = std::min<int>(static_cast<int>(out.size()), MaxPeriods);
    // Rows before firstPosition and past MaxPeriods are copied unchanged. For example, 100 with
    // k=0.5 and a correction of 33.33 gives 116.665 before rounding.
    for (int i = std::max(firstPosition, 1) - 1; i < n; ++i)
        // A plan holds whole grosze: a scaled correction is rounded as it is put back.
        out[i] = RoundAmount(2, out[i] + static_cast<long double>(k) * corrections[size_t(i)]);
    return out;
}

PlanSnapshot TakeSnapshot(const QList<PeriodAmount>& rows)
{
    // Periods that are absent or outside 1..SnapshotPeriods stay 0; when two rows share a period,
    // the later one wins.
    PlanSnapshot snapshot{};
    for (const PeriodAmount& row : rows)
        if (row.period >= 1 && row.period <= SnapshotPeriods)
            snapshot[size_t(row.period - 1)] = row.amount;
    return snapshot;
}

QList<PeriodAmount> RestoreSnapshot(const QList<PeriodAmount>& rows, const PlanSnapshot& snapshot)
{
    QList<PeriodAmount> out = rows;
    // Rows with a period outside the snapshot keep their amount, and a period the snapshot never
    // saw gets 0.
    for (PeriodAmount& row : out)
        if (row.period >= 1 && row.period <= SnapshotPeriods)
            row.amount = snapshot[size_t(row.period - 1)];
    return out;
}

} // namespace vorn
