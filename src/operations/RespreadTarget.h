#pragma once

#include "common/Row.h"
#include "depreciation/PlanInputs.h"

namespace vorn {

class Database;
class RowSet;

// What the re-spread of an asset's stored plans works on inside the operation that changes
// the asset's values: the firm, the working fiscal year (its operation date the
// operation's), the asset as stored before the operation and as the operation leaves it,
// and the operation's row sets the changes go into. Nothing is saved here: the operation
// saves its row sets once. Queries see only stored rows; the plan rows, plan events and
// snapshots already in the row sets are worked on as they stand there.
struct RespreadTarget
{
    Database& firm;
    const PlanYear& year;
    const Row& storedAsset; // before the operation
    const Row& editedAsset; // as the operation leaves it
    RowSet& planRows;       // F00006ST
    RowSet& events;         // F00007ST: the plan events of the year
    RowSet& snapshots;      // F00022ST

    qint64 asset() const;
};

} // namespace vorn
