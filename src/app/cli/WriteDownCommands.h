#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// vornst-cli asset write-down|reverse-write-down
cmdline::CommandGroup WriteDownCommands();

} // namespace vorn::cli
