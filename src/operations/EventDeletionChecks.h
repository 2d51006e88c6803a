#pragma once

#include "common/Row.h"

#include <QSet>
#include <optional>

namespace vorn {

class Database;
class RowSet;
struct FiscalYearContext;
struct UndoSets;
struct UndoTarget;

// The events an operation wrote together, as the deletion pairs them: the tax plan after the
// book plan of one determination, the tax write-off after the book one of the same month.
// The partner of `event` among the asset's remaining events in `events`; -1 when it has none.
int EventPartner(const RowSet& events, const Row& event);

// The asset's remaining event with the next higher or lower ID; -1 when none.
int NeighbourEvent(const RowSet& events, const Row& event, bool after);
// The asset's remaining event with the highest ID.
int NewestEvent(const RowSet& events, qint64 asset);

// The refusal of a plan or write-off whose partner is left; empty when it may go. In marked
// mode a marked partner goes with it.
struct PairRefusal
{
    QString message; // single mode
    QString line;    // marked mode
};
std::optional<PairRefusal> CheckEventPair(const RowSet& events, const Row& event, bool marked,
                                          const QSet<qint64>& marks);

// What determined a plan (event of type 2 or 3): 1 a change of initial value, 2 a reversal of a
// write-down, of the working year and not marked; else 0.
int CheckPlanOrigin(Database& firm, const FiscalYearContext& year, const Row& event,
                    const QSet<qint64>& marks);

// The question of the deletion's confirmation: its text and caption.
struct DeletionQuestion
{
    QString caption;
    QString text;
};
DeletionQuestion DeletionQuestionOf(int type, const QString& name, bool marked, bool partnerMarked);

// Types whose events have no accounting order of their own.
bool IsPlanEventType(int type);

// The working sets of a deletion: the events of the assets, newest first, and the accounting
// orders of the events with every line of them.
void LoadAssetEvents(Database& firm, UndoSets& sets, const QList<qint64>& assets);
void LoadOrdersOf(Database& firm, UndoSets& sets, const QList<qint64>& events);
// The event's accounting order is booked (ZAKSIEGOWANE "T").
bool IsBookedEvent(const UndoSets& sets, const Row& event);
// The event's order lines removed, the event undone and its row removed.
void UndoAndRemove(UndoTarget& target, const Row& event);
// The orders among `orders` left without lines, removed.
void RemoveEmptyOrders(UndoSets& sets, const QSet<qint64>& orders);

} // namespace vorn
