#pragma once

#include <QString>

namespace vorn::tables {

// What the tax office's control file needs of an asset besides its card, one row per asset
// under the asset's ID; added by the firm's fourth schema step.
inline const QString AssetTaxFileData = QStringLiteral("F00023ST");

} // namespace vorn::tables
