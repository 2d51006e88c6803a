#pragma once

#include <QString>

class QLineEdit;

namespace vorn {

// A date typed as "dd-mm-yyyy"; left blank or not a day, it reads as no date.
QLineEdit* MakeDateField(const QString& name);

} // namespace vorn
