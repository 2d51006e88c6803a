#pragma once

#include "common/FirmIdentity.h"
#include "common/Row.h"

namespace vorn {

class Database;

// The firm's identity from its row of the Administrator's firm register (D00002AD; a row
// keys its columns in upper case), texts trimmed.
FirmIdentity FirmIdentityOf(const Row& firmRow);

// The identity as it is stored: texts trimmed and the NIP as its ten digits (NormalizedNip).
// Refused (ValidationError) with the problems of FirmIdentityProblems, one a line.
FirmIdentity CheckedFirmIdentity(const FirmIdentity& firm);

// Writes the identity, checked as CheckedFirmIdentity, into the row of the firm of its number:
// within the caller's write transaction when one is open, in one of its own otherwise. Refused
// (ValidationError) with the problems, or when the firm is not registered.
void StoreFirmIdentity(Database& admin, const FirmIdentity& firm);

} // namespace vorn
