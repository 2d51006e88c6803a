/*
 * Builds PlanAsset records holding an asset's identity, its book and tax values and its event
 * history. The records come either from a row the caller already holds or from the assets and
 * events tables for a list of identifiers. ReadPlanAssets sorts the identifiers and works through
 * them in slices of kIdBatch. For each slice it first groups the events by asset, then reads the
 * asset rows and gives each asset the events gathered for it. Both kinds go through one helper,
 * which picks the book or tax column names.
 */
#include "operations/PlanAssets.h"

#include "operations/EventWriter.h"
#include "store/Database.h"
#include "store/IdLists.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QSet>
#include <algorithm>

namespace vorn {

namespace {

// Produces the SELECT list for asset rows. It starts with the fixed identity and value columns,
// then adds the eleven per-kind columns named by KindColumns, book first and tax second, joined by
// commas.
QString assetColumns()
{
    QStringList columns{QStringLiteral("ID"),
                        QStringLiteral("OKRESLENIE"),
                        QStringLiteral("NUMER_EWID"),
                        QStringLiteral("WARTOSC_POCZ"),
                        QStringLiteral("DOTYCHCZAS_UMORZ"),
                        QStringLiteral("POD_WARTOSC_POCZ"),
                        QStringLiteral("POD_DOT_UMORZ")};
    for (Kind kind : {Kind::Book, Kind::Tax}) {
        const KindColumns& c = KindColumns::of(kind);
        columns << c.grossValue << c.accumulated << c.writeDowns << c.method << c.rate
                << c.coefficient << c.frequency << c.useMonths << c.start << c.oneOffAmount
                << c.oneOffMode;
    }
    return columns.join(QLatin1Char(','));
}

// Fills one kind's values. The parameters come from KindParameters::fromRow. The opening value and
// the accumulation before the plan come from WARTOSC_POCZ and DOTYCHCZAS_UMORZ for book, or from
// POD_WARTOSC_POCZ and POD_DOT_UMORZ for tax.
PlanKindValues kindValues(const Row& row, Kind kind)
{
    PlanKindValues v;
    v.parameters = KindParameters::fromRow(row, kind);
    const bool book = kind == Kind::Book;
    v.initialValue =
        row.num(book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ"));
    v.accumulatedBefore =
        row.num(book ? QStringLiteral("DOTYCHCZAS_UMORZ") : QStringLiteral("POD_DOT_UMORZ"));
    return v;
}

} // namespace

// Fills the same fields as the loop in ReadPlanAssets, but takes the asset row and its event rows
// from the caller instead of querying.
PlanAsset PlanAssetFromRow(const Row& row, const QList<Row>& events)
{
    PlanAsset a;
    a.id = row.integer(QStringLiteral("ID"));
    a.name = row.str(QStringLiteral("OKRESLENIE"));
    a.inventoryNumber = row.str(QStringLiteral("NUMER_EWID"));
    a.hasTax = HasTaxDepreciation(row);
    a.book = kindValues(row, Kind::Book);
    a.tax = kindValues(row, Kind::Tax);
    a.events = AssetEvents::fromRows(events);
    return a;
}

QList<PlanAsset> ReadPlanAssets(Database& firm, const QList<qint64>& ids)
{
    // The identifiers are sorted once before slicing, so the output stays in identifier order
    // across all batches.
    const QList<qint64> ordered = InIdOrder(ids);
    const TableDef* assets = FindTable(tables::Assets);
    const TableDef* events = FindTable(tables::Events);
    const QString columns = assetColumns();
    QList<PlanAsset> out;
    out.reserve(ordered.size());
    // Worked example with a batch of 300 and 750 identifiers: the slices cover positions 0–299,
    // 300–599 and 600–749, because mid stops at the end of the list.
    for (qsizetype from = 0; from < ordered.size(); from += kIdBatch) {
        const QList<qint64> part = ordered.mid(from, kIdBatch);
        // Both queries test each row against this set, so only identifiers of the current slice
        // are kept.
        const QSet<qint64> wanted(part.begin(), part.end());
        QVariantMap params;
        QHash<qint64, std::vector<AssetEvent>> history;
        // Events are read before assets, so an asset's history is complete by the time the asset
        // is built. ORDER BY ID keeps each history in event-identifier order.
        for (const Row& e : firm.rows(
                 QStringLiteral("SELECT ID, ID_SRODKA, TYP, DATA1, DATA3, DATA4, KWOTA1, KWOTA5, "
                                "KWOTA11 FROM %1 WHERE %2 ORDER BY ID")
                     .arg(tables::Events, IdCondition(QStringLiteral("ID_SRODKA"), part, &params)),
                 params, events)) {
            const qint64 asset = e.integer(QStringLiteral("ID_SRODKA"));
            if (wanted.contains(asset))
                history[asset].push_back(AssetEvent::fromRow(e));
        }
        // IdCondition adds its bound values to params, so the map is emptied before the asset
        // query builds its own condition.
        params.clear();
        for (const Row& row : firm.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY ID")
                                            .arg(columns, tables::Assets,
                                                 IdCondition(QStringLiteral("ID"), part, &params)),
                                        params, assets)) {
            PlanAsset a;
            a.id = row.integer(QStringLiteral("ID"));
            if (!wanted.contains(a.id))
                continue;
            a.name = row.str(QStringLiteral("OKRESLENIE"));
            a.inventoryNumber = row.str(QStringLiteral("NUMER_EWID"));
            a.hasTax = HasTaxDepreciation(row);
            a.book = kindValues(row, Kind::Book);
            a.tax = kindValues(row, Kind::Tax);
            // take moves the history out of the hash. An asset without events gets an empty
            // history.
            a.events = AssetEvents(history.take(a.id));
            out << std::move(a);
        }
    }
    return out;
}

} // namespace vorn
