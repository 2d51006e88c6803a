#pragma once

#include "depreciation/PlanInputs.h"
#include "depreciation/PlanRewrite.h"

#include <QDate>

#include "depreciation/DepreciationRules.h"

#include <QList>

namespace vorn {

// One stored plan row of the year as an impairment write-down sees it: MIESIAC, KWOTA and the
// state letter UMORZENIE.
struct WriteDownRow
{
    int period = 0;
    double amount = 0;
    char state = 'N';

    bool operator==(const WriteDownRow&) const = default;
};

// What a write-down or its reversal keeps of the rows before changing them, for the undo:
// KWOTAn is the amount of the n-th row, n counted from the first row's period upward.
struct WriteDownSnapshot
{
    int firstPeriod = 0;     // n of the first amount
    QList<double> amounts;   // KWOTAn from firstPeriod to lastPeriod()
    int changeMonth = 0;     // LONG1: where the operation's change of the rows begins
    bool rowsExisted = true; // LONG4 of a reversal

    int lastPeriod() const { return firstPeriod + static_cast<int>(amounts.size()) - 1; }
    bool operator==(const WriteDownSnapshot&) const = default;
};

// How the kind writes off in the year, as far as the cut needs it.
struct WriteDownFrame
{
    char frequency = 'M';
    int startMonth = 0; // month of the start of depreciation when it lies in the year, else 0
    int endMonth = 12;  // the year's last month: where a yearly plan's amount sits
};

// The rows after the write-down, the sum of the year's amounts up to the cut and the snapshot
// of the rows as they were.
struct CappedPlan
{
    QList<WriteDownRow> rows;
    double sum = 0;
    WriteDownSnapshot snapshot;
};

// The snapshot of the rows in stored order, before any change.
WriteDownSnapshot TakeWriteDownSnapshot(const QList<WriteDownRow>& rows);

// The year's plan cut where the value left for the year (`valueLeft`) is used up: the row
// reaching it takes what is left, every later row 0; rows written off never change. A value
// left of 0 or less zeroes the whole year. A planned row set to 0 is no longer planned.
CappedPlan CapPlanAfterWriteDown(const QList<WriteDownRow>& rows, double valueLeft,
                                 const WriteDownFrame& frame);

// What the reversal of a write-down lays out again from the periods after those already
// past: the year's regular amount A, its monthly share u and rounding remainder t, the value
// left to depreciate N, the periods P0 of the year before the reversal's month and the
// calendar month of the first period after them.
struct ReversalInputs
{
    double annual = 0;
    double monthly = 0;
    double remainder = 0;
    double remaining = 0;
    int periodsBefore = 0;
    int firstMonth = 1;
};

// The rows after the reversal, S (the sum of the amounts laid out) and the row the rewrite
// ended on (-1 without rows).
struct ReversedPlan
{
    QList<WriteDownRow> rows;
    double sum = 0;
    int endRow = -1;
};

// P0: the year's periods before the reversal dated in a month `periodsToEnd` periods from the
// year's end (counted with it), one more when that month's write-off is already made.
int PeriodsBeforeReversal(int monthCount, int periodsToEnd, bool writeOffInMonth);

// The rows from the periods after P0 rewritten with the regular amounts until the value left
// is used up; write-off months a write-down had set to 0 are planned again while value remains,
// and after a write-down to 0 the first rewritten row takes up what the year still owes.
ReversedPlan RewriteAfterReversal(const QList<WriteDownRow>& rows, const ReversalInputs& in,
                                  const RewriteFrame& frame);

// The inputs of the reversal dated x for the kind: the regular annual amount on the stored
// record spread over the months of use of the year (`months`, the write-off months of a
// monthly plan), the value left after the reversal, and the periods already past (one more
// when the write-off of x's month is made, `writeOffInMonth`).
struct ReversalPlanInputs
{
    ReversalInputs inputs;
    UseMonths months;
};
ReversalPlanInputs ReversalAmounts(const PlanYear& year, const AssetKindInput& in, const QDate& x,
                                   bool writeOffInMonth);

// The rows as the snapshot kept them: before its change month each amount comes back; from it
// on, rows not written off get their amount back and become planned on a write-off month
// (`isWriteOffPeriod`), else not planned. A planned row whose amount comes back as 0 is done
// ('D'), as the cut of a write-down left it before a reversal laid it out again.
template <typename IsWriteOffPeriod>
QList<WriteDownRow> RestoreWriteDownSnapshot(const QList<WriteDownRow>& rows,
                                             const WriteDownSnapshot& snapshot,
                                             IsWriteOffPeriod isWriteOffPeriod);

template <typename IsWriteOffPeriod>
QList<WriteDownRow> RestoreWriteDownSnapshot(const QList<WriteDownRow>& rows,
                                             const WriteDownSnapshot& snapshot,
                                             IsWriteOffPeriod isWriteOffPeriod)
{
    QList<WriteDownRow> out = rows;
    for (WriteDownRow& row : out) {
        const int n = row.period - snapshot.firstPeriod;
        if (n < 0 || n >= snapshot.amounts.size())
            continue;
        if (row.period < snapshot.changeMonth) {
            const double kept = snapshot.amounts.at(n);
            if (kept == 0 && row.amount != 0 && row.state == 'U')
                row.state = 'D';
            row.amount = kept;
        } else if (!IsWrittenPeriod(row.state)) {
            row.amount = snapshot.amounts.at(n);
            if (!isWriteOffPeriod(row.period))
                row.state = 'N';
            else
                row.state = row.amount == 0 ? 'D' : 'U';
        }
    }
    return out;
}

} // namespace vorn
