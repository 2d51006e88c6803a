#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// event list [ID] [--from D --to D] [--type N]: the events as the events browser lists them.
cmdline::CommandGroup EventCommands();

} // namespace vorn::cli
