#pragma once

namespace vorn {

class Database;

// Whether an operation that creates postable events offers an accounting order: always
// (PKWSZYSTKIE), or after asking (PKPOTWIERDZ), read from the "PK" numbering row. The
// program keeps them from the start (and from each save of the numbering parameters) and
// hands them to the operations.
struct OrderOfferFlags
{
    bool always = false;
    bool ask = false;
    bool operator==(const OrderOfferFlags&) const = default;
};

// Both false when the firm has no "PK" row; a database that cannot be read throws.
OrderOfferFlags ReadOrderOfferFlags(Database& firm);

} // namespace vorn
