/*
 * Builds the asset card: for each selected asset, its identification and one row per fiscal year
 * of depreciation of the book or tax kind. BuildAssetCard reads in bulk the register columns, the
 * relevant events, the place names and the acceptance document numbers, orders the assets, and
 * fills one AssetCardAsset per asset. AssetCardRows chooses between a single oneOffRow for a
 * one-off asset and one planRow per plan event. planRow starts from the amounts stored in the plan
 * event and subtracts the impairment write-downs, net of reversals, as they stood around the
 * plan's calendar year. Row IDs are numbered across the whole card.
 */
#include "reports/AssetCard.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "common/Money.h"
#include "operations/EventQueries.h"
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

// Both kinds' columns are listed, so one read serves either kind; WithSortColumn adds the sort
// column when needed.
const QString kAssetColumns = QStringLiteral(
    "ID, OKRESLENIE, NUMER_EWID, KRST, DATA_NABYCIA, DOWOD_NABYCIA, IDUZYT, KOD, ID_PRZYJ, "
    "WARTOSC_POCZ, POD_WARTOSC_POCZ, WART_ZAKT, POD_WARTOSC_ZAKT, ODPISY_AKT, POD_ODPISY_AKT, "
    "ZAKTUAL_UMORZ, POD_ZAKTUAL_UMORZ, METODA_AMORT, POD_METODA_AMORT, STAWKA, POD_STAWKA, "
    "WSPOLCZYNNIK, POD_WSPOLCZYNNIK, KWOTABOB, KWOTABOP, ULGA, POD_ULGA");
// A plan event holds its rate, coefficient and method in KWOTA1, KWOTA2 and KWOTA7, its year in
// LONG3, and its values in KWOTA9 to KWOTA13; write-downs hold the kind's amount in KWOTA1 or
// KWOTA13.
const QString kEventColumns =
    QStringLiteral("ID, ID_SRODKA, TYP, DATA1, DATA2, LONG3, KWOTA1, KWOTA2, KWOTA7, KWOTA9, "
                   "KWOTA10, KWOTA11, KWOTA12, KWOTA13");

// Printed where the place, the acceptance date or the acceptance document is unknown.
const QString kNone = QStringLiteral("BRAK");

// The columns of one kind that the card reads beside the common ones.
struct CardColumns
{
    // The header's initial-value column for the kind.
    QString initial;
    // The opening accumulated depreciation. oneOffRow adds relief to it to form U_P.
    QString opening;
    QString relief;
    // The event type of this kind's plans; it selects the card rows and is part of the event read.
    int planType;
    QString impairment; // the slot of a write-down event holding the kind's amount
};

const CardColumns& cardColumns(Kind kind)
{
    // Built once on first use and returned by reference, so callers may keep the reference.
    static const CardColumns book{QStringLiteral("WARTOSC_POCZ"), QStringLiteral("KWOTABOB"),
                                  QStringLiteral("ULGA"), EventType::BookPlan,
                                  QStringLiteral("KWOTA1")};
    static const CardColumns tax{QStringLiteral("POD_WARTOSC_POCZ"), QStringLiteral("KWOTABOP"),
                                 QStringLiteral("POD_ULGA"), EventType::TaxPlan,
                                 QStringLiteral("KWOTA13")};
    return kind == Kind::Book ? book : tax;
}

double R(long double value)
{
    // Rounds to two decimals. Callers pass long double so that sums and differences are formed
    // before rounding.
    return RoundAmount(2, value);
}

int typeOf(const Row& e)
{
    return int(e.integer(QStringLiteral("TYP")));
}

// Bounds of a fiscal year by its number; a year the table lacks is taken as the calendar year
// of that number.
DateRange fiscalBounds(const QList<FiscalYearRow>& years, int rok)
{
    for (const FiscalYearRow& y : years)
        if (y.rok == rok)
            return {y.dataPocz, y.dataKonca};
    // For example, if no row has number rok, the bounds run from 1 January to 31 December of rok.
    return {QDate(rok, 1, 1), QDate(rok, 12, 31)};
}

