#include "register/AssetCardRules.h"

#include "common/Money.h"
#include "depreciation/DepreciationRules.h"
#include "depreciation/PlanInputs.h"

#include <algorithm>

// The initial 30 % write-off needs the depreciation rules, whose event words differ from the
// domain's; it lives apart from the rest of the card's rules.
namespace vorn {

namespace {

constexpr QChar kYearlyCode = QLatin1Char('R');
constexpr QChar kQuarterlyCode = QLatin1Char('K');
constexpr QChar kDegressiveCode = QLatin1Char('D');

} // namespace

bool FirstYearHasDepreciationMonth(const Row& asset, Kind kind,
                                   const QList<FiscalYearRow>& fiscalYears)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const QChar frequency = asset.chr(c.frequency);
    if (frequency == kYearlyCode)
        return true;
    const QDate start = asset.date(c.start);
    const auto fy = FiscalYearOf(FiscalYearList(fiscalYears), start);
    if (!fy)
        return false;
    if (frequency == kQuarterlyCode)
        return true;
    const int mask = static_cast<int>(asset.integer(c.months)) & kAllMonths;
    return CountUseMonths(FiscalYearContext::fromRow(*fy), mask, start).count > 0;
}

namespace {

// The first year's write-off by the kind's method, before the 30 % comparison.
long double FirstYearWriteOff(const Row& asset, Kind kind, const QList<FiscalYearRow>& fiscalYears)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const KindParameters p = KindParameters::fromRow(asset, kind);
    const auto fy = FiscalYearOf(FiscalYearList(fiscalYears), p.start);
    if (!fy) // no year holds the start: a whole year's amount
        return static_cast<long double>(p.rate) / 100 * p.grossValue *
               (p.coefficient == 0 ? 1.0 : p.coefficient);
    const PlanYear year = PlanYear::make(fiscalYears, fy->rok, p.start);
    const AssetKindInput in = AssetKindInput::fromRows(asset, asset, {}, kind);
    if (asset.chr(c.method) == kDegressiveCode) {
        if (p.coefficient != 1)
            return DegressiveAmount(year, in, p.accumulated, 0);
        return LinearAmount(year, in, false, 0);
    }
    return LinearAmount(year, in, true, 0);
}

} // namespace

double InitialWriteOffAmount(const Row& asset, Kind kind, const QList<FiscalYearRow>& fiscalYears)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const long double value = asset.num(c.currentValue);
    const long double share = value * 3 / 10;
    const long double amount =
        std::min(value, std::max(share, FirstYearWriteOff(asset, kind, fiscalYears)));
    return RoundAmount(2, amount);
}

} // namespace vorn
