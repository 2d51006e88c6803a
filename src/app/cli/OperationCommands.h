#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// asset accept ID... [--date dd-mm-rrrr] [--number N] [--no-document]
cmdline::CommandGroup AcceptanceCommands();

} // namespace vorn::cli
