#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// tree list / add / edit / delete: the trees of kinds, places and groups.
cmdline::CommandGroup TreeCommands();

} // namespace vorn::cli
