/*
 * Finds, loads and rewrites an asset's stored plan rows and plan snapshots inside a
 * RespreadTarget, whose row sets (planRows, events, snapshots) collect the changes until they are
 * saved. YearPlanRows is the way into the plan rows: it returns indexes into planRows in month
 * order and loads them from the database only when the set holds none. RewriteStoredPlan ties the
 * pieces together. It saves a snapshot of the year's amounts before a change and rewrites amounts
 * and states through RewritePlanRows. When the inputs ask for a restore, it skips the save and
 * applies the kept snapshot after rewriting. Snapshots are matched by the operation's event
 * (ID_WYD) and the kind number (LONG1).
 */
#include "operations/PlanRespreadRows.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "operations/EventQueries.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/Tables.h"

#include <algorithm>

namespace vorn {

namespace {

const QString kKwota = QStringLiteral("KWOTA");
const QString kMonth = QStringLiteral("MIESIAC");

QString kindCode(Kind kind)
{
    return QString(kind == Kind::Book ? kBookKind : kTaxKind);
}

// The kind's number is stored in a snapshot's LONG1 and is also the offset of its provisional
// identifier.
int kindNumber(Kind kind)
{
    return kind == Kind::Book ? 0 : 1;
}

// Scans the whole set linearly; the stable sort by MIESIAC keeps rows of one month in their order
// within the set.
QList<int> rowsIn(const RowSet& rows, qint64 asset, Kind kind, int rok)
{
    QList<int> out;
    const QString code = kindCode(kind);
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows.at(i);
        if (r.integer(QStringLiteral("ID_SRODKA")) == asset &&
            r.str(QStringLiteral("RODZAJ_AMORT")) == code &&
            r.integer(QStringLiteral("ROK")) == rok)
            out.append(i);
    }
    std::stable_sort(out.begin(), out.end(), [&rows](int a, int b) {
        return rows.at(a).integer(kMonth) < rows.at(b).integer(kMonth);
    });
    return out;
}

QList<PeriodAmount> periodAmounts(const RowSet& rows, const QList<int>& indexes)
{
    QList<PeriodAmount> out;
    for (int i : indexes)
        out.append({static_cast<int>(rows.at(i).integer(kMonth)), rows.at(i).num(kKwota)});
    return out;
}

// The value-change snapshot of the event and kind: in the set already, or read in.
int snapshotIndex(RespreadTarget& target, qint64 event, Kind kind)
{
    // LONG1 must be set as well as equal, so a snapshot row with a null LONG1 never matches.
    const auto matches = [event, kind](const Row& r) {
        return r.integer(QStringLiteral("ID_WYD")) == event && !r.isNull(QStringLiteral("LONG1")) &&
               r.integer(QStringLiteral("LONG1")) == kindNumber(kind);
    };
    const int found = target.snapshots.indexWhere(matches);
    // A snapshot appended by SavePlanSnapshot and not yet saved is found here before the database
    // is asked.
    if (found >= 0)
        return found;
    const int first = target.snapshots.size();
    target.snapshots.load(target.firm, QStringLiteral("ID_WYD = :e AND LONG1 = :k"),
                          {{QStringLiteral("e"), event}, {QStringLiteral("k"), kindNumber(kind)}});
    // load appends, so the first newly loaded row sits at the old size. When several rows match,
    // only that first one is used; when none do, the result is -1.
    return target.snapshots.size() > first ? first : -1;
}

// The highest stored identifier + 1 for book, + 2 for tax, above every identifier the set
// holds already: snapshots of one operation never share one before the save numbers them.
qint64 provisionalSnapshotId(RespreadTarget& target, Kind kind)
{
    // Example: a stored maximum of 40 and an empty set give 41 for book and 42 for tax. If the tax
    // snapshot (42) was taken first, a later book snapshot gets 43 from the set.
    const qint64 highest =
        target.firm.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tables::PlanSnapshots))
            .toLongLong();
    qint64 inSet = 0;
    for (int i = 0; i < target.snapshots.size(); ++i)
        inSet = std::max(inSet, target.snapshots.at(i).integer(QStringLiteral("ID")));
    return std::max(highest + 1 + kindNumber(kind), inSet + 1);
}

} // namespace

