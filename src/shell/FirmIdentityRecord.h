#pragma once

#include "common/FirmIdentity.h"
#include "common/Row.h"

namespace vorn {

class Database;

// The firm's identity from its row of the Administrator's firm register (D00002AD; a row
// keys its columns in upper case), texts trimmed.
FirmIdentity FirmIdentityOf(const Row& firmRow);

// Writes the identity into the row of the firm of its number, in one transaction. Refused
// (ValidationError) with the problems of FirmIdentityProblems, one a line, or when the firm is
// not registered.
void StoreFirmIdentity(Database& admin, const FirmIdentity& firm);

} // namespace vorn