// The calendar year holding the first period of fiscal year `rok`.
DateRange planCalendarYear(const FiscalYearTable& years, int rok)
{
    const auto first = PeriodMonth(years, 1, rok);
    // If the first period has no month, the calendar year rok is used.
    return YearBounds(first ? QDate(first->year, first->month, 1) : QDate(rok, 1, 1));
}

// Impairment write-downs less their reversals dated up to the day.
double impairmentUpTo(const QList<Row>& events, const QString& slot, const QDate& day)
{
    long double sum = 0;
    for (const Row& e : events) {
        const int type = typeOf(e);
        if (type != EventType::WriteDown && type != EventType::WriteDownReversal)
            continue;
        const QDate d = e.date(QStringLiteral("DATA1"));
        // Undated events and events after the day are skipped; an event on the day itself counts.
        if (!d.isValid() || d > day)
            continue;
        // A reversal subtracts its amount, so a write-down of 3000 followed by a reversal of 1000
        // gives 2000.
        sum += type == EventType::WriteDown ? e.num(slot) : -e.num(slot);
    }
    return R(sum);
}

bool eventWithin(const QList<Row>& events, int type, const DateRange& range)
{
    for (const Row& e : events) {
        const QDate d = e.date(QStringLiteral("DATA1"));
        // Both bounds are inclusive.
        if (typeOf(e) == type && d.isValid() && d >= range.first && d <= range.last)
            return true;
    }
    return false;
}

AssetCardRow oneOffRow(const Row& asset, Kind kind, int workingYear, double yearWriteOffs)
{
    const KindColumns& k = KindColumns::of(kind);
    const CardColumns& c = cardColumns(kind);
    const QChar kod = asset.chr(QStringLiteral("KOD"));
    const double value = asset.num(k.grossValue);
    AssetCardRow r;
    r.STAWKA = asset.num(k.rate);
    r.WSPOLCZYNNIK = asset.num(k.coefficient);
    // The whole value is written off in the working year, unless the asset is liquidated or sold,
    // in which case the year's actual write-offs are used.
    r.U_K = (kod == kAssetLiquidated || kod == kAssetSold) ? R(yearWriteOffs) : R(value);
    r.ROCZNA_AM = r.U_K;
    // Code 2 prints as "Jednorazowa".
    r.METODA = 2;
    r.ROK = workingYear;
    r.W_B_P = R(value);
    r.U_P = R(static_cast<long double>(asset.num(c.opening)) + asset.num(c.relief));
    r.W_N_P = R(static_cast<long double>(r.W_B_P) - r.U_P);
    // For example, a value of 10000 with no write-downs, opening or relief gives W_B_P 10000, U_P
    // 0, W_N_P 10000, U_K 10000 and W_N_K 0.
    r.W_B_K = R(static_cast<long double>(value) - asset.num(k.writeDowns));
    r.W_N_K = R(static_cast<long double>(r.W_B_K) - r.U_K);
    return r;
}

