#pragma once

#include <QString>

class QGroupBox;

namespace vorn {

// The frame that explains the signs of a document number mask; `example` is the line of the
// example ("Np. Maska :" in the parameters dialog, "Np Maska :" in the mask editor).
QGroupBox* MakeMaskLegend(const QString& example, bool withIntroduction);

} // namespace vorn