double PlanOpeningAdjustment(RespreadTarget& target, Kind kind, int rok)
{
    // Looks up the kind's plan event whose LONG3 holds the year and returns its KWOTA15, or 0 when
    // there is none.
    const auto row = target.firm.firstRow(
        QStringLiteral("SELECT KWOTA15 FROM %1 WHERE ID_SRODKA = :a AND TYP = :t AND LONG3 = :r")
            .arg(tables::Events),
        {{QStringLiteral("a"), target.asset()},
         {QStringLiteral("t"), kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan},
         {QStringLiteral("r"), rok}});
    return row ? row->num(QStringLiteral("KWOTA15")) : 0.0;
}

QList<int> YearPlanRows(RespreadTarget& target, Kind kind, int rok)
{
    QList<int> rows = rowsIn(target.planRows, target.asset(), kind, rok);
    // Rows already in the set win, so once they are loaded their edits are never replaced by a
    // reload. A kind with no rows causes a new query on every call.
    if (!rows.isEmpty())
        return rows;
    target.planRows.load(target.firm,
                         QStringLiteral("ID_SRODKA = :a AND RODZAJ_AMORT = :k AND ROK = :r"),
                         {{QStringLiteral("a"), target.asset()},
                          {QStringLiteral("k"), kindCode(kind)},
                          {QStringLiteral("r"), rok}},
                         QStringLiteral("MIESIAC, ID"));
    // The set is scanned again after the load, which returns indexes for the rows just loaded.
    return rowsIn(target.planRows, target.asset(), kind, rok);
}

int PlanEventIndex(RespreadTarget& target, const PlanYear& year, Kind kind)
{
    const EventFilter filter{target.asset(),
                             kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan,
                             year.context.EndDate,
                             year.context.StartDate,
                             true,
                             std::nullopt};
    const QList<Row> plans = MatchingEvents(target.firm, filter);
    if (plans.isEmpty())
        return -1;
    // An event already in the set is reused, so its pending edits stay. Otherwise the database row
    // is adopted into the set and its new index is returned.
    const int i = target.events.indexOfId(plans.first().integer(QStringLiteral("ID")));
    return i >= 0 ? i : target.events.adopt(plans.first());
}

PlanYear PlanYearHolding(const PlanYear& working, const QDate& date)
{
    const std::optional<FiscalYearRow> row =
        FiscalYearOf(FiscalYearList(working.fiscalYears), date);
    if (!row)
        throw ValidationError(QStringLiteral("Data %1 nie należy do żadnego roku obrotowego.")
                                  .arg(date.toString(QStringLiteral("dd.MM.yyyy"))));
    return PlanYear::make(working.fiscalYears, row->rok, working.operationDate);
}

std::array<double, MaxPeriods> SummedCorrections(RespreadTarget& target, Kind kind)
{
    QStringList sums;
    // A single SQL row sums KWOTA1 to KWOTA(MaxPeriods) over the correction events dated within
    // the working year, aliased K1 and on for reading back.
    for (int n = 1; n <= MaxPeriods; ++n)
        sums << QStringLiteral("SUM(KWOTA%1) As K%1").arg(n);
    const FiscalYearContext& c = target.year.context;
    const auto row = target.firm.firstRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID_SRODKA=:Ids AND TYP=:Typ AND DATA1>=:DataOd "
                       "AND DATA1<=:DataDo")
            .arg(sums.join(QStringLiteral(", ")), tables::Events),
        {{QStringLiteral("Ids"), target.asset()},
         {QStringLiteral("Typ"),
          kind == Kind::Book ? EventType::BookPlanCorrection : EventType::TaxPlanCorrection},
         {QStringLiteral("DataOd"), c.StartDate},
         {QStringLiteral("DataDo"), c.EndDate}});
    // When no row comes back, every sum stays 0.
    std::array<double, MaxPeriods> out{};
    for (int n = 1; row && n <= MaxPeriods; ++n)
        out[size_t(n - 1)] = row->num(QStringLiteral("K%1").arg(n));
    return out;
}

