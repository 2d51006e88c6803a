/*
 * Builds the rows of the fixed-asset register printed for the book of revenue and expenses, for
 * one kind of depreciation in the working year. BuildKpirRegister reads the assets, their
 * write-off, revaluation, sale and liquidation events and the firm's fiscal years, then orders the
 * assets and turns each one into a KpirRow with rowOf. KpirDisposalDate decides each asset's
 * disposal date and reports when that date comes from a liquidation. Those liquidations are
 * gathered by row index, and their causes are read in one batched pass afterwards.
 */
#include "reports/KpirRegister.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/AssetEvents.h"
#include "depreciation/EventSums.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

// Caps the number of identifiers placed in one IN list.
constexpr qsizetype kBatch = 500;

const QString kEventColumns =
    QStringLiteral("ID, ID_SRODKA, TYP, DATA1, DATA3, DATA4, KWOTA1, KWOTA5, KWOTA11");

// The causes written in the liquidation documents, by the liquidation event.
QHash<qint64, QString> readCauses(Database& db, const QList<qint64>& liquidations)
{
    // Queries the liquidation identifiers in slices of kBatch, so 1200 liquidations take three
    // queries: 500, 500 and 200.
    QHash<qint64, QString> causes;
    const TableDef* table = FindTable(tables::LiquidationDetails);
    for (qsizetype i = 0; i < liquidations.size(); i += kBatch) {
        const QString sql =
            QStringLiteral("SELECT ID, ID_WYD, PRZYCZYNY FROM %1 WHERE ID_WYD IN (%2) ORDER BY ID")
                .arg(tables::LiquidationDetails, IdList(liquidations.mid(i, kBatch)));
        for (const Row& row : db.rows(sql, {}, table)) {
            const qint64 event = row.integer(QStringLiteral("ID_WYD"));
            // Rows arrive in ID order, so when one liquidation has several documents the cause
            // from the lowest ID wins.
            if (!causes.contains(event))
                causes.insert(event, row.str(QStringLiteral("PRZYCZYNY")));
        }
    }
    return causes;
}

QList<Row> ofTypes(const QList<Row>& events, const QList<int>& types)
{
    QList<Row> out;
    for (const Row& e : events)
        if (types.contains(int(e.integer(QStringLiteral("TYP")))))
            out << e;
    return out;
}

// Reads the value, rate, coefficient, write-down and accumulated columns for the book or tax kind
// through KindColumns. Only the initial value picks its column by name here.
KpirRow rowOf(const Row& a, Kind kind, const QList<Row>& events,
              const QList<FiscalYearRow>& fiscalYears, const FiscalYearContext& year,
              qint64* liquidation)
{
    const bool book = kind == Kind::Book;
    const KindColumns& k = KindColumns::of(kind);
    KpirRow r;
    r.id = a.integer(QStringLiteral("ID"));
    r.DATANAB = a.date(QStringLiteral("DATA_NABYCIA"));
    r.DATAPRZYJ = a.date(QStringLiteral("DATA_PRZYJ"));
    r.NRDOWNAB = a.str(QStringLiteral("DOWOD_NABYCIA"));
    r.OKRESLENIE = a.str(QStringLiteral("OKRESLENIE"));
    r.KRST = a.str(QStringLiteral("KRST"));
    r.WARTPOCZ = a.num(book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ"));
    // The subtraction is done in long double before rounding to two places, so 10000.10 less
    // 500.05 gives 9500.05.
    r.WARTZAKT =
        RoundAmount(2, static_cast<long double>(a.num(k.grossValue)) - a.num(k.writeDowns));
    r.STAWKA = a.num(k.rate);
    r.WSPOLCZ = a.num(k.coefficient);
    const QList<int> writeOffs{book ? EventType::BookWriteOff : EventType::TaxWriteOff,
                               EventType::Revaluation};
    // Write-offs of the kind and revaluations are both passed to YearWriteOffs, which sums them
    // for the working year against the firm's fiscal years.
    r.UMORZWROKU =
        RoundAmount(2, YearWriteOffs(kind, AssetEvents::fromRows(ofTypes(events, writeOffs)),
                                     fiscalYears, year.Year));
    r.ZAKTUMORZ = a.num(k.accumulated);
    r.DATALIKW = KpirDisposalDate(ofTypes(events, {EventType::Sale, EventType::Liquidation}),
                                  year.EndDate, liquidation);
    return r;
}

} // namespace

QDate KpirDisposalDate(const QList<Row>& events, const QDate& yearEnd, qint64* liquidation)
{
    // Returns the first event of the type in the order given, which the caller supplies in
    // identifier order.
    const auto first = [&](int type) -> const Row* {
        for (const Row& e : events)
            if (e.integer(QStringLiteral("TYP")) == type)
                return &e;
        return nullptr;
    };
    const Row* sale = first(EventType::Sale);
    // A sale always takes precedence. If the first sale is dated after yearEnd, the result is null
    // even when a liquidation falls inside the year.
    const Row* disposal = sale ? sale : first(EventType::Liquidation);
    // The output is reset before any early return, so it stays 0 whenever no liquidation date is
    // returned.
    if (liquidation)
        *liquidation = 0;
    if (!disposal)
        return {};
    const QDate date = disposal->date(QStringLiteral("DATA1"));
    if (!date.isValid() || date > yearEnd)
        return {};
    if (liquidation && !sale)
        *liquidation = disposal->integer(QStringLiteral("ID"));
    return date;
}

// Collects row indexes of liquidated assets during the loop, then fills PRZYCZYNY for those rows
// after one batched read of the causes.
KpirData BuildKpirRegister(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                           const QString& sortColumn, bool sortDescending, ProgressSink* progress)
{
    Database& db = workplace.firm;
    const QHash<qint64, Row> rows = ReadAssets(db, assets, QStringLiteral("*"));
    const QHash<qint64, QList<Row>> events =
        ReadEvents(db, assets,
                   {kind == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff,
                    EventType::Revaluation, EventType::Liquidation, EventType::Sale},
                   kEventColumns);
    const QList<FiscalYearRow> fiscalYears = FirmFiscalYears(db).fiscalYears();

    const QList<Row> ordered =
        OrderedAssetRows(rows, RegisterSortColumn(sortColumn), sortDescending);

    KpirData data;
    data.kind = kind;
    data.year = workplace.year.Year;
    // The key is the position in data.rows, which is valid because rows are only ever appended.
    QHash<int, qint64> liquidations; // row index -> liquidation event
    if (progress)
        progress->start(QStringLiteral("Ewidencja dla KPiR"),
                        QStringLiteral("Przygotowywanie danych"), int(ordered.size()));
    for (const Row& a : ordered) {
        const qint64 id = a.integer(QStringLiteral("ID"));
        if (progress) {
            progress->setText(a.str(QStringLiteral("OKRESLENIE")));
            progress->step();
        }
        qint64 liquidation = 0;
        data.rows << rowOf(a, kind, events.value(id), fiscalYears, workplace.year, &liquidation);
        if (liquidation)
            liquidations.insert(int(data.rows.size()) - 1, liquidation);
    }
    const QHash<qint64, QString> causes = readCauses(db, liquidations.values());
    for (auto it = liquidations.constBegin(); it != liquidations.constEnd(); ++it)
        data.rows[it.key()].PRZYCZYNY = causes.value(it.value());
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
