#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// vornst-cli asset revalue
cmdline::CommandGroup RevaluationCommands();

} // namespace vorn::cli
