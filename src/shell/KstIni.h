#pragma once

// The firm's choice of classification table belongs to the register; kept here for the
// includes of the programs.
#include "register/KstIni.h"
