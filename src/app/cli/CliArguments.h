#pragma once

#include "app/cmdline/Invocation.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <optional>

namespace vorn {
class Database;
} // namespace vorn

namespace vorn::cli {

// The asset identifiers given as the command's arguments: at least one, each a whole
// number; a usage error otherwise.
QList<qint64> AssetIds(const cmdline::Invocation& inv);

// --date as dd-mm-rrrr; an invalid date is a usage error, no option an invalid date.
QDate DateOption(const cmdline::Invocation& inv);

// A number given by option `name` (a decimal comma or point, a sign allowed); with money at
// most two decimals. Nothing without the option, a usage error naming it when malformed.
std::optional<double> NumberOption(const cmdline::Invocation& inv, const QString& name, bool money);

// --kind B|P; without it a usage error when required, else nothing.
std::optional<Kind> KindOption(const cmdline::Invocation& inv, bool required);

// Every asset named must be in the register: nothing is done for a list with a wrong one.
void RequireAssets(Database& firm, const QList<qint64>& ids);

} // namespace vorn::cli
