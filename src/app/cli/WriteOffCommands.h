#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// writeoff ID... | --all [--date dd-mm-rrrr]
cmdline::CommandGroup WriteOffCommands();

} // namespace vorn::cli