AssetCardRow planRow(const Row& asset, const Row& plan, const QList<Row>& events, Kind kind,
                     const FiscalYearTable& years, const QList<FiscalYearRow>& yearRows)
{
    const CardColumns& c = cardColumns(kind);
    const QChar kod = asset.chr(QStringLiteral("KOD"));
    const int rok = int(plan.integer(QStringLiteral("LONG3")));
    const DateRange calendar = planCalendarYear(years, rok);
    // Values at the start of the year take write-downs up to the day before the calendar year;
    // values at the end take write-downs through its last day.
    const double before = impairmentUpTo(events, c.impairment, calendar.first.addDays(-1));
    const double atEnd = impairmentUpTo(events, c.impairment, calendar.last);

    AssetCardRow r;
    r.STAWKA = plan.num(QStringLiteral("KWOTA1"));
    r.WSPOLCZYNNIK = plan.num(QStringLiteral("KWOTA2"));
    // If KWOTA7 is null, METODA stays empty and CardMethodName prints nothing.
    if (!plan.isNull(QStringLiteral("KWOTA7")))
        r.METODA = plan.num(QStringLiteral("KWOTA7"));
    r.ROK = rok;
    // For example, a KWOTA9 of 50000 with a write-down of 2000 dated before the calendar year
    // gives W_B_P 48000.
    r.W_B_P = R(static_cast<long double>(plan.num(QStringLiteral("KWOTA9"))) - before);
    r.U_P = R(plan.num(QStringLiteral("KWOTA10")));
    r.W_N_P = R(static_cast<long double>(plan.num(QStringLiteral("KWOTA13"))) - before);

    // Disposal is checked against the fiscal year's bounds, whereas impairment is checked against
    // the calendar year.
    const DateRange fiscal = fiscalBounds(yearRows, rok);
    const bool gone =
        (kod == kAssetLiquidated && eventWithin(events, EventType::Liquidation, fiscal)) ||
        (kod == kAssetSold && eventWithin(events, EventType::Sale, fiscal));
    // For a year in which the asset was disposed of, W_B_K, U_K and ROCZNA_AM stay 0, so W_N_K
    // ends at 0.
    if (!gone) {
        r.W_B_K = R(static_cast<long double>(plan.num(QStringLiteral("KWOTA11"))) - atEnd);
        r.U_K = R(plan.num(QStringLiteral("KWOTA12")));
        // The annual amount is the growth in accumulated depreciation; for example, U_P 12000 and
        // U_K 18000 give 6000.
        r.ROCZNA_AM = R(static_cast<long double>(r.U_K) - r.U_P);
    }
    r.W_N_K = R(static_cast<long double>(r.W_B_K) - r.U_K);
    return r;
}

} // namespace

QString CardMethodName(std::optional<double> code)
{
    if (!code)
        return {};
    // The code is rounded, so 1.0000001 maps to "Degresywna"; any code outside 0 to 2 prints
    // empty.
    switch (qRound(*code)) {
    case 0:
        return QStringLiteral("Liniowa");
    case 1:
        return QStringLiteral("Degresywna");
    case 2:
        return QStringLiteral("Jednorazowa");
    default:
        return {};
    }
}

QList<AssetCardRow> AssetCardRows(const Row& asset, const QList<Row>& events, Kind kind,
                                  const FiscalYearTable& years, int workingYear,
                                  double yearWriteOffs)
{
    const qint64 id = asset.integer(QStringLiteral("ID"));
    QList<AssetCardRow> rows;
    if (asset.chr(KindColumns::of(kind).method) == kMethodOneOff) {
        rows << oneOffRow(asset, kind, workingYear, yearWriteOffs);
    } else {
        // The fiscal years are read once per asset rather than once per plan.
        const QList<FiscalYearRow> yearRows = years.fiscalYears();
        const int planType = cardColumns(kind).planType;
        // The card rows follow the order of the plan events in events; an asset without plan
        // events gets no rows.
        for (const Row& e : events)
            if (typeOf(e) == planType)
                rows << planRow(asset, e, events, kind, years, yearRows);
    }
    // The asset identifier is filled in after the rows are built, for whichever branch produced
    // them.
    for (AssetCardRow& r : rows)
        r.ID_SRODKA = id;
    return rows;
}

