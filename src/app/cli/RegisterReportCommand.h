#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report register" and "report financial": the register of fixed assets and the financial
// register of the working fiscal year, book or tax, over the selected assets.
cmdline::CommandGroup RegisterReportCommands();

} // namespace vorn::cli
