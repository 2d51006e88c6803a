/*
 * Keeps the working year's plan rows in write-down snapshots, rewrites them after an impairment
 * write-down or its reversal, and puts them back on undo. Each entry point takes the kind's rows
 * of the year through YearPlanRows and turns them into WriteDownRow values with rowsOf. The
 * depreciation routines then compute the new rows, and putBack writes back only the fields that
 * changed. The snapshot row is appended to target.snapshots before putBack, so it holds the
 * amounts as they were. Snapshots are tied to their event by ID_WYD and to the kind by LONG6 (0
 * book, 1 tax).
 */
#include "operations/PlanWriteDown.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "depreciation/PlanWriteDown.h"
#include "operations/EventQueries.h"
#include "operations/PlanRespreadRows.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/Tables.h"

#include <algorithm>

namespace vorn {

namespace {

// Identifiers of write-down snapshots are drawn from this counter.
constexpr int WriteDownSnapshotCounter = 20;

const QString kKwota = QStringLiteral("KWOTA");
const QString kState = QStringLiteral("UMORZENIE");

int kindNumber(Kind kind)
{
    return kind == Kind::Book ? 0 : 1;
}

// The next number of the write-down snapshots' counter. The snapshots a change of value keeps
// share the table and take the highest identifier + 1 or + 2, never the counter: a number at or
// below the highest one stored or held moves the counter past it, so that the snapshot never
// takes an identifier already in use and the next workstation draws above it too.
qint64 WriteDownSnapshotId(RespreadTarget& target)
{
    qint64 highest =
        target.firm.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tables::PlanSnapshots))
            .toLongLong();
    // Snapshots held in the set but not saved yet count too, so two taken in one operation get
    // different identifiers.
    for (int i = 0; i < target.snapshots.size(); ++i)
        highest = std::max(highest, target.snapshots.at(i).integer(QStringLiteral("ID")));
    const qint64 drawn = NextNumber(target.firm, WriteDownSnapshotCounter);
    if (drawn > highest)
        return drawn;
    // Example: highest 57 and drawn 50 give count 8. If the block starts at 51, it ends at 58, one
    // past the highest, and the drawn 50 stays unused.
    const qint64 count = highest + 1 - drawn;
    return NextNumbers(target.firm, WriteDownSnapshotCounter, count) + count - 1;
}

QList<WriteDownRow> rowsOf(const RowSet& set, const QList<int>& indexes)
{
    QList<WriteDownRow> rows;
    for (int i : indexes) {
        const Row& r = set.at(i);
        // An empty state is read as 'N'.
        const QString state = r.str(kState);
        rows.append({static_cast<int>(r.integer(QStringLiteral("MIESIAC"))), r.num(kKwota),
                     state.isEmpty() ? 'N' : state.at(0).toLatin1()});
    }
    return rows;
}

void putBack(RowSet& set, const QList<int>& indexes, const QList<WriteDownRow>& before,
             const QList<WriteDownRow>& after)
{
    // indexes, before and after line up by position. Only a changed amount or a changed state is
    // set on the row.
    for (int n = 0; n < indexes.size(); ++n) {
        if (after.at(n).amount != before.at(n).amount)
            set.setValue(indexes.at(n), kKwota, after.at(n).amount);
        if (after.at(n).state != before.at(n).state)
            set.setValue(indexes.at(n), kState, QString(QLatin1Char(after.at(n).state)));
    }
}

Row snapshotRow(RespreadTarget& target, const Row& event, Kind kind, qint64 planEvent,
                const WriteDownSnapshot& kept)
{
    Row row;
    row.set(QStringLiteral("ID"), WriteDownSnapshotId(target));
    row.set(QStringLiteral("ID_WYD"), event.integer(QStringLiteral("ID")));
    row.set(QStringLiteral("LONG6"), kindNumber(kind));
    row.set(QStringLiteral("LONG3"), planEvent);
    row.set(QStringLiteral("LONG1"), kept.changeMonth);
    row.set(QStringLiteral("LONG2"), kept.lastPeriod());
    // Amounts are stored in the KWOTA slot of their period number, counting from firstPeriod.
    // Periods outside 1 .. SnapshotPeriods are not kept.
    for (int n = 0; n < kept.amounts.size(); ++n) {
        const int period = kept.firstPeriod + n;
        if (period >= 1 && period <= SnapshotPeriods)
            row.set(QStringLiteral("KWOTA%1").arg(period), kept.amounts.at(n));
    }
    return row;
}

int writeDownSnapshotIndex(RespreadTarget& target, qint64 event, Kind kind)
{
    const auto matches = [event, kind](const Row& r) {
        // A held snapshot without LONG6 never matches.
        return r.integer(QStringLiteral("ID_WYD")) == event && !r.isNull(QStringLiteral("LONG6")) &&
               r.integer(QStringLiteral("LONG6")) == kindNumber(kind);
    };
    const int found = target.snapshots.indexWhere(matches);
    if (found >= 0)
        return found;
    const int first = target.snapshots.size();
    target.snapshots.load(target.firm, QStringLiteral("ID_WYD = :e AND LONG6 = :k"),
                          {{QStringLiteral("e"), event}, {QStringLiteral("k"), kindNumber(kind)}});
    // When several snapshots load, the first one read is used.
    return target.snapshots.size() > first ? first : -1;
}

