#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// vornst-cli asset move
cmdline::CommandGroup PlaceChangeCommands();

} // namespace vorn::cli
