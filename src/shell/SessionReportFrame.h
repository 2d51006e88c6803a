#pragma once

#include "reports/ReportFrame.h"

namespace vorn {

struct SessionState;

// The frame of a printout made now in the session: the firm in use with its address and the
// logged-in user.
ReportFrame ReportFrameOf(const SessionState& state);

} // namespace vorn
