#pragma once

#include <QChar>
#include <QString>

// The words of the fixed-assets domain that every layer shares: event types, counters of
// identifiers, depreciation kinds and the codes of assets and plan periods. Code uses these
// names, never the bare numbers and letters.
namespace vorn {

// TYP of an event row (F00007ST). 9 is not used; 0 stands for any type in filters.
enum class EventType : int
{
    Any = 0,
    Acceptance = 1,
    BookPlan = 2,
    TaxPlan = 3,
    BookWriteOff = 4,
    TaxWriteOff = 5,
    Revaluation = 6,
    ValueChange = 7,
    Liquidation = 8,
    Sale = 10,
    PlaceChange = 11,
    TaxPlanCorrection = 12,
    BookPlanCorrection = 13,
    WriteDown = 14,
    WriteDownReversal = 15
};
constexpr int operator+(EventType type)
{
    return static_cast<int>(type);
}

// Keys of the identifier counters in F00013ST (NextNumber).
enum class Counter : int
{
    Assets = 1,
    Events = 2,
    Places = 3,
    Groups = 4,
    PlanRows = 5,
    Templates = 6,
    Schemes = 7,
    RevaluationTables = 8,
    RevaluationCoefficients = 9,
    OrderHeaders = 10,
    GroupMembers = 11,
    Locks = 12,
    RevaluationPeriods = 13,
    AssetCard = 14,
    LiquidationDocuments = 15,
    AcceptanceDocuments = 16,
    GlobalPlans = 17,
    FiscalYears = 18,
    Kinds = 19,
    WriteDownSnapshots = 20
};
constexpr int operator+(Counter counter)
{
    return static_cast<int>(counter);
}

// Depreciation kinds: book and tax.
inline constexpr QChar kBookKind = QLatin1Char('B');
inline constexpr QChar kTaxKind = QLatin1Char('P');

// KOD of an asset: empty while only entered, then accepted, liquidated or sold.
inline constexpr QChar kAssetAccepted = QLatin1Char('P');
inline constexpr QChar kAssetLiquidated = QLatin1Char('L');
inline constexpr QChar kAssetSold = QLatin1Char('S');

// Methods and write-off frequencies.
inline constexpr QChar kMethodLinear = QLatin1Char('L');
inline constexpr QChar kMethodDegressive = QLatin1Char('D');
inline constexpr QChar kMethodOneOff = QLatin1Char('J');
inline constexpr QChar kMonthly = QLatin1Char('M');
inline constexpr QChar kQuarterly = QLatin1Char('K');
inline constexpr QChar kYearly = QLatin1Char('R');

// States of a plan period (MIESAMORT characters and F00006ST.UMORZENIE): planned,
// not planned, planned at zero, written off, posted by an approved order.
inline constexpr QChar kPeriodPlanned = QLatin1Char('U');
inline constexpr QChar kPeriodNone = QLatin1Char('N');
inline constexpr QChar kPeriodZero = QLatin1Char('D');
inline constexpr QChar kPeriodWrittenOff = QLatin1Char('T');
inline constexpr QChar kPeriodPosted = QLatin1Char('Z');

} // namespace vorn