AssetCardData BuildAssetCard(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                             const QString& sortColumn, bool sortDescending, ProgressSink* progress)
{
    Database& db = workplace.firm;
    const QString sort = RegisterSortColumn(sortColumn);
    const QHash<qint64, Row> rows = ReadAssets(db, assets, WithSortColumn(kAssetColumns, sort));
    const QHash<qint64, QList<Row>> events =
        ReadEvents(db, assets,
                   {EventType::Acceptance, cardColumns(kind).planType, EventType::Liquidation,
                    EventType::Sale, EventType::WriteDown, EventType::WriteDownReversal},
                   kEventColumns);
    const QHash<qint64, QString> places = ReadPlaceNames(db);
    // Only assets whose ID_PRZYJ is not null contribute a document identifier.
    QList<qint64> documentIds;
    for (const Row& a : rows)
        if (!a.isNull(QStringLiteral("ID_PRZYJ")))
            documentIds << a.integer(QStringLiteral("ID_PRZYJ"));
    QHash<qint64, QString> documents;
    // Documents are read in batches of 500 identifiers per IN list; an identifier with no matching
    // row is simply absent from documents.
    for (qsizetype i = 0; i < documentIds.size(); i += 500)
        for (const Row& d :
             db.rows(QStringLiteral("SELECT ID, NUMERDOK FROM %1 WHERE ID IN (%2)")
                         .arg(tables::AcceptanceDocuments, IdList(documentIds.mid(i, 500)))))
            documents.insert(d.integer(QStringLiteral("ID")), d.str(QStringLiteral("NUMERDOK")));

    const QList<Row> ordered = OrderedAssetRows(rows, sort, sortDescending);

    const FirmFiscalYears years(db);
    const QList<FiscalYearRow> yearRows = years.fiscalYears();
    const FiscalYearList yearList(yearRows);
    const KindColumns& k = KindColumns::of(kind);
    const CardColumns& c = cardColumns(kind);

    AssetCardData card;
    card.kind = kind;
    card.year = workplace.year.Year;
    if (progress)
        progress->start(QStringLiteral("Karta środka trwałego"),
                        QStringLiteral("Przygotowywanie danych"), int(ordered.size()));
    // The counter is shared across all assets, so row IDs run 1, 2, 3 … through the whole card.
    qint64 nextId = 1;
    for (const Row& a : ordered) {
        const qint64 id = a.integer(QStringLiteral("ID"));
        AssetCardAsset entry;
        entry.id = id;
        entry.okreslenie = a.str(QStringLiteral("OKRESLENIE"));
        if (progress) {
            progress->setText(entry.okreslenie);
            progress->step();
        }
        entry.numerEwid = a.str(QStringLiteral("NUMER_EWID"));
        entry.krst = a.str(QStringLiteral("KRST"));
        entry.dataNabycia = a.date(QStringLiteral("DATA_NABYCIA"));
        entry.dowodNabycia = a.str(QStringLiteral("DOWOD_NABYCIA"));
        const qint64 place = a.integer(QStringLiteral("IDUZYT"));
        // A place of 0, or one missing from places, prints as "BRAK".
        entry.miejsce = place != 0 && places.contains(place) ? places.value(place) : kNone;
        entry.wartoscPocz = a.num(c.initial);
        const QList<Row> assetEvents = events.value(id);
        entry.dataPrzyjecia = kNone;
        // Only the first acceptance event is used. If its DATA2 is null, the value stays "BRAK".
        for (const Row& e : assetEvents)
            if (typeOf(e) == EventType::Acceptance) {
                if (!e.isNull(QStringLiteral("DATA2")))
                    entry.dataPrzyjecia = e.date(QStringLiteral("DATA2"));
                break;
            }
        const qint64 document = a.integer(QStringLiteral("ID_PRZYJ"));
        // value() falls back to "BRAK" when the document is not in documents.
        entry.numerPrzyjecia = documents.value(document, kNone);
        entry.wartoscPoZm = R(static_cast<long double>(a.num(k.grossValue)) - a.num(k.writeDowns));
        entry.umorzenieZakt = a.num(k.accumulated);

        const QChar kod = a.chr(QStringLiteral("KOD"));
        const bool gone = kod == kAssetLiquidated || kod == kAssetSold;
        // YearWriteOffs is queried only for a one-off asset that has been liquidated or sold,
        // which is the only case in which oneOffRow uses it.
        const double writeOffs = a.chr(k.method) == kMethodOneOff && gone
                                     ? YearWriteOffs(db, kind, id, workplace.year.Year)
                                     : 0.0;
        entry.rows = AssetCardRows(a, assetEvents, kind, yearList, card.year, writeOffs);
        for (AssetCardRow& r : entry.rows)
            r.ID = nextId++;
        card.assets << entry;
    }
    if (progress)
        progress->finish();
    return card;
}

} // namespace vorn
