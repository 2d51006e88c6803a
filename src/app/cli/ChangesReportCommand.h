#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report changes": the statements of changes of value or of depreciation of a group or a
// kind with its children, in the working fiscal year.
cmdline::CommandGroup ChangesReportCommand();

} // namespace vorn::cli
