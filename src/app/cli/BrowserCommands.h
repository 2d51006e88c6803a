#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "asset list", "asset delete", "group attach" and "group detach": the asset browser's list,
// its deletion and its attaching and detaching of assets to groups.
cmdline::CommandGroup BrowserCommands();

} // namespace vorn::cli
