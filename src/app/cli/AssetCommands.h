#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "asset add", "asset edit", "asset show" and "asset import": the asset card without its
// window, and the import of a register brought from elsewhere.
cmdline::CommandGroup AssetCommands();

} // namespace vorn::cli
