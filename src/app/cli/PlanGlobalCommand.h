#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// plan global ID --kind B|P [--json]: the whole-life depreciation plan of the asset.
cmdline::CommandGroup GlobalPlanCommands();

} // namespace vorn::cli
