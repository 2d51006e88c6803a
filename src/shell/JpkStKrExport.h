#pragma once

#include "reports/JpkStKr.h"

#include <QList>

namespace vorn {

class Session;

// The header of the control file JPK_ST_KR of the session's firm for one of its fiscal years:
// the year's row, first filing or correction, the firm's identity as the Administrator module
// keeps it. Throws ValidationError for a year the firm does not have.
JpkStKrHeader JpkStKrHeaderOf(Session& session, int year, bool correction);

// The years a file can be made for: the firm's fiscal years, the newest first.
QList<int> JpkStKrYears(Session& session);

} // namespace vorn
