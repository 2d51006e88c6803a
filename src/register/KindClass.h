#pragma once

#include <QString>
#include <optional>

namespace vorn {

class Database;

// The class of a kind of assets, RODZ of the asset that takes it: "R", "W" or "N" when the top
// node above the kind (followed through ID_PARENT up to -1) has ID 1, 2 or 3; none for any
// other top node, a missing kind or a chain that loops.
std::optional<QString> KindClassOf(Database& firm, qint64 kindId);

} // namespace vorn