bool writeOffInMonth(const QList<Row>& events, qint64 asset, Kind kind, const QDate& x)
{
    const DateRange month = MonthBounds(x);
    const int type = kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
    return EventExists(events,
                       EventFilter{asset, type, month.last, month.first, true, std::nullopt});
}

} // namespace

ReversalOutcome RespreadAfterReversal(RespreadTarget& target, const Row& event, Kind kind,
                                      const QDate& x)
{
    const PlanYear& year = target.year;
    const QList<int> indexes = YearPlanRows(target, kind, year.context.Year);
    // With no rows of the year, a snapshot with zero change month, last period, plan event and
    // LONG4 is still kept. The returned outcome then reports no rows and a zero sum.
    if (indexes.isEmpty()) {
        Row row = snapshotRow(target, event, kind, 0, {});
        row.set(QStringLiteral("LONG1"), 0);
        row.set(QStringLiteral("LONG2"), 0);
        row.set(QStringLiteral("LONG4"), 0);
        target.snapshots.append(row);
        return {};
    }
    const QList<Row> events = AssetEventRows(target.firm, target.asset());
    const AssetKindInput in =
        AssetKindInput::fromRows(target.editedAsset, target.storedAsset, events, kind);
    const ReversalPlanInputs amounts =
        ReversalAmounts(year, in, x, writeOffInMonth(events, target.asset(), kind, x));
    const RewriteFrame frame{in.stored.frequency, amounts.months.set, year.context.MonthCount,
                             PlanOpeningAdjustment(target, kind, year.context.Year)};
    const QList<WriteDownRow> rows = rowsOf(target.planRows, indexes);
    const ReversedPlan out = RewriteAfterReversal(rows, amounts.inputs, frame);
    // A negative endRow falls back to the first row. That row's month and plan event go into the
    // snapshot.
    const int end = indexes.at(std::max(out.endRow, 0));
    WriteDownSnapshot kept = TakeWriteDownSnapshot(rows);
    kept.changeMonth = static_cast<int>(target.planRows.at(end).integer(QStringLiteral("MIESIAC")));
    Row row = snapshotRow(target, event, kind,
                          target.planRows.at(end).integer(QStringLiteral("ID_WYDARZENIE")), kept);
    // LONG4 1 records that the kind had rows when the snapshot was taken.
    row.set(QStringLiteral("LONG4"), 1);
    target.snapshots.append(row);
    putBack(target.planRows, indexes, rows, out.rows);
    return {true, out.sum};
}

double CapPlanAfterWriteDown(RespreadTarget& target, const Row& event, Kind kind)
{
    const FiscalYearContext& year = target.year.context;
    const QList<int> indexes = YearPlanRows(target, kind, year.Year);
    if (indexes.isEmpty())
        return 0;
    const KindParameters params = KindParameters::fromRow(target.editedAsset, kind);
    // The start month goes into the frame only when use starts inside the working year; otherwise
    // it is 0.
    const bool startsInYear =
        params.start.isValid() && params.start >= year.StartDate && params.start <= year.EndDate;
    const WriteDownFrame frame{params.frequency, startsInYear ? params.start.month() : 0,
                               year.EndDate.month()};
    const double valueLeft =
        event.num(kind == Kind::Book ? QStringLiteral("KWOTA3") : QStringLiteral("KWOTA15"));
    const QList<WriteDownRow> rows = rowsOf(target.planRows, indexes);
    const CappedPlan out = CapPlanAfterWriteDown(rows, valueLeft, frame);
    // The plan event recorded is the one on the year's first row.
    target.snapshots.append(
        snapshotRow(target, event, kind,
                    target.planRows.at(indexes.first()).integer(QStringLiteral("ID_WYDARZENIE")),
                    out.snapshot));
    putBack(target.planRows, indexes, rows, out.rows);
    return out.sum;
}

bool RestoreWriteDownPlan(RespreadTarget& target, qint64 event, Kind kind,
                          const std::function<bool(int period)>& isWriteOffPeriod)
{
    const int s = writeDownSnapshotIndex(target, event, kind);
    if (s < 0)
        return false;
    const Row& kept = target.snapshots.at(s);
    WriteDownSnapshot snapshot;
    const QList<int> indexes = YearPlanRows(target, kind, target.year.context.Year);
    const QList<WriteDownRow> rows = rowsOf(target.planRows, indexes);
    // The snapshot is read from the first current row's period up to LONG2; with no rows it starts
    // at period 1. Example: rows from period 4 with LONG2 12 read KWOTA4 to KWOTA12, nine amounts.
    snapshot.firstPeriod = rows.isEmpty() ? 1 : rows.first().period;
    snapshot.changeMonth = static_cast<int>(kept.integer(QStringLiteral("LONG1")));
    const int last = static_cast<int>(kept.integer(QStringLiteral("LONG2")));
    for (int n = snapshot.firstPeriod; n <= last && n <= SnapshotPeriods; ++n)
        snapshot.amounts.append(kept.num(QStringLiteral("KWOTA%1").arg(n)));
    putBack(target.planRows, indexes, rows,
            RestoreWriteDownSnapshot(rows, snapshot, isWriteOffPeriod));
    // Removed from the set only after its amounts are back in the rows.
    target.snapshots.remove(s);
    return true;
}

} // namespace vorn
