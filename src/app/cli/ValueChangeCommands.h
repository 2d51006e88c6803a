#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// vornst-cli asset change-value
cmdline::CommandGroup ValueChangeCommands();

} // namespace vorn::cli
