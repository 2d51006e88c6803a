#include "operations/AssetFacts.h"

#include "common/Domain.h"
#include "depreciation/DepreciationRules.h"
#include "operations/EventWriter.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

namespace vorn {

bool AssetFacts::sold() const
{
    return kod() == kAssetSold;
}

bool AssetFacts::liquidated() const
{
    return kod() == kAssetLiquidated;
}

bool AssetFacts::hasTax() const
{
    return HasTaxDepreciation(row);
}

bool AssetFacts::fullyDepreciated(Kind k) const
{
    return IsFullyDepreciated(kind(k));
}

bool AssetFacts::yearDone(Kind k) const
{
    return fullyDepreciated(k) || (method(k) != kMethodOneOff && !plannedLeft(k));
}

QChar AssetFacts::method(Kind k) const
{
    return row.chr(KindColumns::of(k).method);
}

QDate AssetFacts::start(Kind k) const
{
    return row.date(KindColumns::of(k).start);
}

std::optional<AssetFacts> ReadAssetFacts(Database& firm, const FiscalYearContext& year,
                                         qint64 asset)
{
    const QVariantMap byId{{QStringLiteral("id"), asset}};
    const auto row =
        firm.firstRow(QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::Assets), byId,
                      FindTable(tables::Assets));
    if (!row)
        return std::nullopt;
    AssetFacts f;
    f.id = asset;
    f.row = *row;
    const QList<Row> events =
        firm.rows(QStringLiteral("SELECT TYP, DATA1 FROM %1 WHERE ID_SRODKA = :id AND TYP IN "
                                 "(%2, %3, %4)")
                      .arg(tables::Events)
                      .arg(EventType::Acceptance)
                      .arg(EventType::BookPlan)
                      .arg(EventType::TaxPlan),
                  byId);
    for (const Row& e : events) {
        const int type = int(e.integer(QStringLiteral("TYP")));
        const QDate d = e.date(QStringLiteral("DATA1"));
        const bool inYear = d.isValid() && d >= year.StartDate && d <= year.EndDate;
        if (type == EventType::Acceptance) {
            f.accepted = true;
        } else if (type == EventType::BookPlan) {
            f.bookPlanEver = true;
            f.bookPlanOfYear = f.bookPlanOfYear || inYear;
        } else {
            f.taxPlanEver = true;
            f.taxPlanOfYear = f.taxPlanOfYear || inYear;
        }
    }
    const QList<Row> planned = firm.rows(
        QStringLiteral("SELECT DISTINCT RODZAJ_AMORT FROM %1 WHERE ID_SRODKA = :id AND ROK = "
                       ":rok AND UMORZENIE = :u")
            .arg(tables::PlanRows),
        {{QStringLiteral("id"), asset},
         {QStringLiteral("rok"), year.Year},
         {QStringLiteral("u"), QString(kPeriodPlanned)}});
    for (const Row& p : planned) {
        const QChar k = p.chr(QStringLiteral("RODZAJ_AMORT"));
        if (k == kBookKind)
            f.bookPlannedLeft = true;
        else if (k == kTaxKind)
            f.taxPlannedLeft = true;
    }
    return f;
}

} // namespace vorn
