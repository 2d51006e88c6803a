/*
 * Applies one revaluation coefficient to a single asset inside the operation's row sets.
 * RevaluedValues computes the scaled book columns and, when asked, the tax pair. RevalueAsset
 * adopts the stored row into the asset set and updates it there. It then writes the type 6 event
 * from the stored row and the asset's earlier events, and re-spreads the book plan of the year
 * and, with tax, the tax plan. The stored row and the updated copy are both handed to the
 * re-spread.
 */
#include "operations/Revaluation.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/KindParameters.h"
#include "operations/EventQueries.h"
#include "operations/EventWriter.h"
#include "operations/PlanRespread.h"
#include "store/RowSet.h"

namespace vorn {

namespace {

// Multiplies in long double and rounds to two decimals; e.g. 1234.56 by 1.1 gives 1358.016, set as
// 1358.02.
double Scaled(const Row& asset, const QString& column, double c)
{
    return RoundAmount(2, static_cast<long double>(asset.num(column)) * c);
}

// The kind's plan rows of the year follow the new values from the operation date; the
// corrections the user made to them grow with the value.
void Respread(RespreadTarget& target, Kind kind, double c, const QDate& date)
{
    // Corrections are scaled by c only after RespreadPlan reports success for the kind.
    if (RespreadPlan(target, nullptr, kind, date))
        ReapplyCorrections(target, kind, c, date);
}

} // namespace

Row RevaluedValues(const Row& asset, double c, bool tax)
{
    Row changes;
    // Book columns are always set; the tax pair only when tax is true, so a book-only revaluation
    // leaves the tax values out of the changes.
    for (Kind k : {Kind::Book, Kind::Tax}) {
        if (k == Kind::Tax && !tax)
            continue;
        const KindColumns& col = KindColumns::of(k);
        changes.set(col.grossValue, Scaled(asset, col.grossValue, c));
        changes.set(col.accumulated, Scaled(asset, col.accumulated, c));
    }
    return changes;
}

qint64 RevalueAsset(Database& firm, const PlanYear& year, EventWriter& writer,
                    RevaluationRows& rows, const AssetFacts& facts, double c,
                    const RevaluationInput& input)
{
    const Row& stored = facts.row;
    // Tax values move only when the user asked and the asset has tax depreciation; otherwise only
    // the book side is revalued.
    const bool tax = input.tax && facts.hasTax();
    const int i = rows.assets.adopt(stored);
    rows.assets.update(i, RevaluedValues(stored, c, tax));
    AssetFacts after = facts;
    after.row = rows.assets.at(i); // a copy: the set may grow while the plans are re-spread

    EventDialog dialog;
    dialog.operationDate = input.date;
    // With no valid revaluation date given, the event takes the operation date as its index date.
    dialog.revaluationDate = input.revaluationDate.isValid() ? input.revaluationDate : input.date;
    dialog.taxRevalued = tax;
    EventSources sources;
    // The event is built from the row as stored before the change, alongside the asset's earlier
    // events.
    sources.storedAsset = stored;
    sources.assetEvents = AssetEventRows(firm, facts.id);
    const qint64 event = writer.AddEvent(rows.events, rows.assets, facts.id, EventType::Revaluation,
                                         dialog, sources);

    // No re-spread without a book plan of this year, or when the new values leave the book side
    // fully depreciated; the event is still returned, and the tax plan is not re-spread on its
    // own.
    if (!facts.bookPlanOfYear || after.fullyDepreciated(Kind::Book))
        return event;
    RespreadTarget target{firm,          year, stored, after.row, rows.planRows, rows.planEvents,
                          rows.snapshots};
    Respread(target, Kind::Book, c, input.date);
    if (tax)
        Respread(target, Kind::Tax, c, input.date);
    return event;
}

} // namespace vorn
