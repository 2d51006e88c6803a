#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// revaluation-table list / show / add / delete / period-add / coefficient-add: the index
// tables of revaluation, shared by every firm of the installation.
cmdline::CommandGroup RevaluationTableCommands();

} // namespace vorn::cli
