#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// "report ...": the printouts of the "Zestawienia" menu, each run through the same report
// check and built from the same rows as in the desktop program, written as a PDF of the same
// pages or as an export of the rows.
cmdline::CommandGroup ReportCommands();

} // namespace vorn::cli
