#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report inventory": "SPIS INWENTARYZACYJNY" of a day, for a group and a place when given.
cmdline::CommandGroup InventoryReportCommands();

} // namespace vorn::cli
