#pragma once

#include "depreciation/DepreciationRules.h"
#include "depreciation/PlanInputs.h"
#include "depreciation/PlanRewrite.h"

#include <QDate>
#include <QList>
#include <optional>

namespace vorn {

// A change of initial value (type 7) stored earlier in the year, with the kind's slots:
// the amount of the change, the new rate and the new coefficient.
struct EarlierChange
{
    qint64 id = 0;
    QDate effective; // DATA3 book, DATA4 tax: the first month it acts on
    double amount = 0;
    double rate = 0;
    double coefficient = 0;
};

// What the earlier changes of the year are measured against.
struct EarlierChangesContext
{
    qint64 planEvent = 0;          // ID of the kind's plan event of the year
    double planned = 0;            // its KWOTA8: the year's total at determination
    QDate start;                   // start of depreciation of the kind
    std::optional<QDate> writeOff; // DATA1 of a write-off of the kind in the year
    QList<EarlierChange> changes;  // the year's stored changes in ID order
};

struct OldShare
{
    double monthly = 0; // h
    double share = 0;   // Sold
};

// The old monthly amount and the old share of the year when initial-value changes were
// made earlier in the year: the year's total at determination grown by each change.
OldShare EarlierChangesInYear(const FiscalYearContext& year, const EarlierChangesContext& in,
                              const OldShare& old, const QDate& x, char frequency);

// What a re-spread reads besides the asset: the kind's plan event of the year and the
// earlier changes of the year, and whether a write-down of the year brought the net value
// to 0 (its KWOTA7 is 0).
struct RespreadFacts
{
    std::optional<EarlierChangesContext> earlier;
    bool writeDownToZero = false;
};

// The inputs of the rewrite of one kind's stored rows of the year from date x on, with the
// months of use from x's month (the write-off months of a monthly plan). `in.current` holds
// the values after the operation, `in.stored` those before it.
struct RespreadPlanInputs
{
    RespreadInputs inputs;
    UseMonths months;
};

// Throws ValidationError when the kind has no month of use in the year: the year's amount
// cannot be spread over its months.
RespreadPlanInputs RespreadAmounts(const PlanYear& year, const AssetKindInput& in, const QDate& x,
                                   const RespreadFacts& facts);

// The rewrite after the undo of a value change dated t, from the restored values in
// `in.current`; `startAccumulated` is the accumulated depreciation at the start of the year
// before the undone event; `writeOffInStartMonth` tells whether a write-off of the kind lies
// in the month the year's depreciation starts in. The year is the fiscal year holding t.
RespreadPlanInputs ReplanAmounts(const PlanYear& year, const AssetKindInput& in,
                                 double startAccumulated, const QDate& t,
                                 bool writeOffInStartMonth);

} // namespace vorn
