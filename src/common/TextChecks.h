#pragma once

#include <QString>

namespace vorn {

// Whether a name fits on one line of a list, a report or a message as typed: no control
// characters (line breaks, tabs), no format characters (text-direction overrides, zero-width
// marks), no line or paragraph separators and no broken surrogate halves. Such characters
// would break the listings or make a name read as another.
bool IsPlainLine(const QString& text);

} // namespace vorn
