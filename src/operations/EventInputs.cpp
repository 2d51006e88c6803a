/*
 * Decides from POD_METODA_AMORT, through IsEmptyValue, whether an asset has tax depreciation.
 */
#include "operations/EventInputs.h"

#include "common/EmptyValue.h"

namespace vorn {

bool HasTaxDepreciation(const Row& asset)
{
    return !IsEmptyValue(asset.value(QStringLiteral("POD_METODA_AMORT")), QLatin1Char('S'), true);
}

} // namespace vorn
