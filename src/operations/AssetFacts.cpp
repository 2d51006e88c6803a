/*
 * Gathers what operation checks need about assets: the register row, the acceptance and plan
 * events, and whether planned rows remain in the working year. readBatch runs three queries for
 * one batch of identifiers. ReadAssetFactsOf cuts a list into batches of kIdBatch, and
 * ReadAssetFacts reads a single asset through it. AssetFactsInBatches rereads only when a loop
 * steps outside the batch it holds. The accessors derive sale, liquidation, tax, full depreciation
 * and year-done states from the row and the flags.
 */
#include "operations/AssetFacts.h"

#include "common/Domain.h"
#include "depreciation/DepreciationRules.h"
#include "operations/EventWriter.h"
#include "store/Database.h"
#include "store/IdLists.h"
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
    // A linear asset with no planned row left this year is done. A one-off asset with none left is
    // done only once fully depreciated.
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

namespace {

void noteEvent(AssetFacts& f, const Row& e, const FiscalYearContext& year)
{
    const int type = int(e.integer(QStringLiteral("TYP")));
    const QDate d = e.date(QStringLiteral("DATA1"));
    // An event without a valid date counts only for the "ever" flags.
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

void notePlanned(AssetFacts& f, const Row& p)
{
    const QChar k = p.chr(QStringLiteral("RODZAJ_AMORT"));
    if (k == kBookKind)
        f.bookPlannedLeft = true;
    else if (k == kTaxKind)
        f.taxPlannedLeft = true;
}

// One batch: three statements whatever the number of assets in it.
void readBatch(Database& firm, const FiscalYearContext& year, const QList<qint64>& ids,
               QHash<qint64, AssetFacts>& out)
{
    QVariantMap params;
    // The same parameters and IN list serve all three queries; rok and u are added only before the
    // third.
    const QString in = IdParameters(ids, &params);
    for (const Row& r :
         firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2)").arg(tables::Assets, in),
                   params, FindTable(tables::Assets))) {
        AssetFacts f;
        f.id = r.integer(QStringLiteral("ID"));
        f.row = r;
        // An identifier missing from the register gets no entry, so its event and plan rows are
        // dropped by the lookups below.
        out.insert(f.id, f);
    }
    for (const Row& e :
         firm.rows(QStringLiteral("SELECT ID_SRODKA, TYP, DATA1 FROM %1 WHERE ID_SRODKA IN (%2) "
                                  "AND TYP IN (%3, %4, %5)")
                       .arg(tables::Events, in)
                       .arg(EventType::Acceptance)
                       .arg(EventType::BookPlan)
                       .arg(EventType::TaxPlan),
                   params))
        if (auto f = out.find(e.integer(QStringLiteral("ID_SRODKA"))); f != out.end())
            noteEvent(*f, e, year);
    params.insert(QStringLiteral("rok"), year.Year);
    params.insert(QStringLiteral("u"), QString(kPeriodPlanned));
    for (const Row& p : firm.rows(
             QStringLiteral("SELECT DISTINCT ID_SRODKA, RODZAJ_AMORT FROM %1 WHERE ID_SRODKA IN "
                            "(%2) AND ROK = :rok AND UMORZENIE = :u")
                 .arg(tables::PlanRows, in),
             params))
        if (auto f = out.find(p.integer(QStringLiteral("ID_SRODKA"))); f != out.end())
            notePlanned(*f, p);
}

} // namespace

std::optional<AssetFacts> ReadAssetFacts(Database& firm, const FiscalYearContext& year,
                                         qint64 asset)
{
    const QHash<qint64, AssetFacts> read = ReadAssetFactsOf(firm, year, {asset});
    const auto it = read.constFind(asset);
    if (it == read.cend())
        return std::nullopt;
    return *it;
}

QHash<qint64, AssetFacts> ReadAssetFactsOf(Database& firm, const FiscalYearContext& year,
                                           const QList<qint64>& assets)
{
    QHash<qint64, AssetFacts> out;
    // With a batch size of B, 2B+1 identifiers give three batches, the last holding one
    // identifier.
    for (qsizetype from = 0; from < assets.size(); from += kIdBatch)
        readBatch(firm, year, assets.mid(from, kIdBatch), out);
    return out;
}

AssetFactsInBatches::AssetFactsInBatches(Database& firm, const FiscalYearContext& year,
                                         const QList<qint64>& ids)
    : m_firm(firm), m_year(year), m_ids(ids)
{
}

const AssetFacts* AssetFactsInBatches::at(qsizetype i)
{
    if (i < 0 || i >= m_ids.size())
        return nullptr;
    // Batches start at multiples of kIdBatch. Were it 50, i = 123 would read positions 100 to 149.
    // Stepping back into an earlier batch reads again.
    if (m_first < 0 || i < m_first || i >= m_first + kIdBatch) {
        m_first = i - i % kIdBatch;
        m_read = ReadAssetFactsOf(m_firm, m_year, m_ids.mid(m_first, kIdBatch));
    }
    const auto found = m_read.constFind(m_ids.at(i));
    // The pointer lives in m_read, so it stays valid only until a later call reads another batch.
    return found == m_read.cend() ? nullptr : &*found;
}

} // namespace vorn
