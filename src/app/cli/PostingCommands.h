#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "numbering show|set": the numbering of the firm's documents, as "PARAMETRY NUMERACJI
// DOKUMENTÓW" keeps it.
cmdline::CommandGroup NumberingCommands();

// "scheme list|show": the posting schemes and their lines.
cmdline::CommandGroup SchemeCommands();

} // namespace vorn::cli
