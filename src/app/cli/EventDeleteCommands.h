#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// vornst-cli event delete
cmdline::CommandGroup EventDeleteCommands();

} // namespace vorn::cli
