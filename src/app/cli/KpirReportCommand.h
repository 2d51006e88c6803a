#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report kpir": the register for the tax book of revenue and expenses ("EWIDENCJA PODATKOWEJ
// KSIĘGI PRZYCHODÓW I ROZCHODÓW") of the working year over the selected assets.
cmdline::CommandGroup KpirReportCommands();

} // namespace vorn::cli
