#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// The named parameters of a statement (":name", not a "::" cast and not inside a word), each
// once, in the order they first appear; `occurrences` counts every appearance.
QStringList SqlParameterNames(const QString& sql, int* occurrences = nullptr);

} // namespace vorn
