#pragma once

#include "app/cmdline/Program.h"

namespace vorn::cli {

// The options of vornst-cli; every command accepts them, before or after its words.
QList<cmdline::Option> CliOptions();

// vornst-cli with all its groups of commands.
cmdline::Program CliProgram();

} // namespace vorn::cli
