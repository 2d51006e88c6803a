#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report period": "ZESTAWIENIE UMORZEŃ" of the selected assets, written off or planned, over
// the whole working year or a range of its days.
cmdline::CommandGroup PeriodReportCommands();

} // namespace vorn::cli
