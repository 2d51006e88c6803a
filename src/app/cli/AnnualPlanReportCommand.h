#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report plan": the annual plans of the working year ("PLANY AMORTYZACJI"), planned or made,
// book or tax, over the selected assets, with the sums on every page or at the end.
cmdline::CommandGroup AnnualPlanReportCommands();

} // namespace vorn::cli
