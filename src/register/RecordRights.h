#pragma once

namespace vorn {

// The firm rights over the records of the registers: the assets, their group memberships and
// the classification entries. The same three rights guard each of them.
constexpr int kRightNewRecord = 1;    // a new asset, an attachment to a group, a new entry
constexpr int kRightEditRecord = 2;   // editing an asset or an entry
constexpr int kRightDeleteRecord = 3; // deleting an asset or an entry, a detachment

} // namespace vorn
