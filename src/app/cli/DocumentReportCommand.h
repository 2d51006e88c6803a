#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report document acceptance|liquidation|protocol EVENT_ID...": the acceptance and
// liquidation documents and the hand-over protocol of recorded events, with the details their
// dialogs take from a JSON file (stored for the events) or, without one, as stored before.
cmdline::CommandGroup DocumentReportCommands();

} // namespace vorn::cli
