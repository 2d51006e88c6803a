#pragma once

#include "app/cmdline/CommandLine.h"
#include "register/AssetListQuery.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {
struct Workplace;
}

namespace vorn::cmdline {
class Invocation;
}

namespace vorn::cli {

// The tree node of --<kindOption>, --place or --group (at most one) with --subtree; none
// lists the whole year. The list names the kind tree's option "kind"; the printouts, whose
// --kind is the kind of depreciation, name it "asset-kind".
std::optional<AssetListNode> NodeOption(const cmdline::Invocation& inv, const QString& kindOption);

// The settings of "FILTR ŚRODKÓW" from --symbol, --subgroups, --states, --plans,
// --hide-depreciated, --from and --to; a filter the dialog would refuse is refused.
AssetListFilter FilterOptions(const cmdline::Invocation& inv);

// The list of the year as the asset browser shows it with the node, the filter and the sort
// column; a node the tree lacks or a column the list cannot be sorted by is refused.
AssetListQuery ListQuery(Workplace& place, const std::optional<AssetListNode>& node,
                         const AssetListFilter& filter, const std::optional<QString>& sort);

// The options above, for a command's usage text.
QList<cmdline::Option> ListOptions(const QString& kindOption);

} // namespace vorn::cli