std::optional<double> RewriteStoredPlan(RespreadTarget& target, const PlanYear& year,
                                        const Row* event, Kind kind,
                                        const RespreadPlanInputs& amounts, char frequency)
{
    const RewriteFrame frame{frequency, amounts.months.set, year.context.MonthCount,
                             PlanOpeningAdjustment(target, kind, year.context.Year)};
    const QList<int> indexes = YearPlanRows(target, kind, year.context.Year);
    if (indexes.isEmpty())
        return std::nullopt;
    // The value 0 stands for no event and is used only when `event` is set.
    const qint64 eventId = event ? event->integer(QStringLiteral("ID")) : 0;
    // The snapshot is taken from the rows as they are before rewriting; a restoring rewrite takes
    // none.
    if (event && !amounts.inputs.restore)
        SavePlanSnapshot(target, eventId, kind);
    QList<RespreadRow> rows;
    for (int i : indexes) {
        const Row& r = target.planRows.at(i);
        const QString state = r.str(QStringLiteral("UMORZENIE"));
        // An empty UMORZENIE state is passed on as 'N'.
        rows.append({r.num(kKwota), state.isEmpty() ? 'N' : state.at(0).toLatin1()});
    }
    const RewrittenPlan out = RewritePlanRows(rows, amounts.inputs, frame);
    // out.rows is read position by position against indexes, and only an amount or state that
    // changed is written.
    for (int n = 0; n < indexes.size(); ++n) {
        if (out.rows.at(n).amount != rows.at(n).amount)
            target.planRows.setValue(indexes.at(n), kKwota, out.rows.at(n).amount);
        if (out.rows.at(n).state != rows.at(n).state)
            target.planRows.setValue(indexes.at(n), QStringLiteral("UMORZENIE"),
                                     QString(QLatin1Char(out.rows.at(n).state)));
    }
    // The snapshot is applied after the rewrite, so its amounts are the last ones written.
    if (event && amounts.inputs.restore)
        RestorePlanSnapshot(target, eventId, kind);
    return out.planned;
}

void SavePlanSnapshot(RespreadTarget& target, qint64 event, Kind kind)
{
    // Takes the rows of the working year (target.year) in month order.
    const QList<int> indexes = YearPlanRows(target, kind, target.year.context.Year);
    const PlanSnapshot amounts = TakeSnapshot(periodAmounts(target.planRows, indexes));
    Row row;
    // The identifier is provisional; numberNewRowsOnSave marks new rows to be numbered when the
    // set is saved.
    row.set(QStringLiteral("ID"), provisionalSnapshotId(target, kind));
    row.set(QStringLiteral("ID_WYD"), event);
    row.set(QStringLiteral("LONG1"), kindNumber(kind));
    for (int m = 1; m <= SnapshotPeriods; ++m)
        row.set(QStringLiteral("KWOTA%1").arg(m), amounts[size_t(m - 1)]);
    target.snapshots.append(row);
    target.snapshots.numberNewRowsOnSave();
}

void RestorePlanSnapshot(RespreadTarget& target, qint64 event, Kind kind)
{
    // When the event and kind have no snapshot, the rows stay unchanged.
    const int s = snapshotIndex(target, event, kind);
    if (s < 0)
        return;
    PlanSnapshot kept{};
    for (int m = 1; m <= SnapshotPeriods; ++m)
        kept[size_t(m - 1)] = target.snapshots.at(s).num(QStringLiteral("KWOTA%1").arg(m));
    const QList<int> indexes = YearPlanRows(target, kind, target.year.context.Year);
    const QList<PeriodAmount> now = periodAmounts(target.planRows, indexes);
    // RestoreSnapshot gives one amount per current row from the kept amounts, and only the ones
    // that differ are written.
    const QList<PeriodAmount> back = RestoreSnapshot(now, kept);
    for (int n = 0; n < indexes.size(); ++n)
        if (back.at(n).amount != now.at(n).amount)
            target.planRows.setValue(indexes.at(n), kKwota, back.at(n).amount);
    // The snapshot is removed from the set once it has been applied.
    target.snapshots.remove(s);
}

} // namespace vorn
