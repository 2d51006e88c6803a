#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The words of the fixed-assets domain that every layer shares: event types, counters of
// identifiers, depreciation kinds and the codes of assets and plan periods. Code uses these
// names, never the bare numbers and letters.
namespace vorn {

// TYP of an event row (F00007ST). 9 is not used; 0 stands for any type in filters.
namespace EventType {
constexpr int Any = 0;
constexpr int Acceptance = 1;
constexpr int BookPlan = 2;
constexpr int TaxPlan = 3;
constexpr int BookWriteOff = 4;
constexpr int TaxWriteOff = 5;
constexpr int Revaluation = 6;
constexpr int InitialValueChange = 7;
constexpr int Liquidation = 8;
constexpr int Sale = 10;
constexpr int PlaceChange = 11;
constexpr int TaxPlanCorrection = 12;
constexpr int BookPlanCorrection = 13;
constexpr int WriteDown = 14;
constexpr int WriteDownReversal = 15;
} // namespace EventType

// The template code (WYDARZENIE of a posting-template line, F00014ST) that posts events of a
// type; none for plans, plan corrections and write-downs, which are never posted. The only
// place where the template codes are numbered.
constexpr std::optional<int> TemplateCodeOf(int eventType)
{
    switch (eventType) {
    case EventType::Acceptance:
        return 1;
    case EventType::BookWriteOff:
    case EventType::TaxWriteOff:
        return 5;
    case EventType::Revaluation:
        return 6;
    case EventType::InitialValueChange:
        return 7;
    case EventType::Liquidation:
        return 9;
    case EventType::Sale:
        return 10;
    case EventType::PlaceChange:
        return 11;
    default:
        return std::nullopt;
    }
}

// Keys of the identifier counters in F00013ST (NextNumber).
namespace Counter {
constexpr int Assets = 1;
constexpr int Events = 2;
constexpr int Places = 3;
constexpr int Groups = 4;
constexpr int PlanRows = 5;
constexpr int Templates = 6;
constexpr int Schemes = 7;
constexpr int RevaluationTables = 8;
constexpr int RevaluationCoefficients = 9;
constexpr int OrderHeaders = 10;
constexpr int GroupMembers = 11;
constexpr int Locks = 12;
constexpr int RevaluationPeriods = 13;
constexpr int AssetCard = 14;
constexpr int LiquidationDocuments = 15;
constexpr int AcceptanceDocuments = 16;
constexpr int GlobalPlans = 17;
constexpr int FiscalYears = 18;
constexpr int Kinds = 19;
constexpr int WriteDownSnapshots = 20;
} // namespace Counter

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
