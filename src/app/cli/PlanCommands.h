#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// plan determine ID... [--date dd-mm-rrrr], plan show ID [--kind B|P] [--year ROK],
// plan correct ID --kind B|P --set OKRES=KWOTA... [--date dd-mm-rrrr]
cmdline::CommandGroup AnnualPlanCommands();

} // namespace vorn::cli
