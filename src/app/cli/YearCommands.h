#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// year list | year add --rok N [--start dd-mm-rrrr] --end dd-mm-rrrr | year delete ROK
cmdline::CommandGroup YearCommands();

} // namespace vorn::cli
