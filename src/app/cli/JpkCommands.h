#pragma once

#include "app/cmdline/CommandLine.h"

namespace vorn::cli {

// jpk st-kr --year ROK --out PLIK.xml [--correction]
cmdline::CommandGroup JpkCommands();

} // namespace vorn::cli
