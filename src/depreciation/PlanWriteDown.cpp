#include "depreciation/PlanWriteDown.h"

#include "common/Money.h"
#include "depreciation/PlanRewrite.h"

namespace vorn {

namespace {

// A row amount this close under the value left already reaches it.
constexpr double ReachTolerance = 0.1;

// Index of the row where the value left is used up, and the sum up to and with it; -1 when
// the plan of the year fits in the value left.
struct Cut
{
    int row = -1;
    double sum = 0;
    double rest = 0; // what the cut row takes
};

Cut FindCut(const QList<WriteDownRow>& rows, double valueLeft)
{
    Cut cut;
    double p = valueLeft;
    for (int i = 0; i < rows.size(); ++i) {
        const double amount = rows.at(i).amount;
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
    CappedPlan out{rows, 0, TakeWriteDownSnapshot(rows)};
    out.snapshot.changeMonth = frame.startMonth;
    if (rows.isEmpty())
        return out;
    if (valueLeft <= 0) {
        for (WriteDownRow& row : out.rows)
            SetAmount(row, 0);
        return out;
    }
    const Cut cut = FindCut(rows, valueLeft);
    if (cut.row < 0) {
        out.sum = cut.sum;
        return out;
    }
    out.sum = cut.sum;
    out.snapshot.changeMonth = frame.frequency == 'R' ? frame.endMonth : rows.at(cut.row).period;
    SetAmount(out.rows[cut.row], cut.rest);
    for (int i = cut.row + 1; i < out.rows.size(); ++i)
        SetAmount(out.rows[i], 0);
    return out;
}

} // namespace vorn
