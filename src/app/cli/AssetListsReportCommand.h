#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report history", "report list", "report operational": the history of the assets with all
// their events, the list of fixed assets with the values of a kind and page sums, and the
// operational register form; over the assets given or those of the year's list.
cmdline::CommandGroup AssetListsReportCommands();

} // namespace vorn::cli
