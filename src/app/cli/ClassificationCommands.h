#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// kst list / show / add / delete: the classification of fixed assets in force for the firm,
// or the version named by --table.
cmdline::CommandGroup ClassificationCommands();

} // namespace vorn::cli
