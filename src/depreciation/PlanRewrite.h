#pragma once

#include "depreciation/PlanInputs.h"

#include <QList>
#include <array>

namespace vorn {

// What a re-spread of the stored plan of one year writes from the first month the change
// acts on: passed from the computation of the amounts to the walk over the rows.
struct RespreadInputs
{
    int firstMonth = 1;       // calendar month of the first period the change acts on
    int periodsBefore = 0;    // P0: periods of the year before that month
    double remaining = 0;     // N: value still to depreciate after the operation
    double newMonthly = 0;    // g: amount of each write-off month from the first month on
    double oldMonthly = 0;    // h: months of the first quarter before the change (quarterly)
    int quarterShare = 1;     // q: months of the first quarter on or after the first month
    double toSpread = 0;      // T: what the rest of the year carries (yearly frequency)
    double remainderPart = 0; // Rm: the rounding remainder of the year's last period
    double oneOff = 0;        // J: one-off write-off placed whole in the first write-off month
    double yearShare = 0;     // Y: the year's total, to rebuild after a write-down to 0
    bool restore = false;     // the snapshot of the event is put back afterwards
};

// One stored plan row as the rewrite sees it: KWOTA and the state letter UMORZENIE.
struct RespreadRow
{
    double amount = 0;
    char state = 'N';

    bool operator==(const RespreadRow&) const = default;
};

// How the kind writes off in the year: frequency, the write-off months of a monthly plan
// (bit k-1 for calendar month k), the year's month count and the plan event's opening
// adjustment.
struct RewriteFrame
{
    char frequency = 'M';
    int useMonths = 0;
    int monthCount = 12;
    double openingAdjustment = 0;
};

// The rows rewritten and S, the sum of the planned, not written amounts the walk went
// through.
struct RewrittenPlan
{
    QList<RespreadRow> rows;
    double planned = 0;
};

// A row written off ("T"), or written off and posted ("Z"): its amount is never changed.
bool IsWrittenPeriod(char state);

// The stored rows of the year in period order rewritten from the first month on: rows
// written off keep their amounts and what they took is off what the others may carry; no
// row takes more than the value left, the last one reached takes what is left.
RewrittenPlan RewritePlanRows(const QList<RespreadRow>& rows, const RespreadInputs& in,
                              const RewriteFrame& frame);

// The summed corrections of the year (KWOTA1 .. KWOTA24 of the kind's correction events),
// factor k times, added to each row from position `firstPosition` (1-based; the first row
// when it is 1 or less) on.
QList<double> ReapplyCorrections(const QList<double>& amounts,
                                 const std::array<double, MaxPeriods>& corrections, double k,
                                 int firstPosition);

// A value-change snapshot: KWOTAm is the amount of the row of period (MIESIAC) m.
constexpr int SnapshotPeriods = 30;
using PlanSnapshot = std::array<double, SnapshotPeriods>;

struct PeriodAmount
{
    int period = 0; // MIESIAC
    double amount = 0;
};

PlanSnapshot TakeSnapshot(const QList<PeriodAmount>& rows);
// The rows as the snapshot kept them, by period.
QList<PeriodAmount> RestoreSnapshot(const QList<PeriodAmount>& rows, const PlanSnapshot& snapshot);

} // namespace vorn
