#include "operations/PlanRows.h"

#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/TableDef.h"
#include "store/Tables.h"

namespace vorn {

namespace {

QString kindCode(Kind kind)
{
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
    const int first = planRows.size();
    planRows.load(firm, QStringLiteral("ID_WYDARZENIE = :e"), {{QStringLiteral("e"), event}});
    while (planRows.size() > first)
        planRows.remove(planRows.size() - 1);
}

} // namespace vorn
