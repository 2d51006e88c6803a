/*
 * Reads and removes the stored rows of an asset's depreciation plan. PlanExists and StoredPlanRows
 * query the plan table directly and change nothing. DeletePlanOfEvent works on the operation's
 * plan row set, so its removals take effect with the operation's save.
 */
#include "operations/PlanRows.h"

#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QSet>

namespace vorn {

namespace {

QString kindCode(Kind kind)
{
    // Maps the kind to the code stored in RODZAJ_AMORT.
    return QString(kind == Kind::Book ? kBookKind : kTaxKind);
}

} // namespace

StoredPlan PlanExists(Database& firm, const FiscalYearContext& working, qint64 asset, Kind kind,
                      int rok)
{
    StoredPlan plan;
    const QList<Row> rows =
        firm.rows(QStringLiteral("SELECT ID_WYDARZENIE, UMORZENIE FROM %1 WHERE ID_SRODKA = :a AND "
                                 "RODZAJ_AMORT = :k AND ROK = :r ORDER BY ID")
                      .arg(tables::PlanRows),
                  {{QStringLiteral("a"), asset},
                   {QStringLiteral("k"), kindCode(kind)},
                   {QStringLiteral("r"), rok == 0 ? working.Year : rok}});
    // Rows come in ID order, so determination is the event of the lowest-ID row that has one.
    // writtenOff is set once any row has the written-off state.
    for (const Row& r : rows) {
        plan.exists = true;
        plan.writtenOff =
            plan.writtenOff || r.chr(QStringLiteral("UMORZENIE")) == kPeriodWrittenOff;
        if (!plan.determination && !r.isNull(QStringLiteral("ID_WYDARZENIE")))
            plan.determination = r.integer(QStringLiteral("ID_WYDARZENIE"));
    }
    return plan;
}

QList<Row> StoredPlanRows(Database& firm, qint64 asset, std::optional<Kind> kind,
                          std::optional<int> rok)
{
    QString sql = QStringLiteral("SELECT ID, ID_SRODKA, ROK, MIESIAC, KWOTA, RODZAJ_AMORT, "
                                 "UMORZENIE, ID_WYDARZENIE FROM %1 WHERE ID_SRODKA = :a")
                      .arg(tables::PlanRows);
    QVariantMap params{{QStringLiteral("a"), asset}};
    // Each filter is added only when given; without both, every plan row of the asset is returned,
    // ordered by kind code first.
    if (kind) {
        sql += QStringLiteral(" AND RODZAJ_AMORT = :k");
        params.insert(QStringLiteral("k"), kindCode(*kind));
    }
    if (rok) {
        sql += QStringLiteral(" AND ROK = :r");
        params.insert(QStringLiteral("r"), *rok);
    }
    sql += QStringLiteral(" ORDER BY RODZAJ_AMORT, ROK, MIESIAC, ID");
    return firm.rows(sql, params, FindTable(tables::PlanRows));
}

void DeletePlanOfEvent(Database& firm, RowSet& planRows, qint64 event)
{
    const auto ofEvent = [event](const Row& r) {
        return r.integer(QStringLiteral("ID_WYDARZENIE")) == event;
    };
    // Rows the operation already holds (changed by an earlier step of it) go as they stand.
    QSet<qint64> held;
    // After each removal the search resumes at the same index.
    for (int i = planRows.indexWhere(ofEvent); i >= 0; i = planRows.indexWhere(ofEvent, i)) {
        held.insert(planRows.at(i).integer(QStringLiteral("ID")));
        planRows.remove(i);
    }
    const QList<Row> stored =
        firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID_WYDARZENIE = :e").arg(tables::PlanRows),
                  {{QStringLiteral("e"), event}});
    // Stored rows of the event that the set does not hold yet are adopted and removed at once, so
    // the save treats them like the held ones. A row the set already holds by ID but no longer
    // under this event, re-pointed by an earlier step, is left as the set has it.
    for (const Row& r : stored) {
        const qint64 id = r.integer(QStringLiteral("ID"));
        if (!held.contains(id) && planRows.indexOfId(id) < 0)
            planRows.remove(planRows.adopt(r));
    }
}

} // namespace vorn
