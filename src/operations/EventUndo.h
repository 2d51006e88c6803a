#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "depreciation/PlanInputs.h"
#include "store/RowSet.h"
#include "store/Tables.h"

#include <QList>
#include <QSet>

namespace vorn {

class Database;

// The row sets a deletion of events changes, saved together once. The event rows themselves
// are deleted in `events`, where the plan events the undo rewrites are edited too.
struct UndoSets
{
    RowSet events{tables::Events};
    RowSet planRows{tables::PlanRows};
    RowSet orderLines{tables::OrderLines};
    RowSet orderHeaders{tables::OrderHeaders};
    RowSet assets{tables::Assets};
    RowSet acceptanceDocuments{tables::AcceptanceDocuments};
    RowSet liquidationDocuments{tables::LiquidationDocuments};
    RowSet liquidationDetails{tables::LiquidationDetails};
    RowSet acceptanceDetails{tables::AcceptanceDetails};
    RowSet handOverDetails{tables::HandOverDetails};
    RowSet snapshots{tables::PlanSnapshots};
    // Plan events whose rows this deletion removed: their rows are not read in again.
    QSet<qint64> deletedPlans;

    // In the order the deletion saves them.
    QList<RowSet*> inSaveOrder();
};

// What the undo of one event works on: the firm, its fiscal years (the working one with
// today's operation date) and the deletion's row sets. The asset is read into `assets` on
// first use and edited there; the stored row is kept beside it.
struct UndoTarget
{
    Database& firm;
    const PlanYear& working;
    UndoSets& sets;
};

// Puts back what the event's operation changed: the asset's fields, its plan rows and plan
// events, and the documents and details that belong to the event. The event row itself and
// its order lines are left to the caller. An event whose asset is gone changes nothing.
void UndoEvent(UndoTarget& target, const Row& event);

// The asset's row in the target's set (read as stored when not there yet); -1 when the
// register has no such asset.
int UndoAssetIndex(UndoTarget& target, qint64 asset);

// Whether the stored plan of the asset, kind and fiscal year `rok` is one this deletion
// removed (taken along with the event that changed it): nothing of it is to be put back.
bool PlanDeletedHere(UndoTarget& target, qint64 asset, Kind kind, int rok);

// The undo of the types that rewrite values and plans (6, 7, 14, 15).
void UndoRevaluation(UndoTarget& target, int asset, const Row& event);
void UndoValueChange(UndoTarget& target, int asset, const Row& event);
void UndoWriteDownEvent(UndoTarget& target, int asset, const Row& event);

} // namespace vorn
