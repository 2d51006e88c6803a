#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// month list | month close [--date dd-mm-rrrr] | month reopen
cmdline::CommandGroup MonthCommands();

} // namespace vorn::cli
