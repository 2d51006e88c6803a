#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// vornst-cli asset liquidate|sell
cmdline::CommandGroup DisposalCommands();

} // namespace vorn::cli
