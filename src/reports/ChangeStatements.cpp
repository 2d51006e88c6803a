/*
 * Computes the value and depreciation statements of changes for each line of a group or kind node
 * in the working fiscal year. readInput loads the lines, their assets, each asset's events in
 * identifier order and the fiscal years once. Each Build function then walks the lines and their
 * assets, adding per-asset figures in long double and rounding only per line. The value statement
 * adds an opening gross value per asset to event sums read by one grouped query per batch and
 * mapped to columns through kSources. The depreciation statement takes each asset's opening
 * depreciation, the year's write-offs and the amount of a sale or liquidation in the year.
 */
#include "reports/ChangeStatements.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/AssetEvents.h"
#include "depreciation/EventSums.h"
#include "reports/Register.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kType = QStringLiteral("TYP");
const QString kData1 = QStringLiteral("DATA1");

// The columns of the value statement that add up events of the year, and what they add: the
// event type and the amount of each kind (an alias of the grouped query).
enum ValueColumn
{
    cNoweSrodki,
    cUlepszenie,
    cAktualizacja,
    cStorno,
    cOdpisyAkt,
    cSprzedaz,
    cLikwidacja,
    // The count of columns; it sizes kSources and ColumnSums, whose indexes follow the enum order.
    kValueColumns
};

struct ColumnSource
{
    int type;
    const char* book;
    const char* tax;
};

// One entry per ValueColumn, in enum order, naming the event type and the alias of readYearSums's
// query read for the book or tax kind. A revaluation adds K1_2, the sum of KWOTA1-KWOTA2, for book
// and K7_8 for tax. Reversals and write-downs read the same aliases but land in different columns
// because their types differ.
constexpr ColumnSource kSources[kValueColumns] = {
    {EventType::Acceptance, "K1", "K7"},      {EventType::InitialValueChange, "K3", "K10"},
    {EventType::Revaluation, "K1_2", "K7_8"}, {EventType::WriteDownReversal, "K1", "K13"},
    {EventType::WriteDown, "K1", "K13"},      {EventType::Sale, "K1", "K3"},
    {EventType::Liquidation, "K1", "K3"}};

using ColumnSums = std::array<long double, kValueColumns>;

// What both statements read once for the assets of all their lines.
struct StatementInput
{
    QList<ChangeStatementLine> lines;
    QHash<qint64, Row> assets;
    QHash<qint64, QList<Row>> events; // each asset's in ID order
    QList<FiscalYearRow> fiscalYears;
};

// The union of all lines' assets, so an asset that stands on several lines is read and summed
// once.
QList<qint64> assetsOfLines(const QList<ChangeStatementLine>& lines)
{
    QSet<qint64> all;
    for (const ChangeStatementLine& line : lines)
        for (qint64 id : line.assets)
            all.insert(id);
    QList<qint64> out(all.cbegin(), all.cend());
    std::sort(out.begin(), out.end());
    return out;
}

StatementInput readInput(Database& db, const ChangeStatementNode& node)
{
    StatementInput in;
    in.lines = ChangeStatementLines(db, node);
    const TableDef* assets = FindTable(tables::Assets);
    const TableDef* events = FindTable(tables::Events);
    // Events come back ordered by ID, so each asset's list keeps the identifier order that
    // firstEvent and openingValue rely on.
    ForIdBatches(assetsOfLines(in.lines), [&](const QList<qint64>& batch) {
        QVariantMap params;
        const QString list = BoundIdList(batch, QStringLiteral("a"), params);
        for (const Row& a :
             db.rows(QStringLiteral("SELECT * FROM F00004ST WHERE ID IN (%1)").arg(list), params,
                     assets))
            in.assets.insert(a.integer(kId), a);
        for (const Row& e :
             db.rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA IN (%1) ORDER BY ID")
                         .arg(list),
                     params, events))
            in.events[e.integer(QStringLiteral("ID_SRODKA"))].append(e);
    });
    // Kept for depreciationOf, which needs them for every asset.
    in.fiscalYears = FirmFiscalYears(db).fiscalYears();
    return in;
}

// The amounts of the year's events of the value statement's columns, per asset: one grouped
// query per batch of assets.
QHash<qint64, ColumnSums> readYearSums(Database& db, const QList<qint64>& ids, Kind kind,
                                       const FiscalYearContext& year)
{
    // The distinct event types of kSources, bound once into the query's TYP filter.
    QList<qint64> types;
    for (const ColumnSource& s : kSources)
        if (!types.contains(s.type))
            types << s.type;
    QHash<qint64, ColumnSums> out;
    ForIdBatches(ids, [&](const QList<qint64>& batch) {
        // Fresh parameters per batch; the year's bounds are rebound each time.
        QVariantMap params{{QStringLiteral("idatapocz"), year.StartDate},
                           {QStringLiteral("idatakonca"), year.EndDate}};
        // The prefixes "t" and "a" keep the two bound lists apart, since BoundIdList numbers each
        // from 0.
        const QString typeList = BoundIdList(types, QStringLiteral("t"), params);
        const QString list = BoundIdList(batch, QStringLiteral("a"), params);
        const QString sql =
            QStringLiteral("SELECT ID_SRODKA, TYP, SUM(KWOTA1) AS K1, SUM(KWOTA1-KWOTA2) AS "
                           "K1_2, SUM(KWOTA3) AS K3, SUM(KWOTA7) AS K7, SUM(KWOTA7-KWOTA8) AS "
                           "K7_8, SUM(KWOTA10) AS K10, SUM(KWOTA13) AS K13 FROM F00007ST "
                           "WHERE DATA1>=:idatapocz AND DATA1<=:idatakonca AND TYP IN (%1) "
                           "AND ID_SRODKA IN (%2) GROUP BY ID_SRODKA, TYP")
                .arg(typeList, list);
        // Each result row is one asset and one type; its amount goes to every column whose source
        // has that type, and operator[] starts a new asset at zero.
        for (const Row& r : db.rows(sql, params)) {
            ColumnSums& sums = out[r.integer(QStringLiteral("ID_SRODKA"))];
            for (int c = 0; c < kValueColumns; ++c)
                if (r.integer(kType) == kSources[c].type)
                    sums[size_t(c)] += r.num(QString::fromLatin1(
                        kind == Kind::Book ? kSources[c].book : kSources[c].tax));
        }
    });
    return out;
}

// Events with no valid DATA1 never match.
bool anyEvent(const QList<Row>& events, int type, const QDate& from, const QDate& to)
{
    return std::any_of(events.cbegin(), events.cend(), [&](const Row& e) {
        const QDate d = e.date(kData1);
        return e.integer(kType) == type && d.isValid() && from <= d && d <= to;
    });
}

// The first event of the type dated in the range; nullptr when there is none.
const Row* firstEvent(const QList<Row>& events, int type, const QDate& from, const QDate& to)
{
    // Scans in list order, so the match with the lowest ID wins; the pointer points into `events`
    // and lives only as long as that list.
    for (const Row& e : events) {
        const QDate d = e.date(kData1);
        if (e.integer(kType) == type && d.isValid() && from <= d && d <= to)
            return &e;
    }
    return nullptr;
}

// Liquidated or sold before the year: nothing of it is left at the year's start.
bool disposedBefore(const Row& asset, const QList<Row>& events, const QDate& start)
{
    const QChar kod = asset.chr(QStringLiteral("KOD"));
    const QDate before = start.addDays(-1);
    // Both the status code and a dated event before the start are needed; an asset marked
    // liquidated whose liquidation falls in the year still counts at the start.
    return (kod == kAssetLiquidated &&
            anyEvent(events, EventType::Liquidation, QDate(1, 1, 1), before)) ||
           (kod == kAssetSold && anyEvent(events, EventType::Sale, QDate(1, 1, 1), before));
}

// The asset's gross value at the start of the year: none when it was disposed of or not yet
// accepted then; the value after revaluation, or the value the plan of the year was determined
// from less the changes of the initial value of the year made before it.
long double openingValue(Kind kind, const Row& asset, const QList<Row>& events,
                         const FiscalYearContext& year)
{
    const QDate s = year.StartDate, e = year.EndDate;
    // Also zero when there is no acceptance before the year, so an asset accepted in the year
    // appears only in NOWE_SRODKI.
    if (disposedBefore(asset, events, s) ||
        !anyEvent(events, EventType::Acceptance, QDate(1, 1, 1), s.addDays(-1)))
        return 0.0L;
    const double gross = asset.num(KindColumns::of(kind).grossValue);
    if (KindParameters::fromRow(asset, kind).method == 'J')
        return gross;
    const bool book = kind == Kind::Book;
    // The first plan event of the kind dated in the year; without one the gross value stands.
    const Row* plan = firstEvent(events, book ? EventType::BookPlan : EventType::TaxPlan, s, e);
    if (!plan)
        return gross;
    long double changes = 0.0L;
    // Only changes of the year with a lower ID than the plan are taken off. Plan KWOTA9 10000 with
    // one earlier change of 1000 gives 9000; a change after the plan leaves 10000.
    for (const Row& ev : events)
        if (ev.integer(kId) < plan->integer(kId) &&
            ev.integer(kType) == EventType::InitialValueChange && ev.date(kData1).isValid() &&
            s <= ev.date(kData1) && ev.date(kData1) <= e)
            changes += ev.num(book ? QStringLiteral("KWOTA3") : QStringLiteral("KWOTA10"));
    return static_cast<long double>(plan->num(QStringLiteral("KWOTA9"))) - changes;
}

double rounded(long double value)
{
    return RoundAmount(2, value);
}

void startProgress(ProgressSink* progress, const QString& caption, const StatementInput& in)
{
    if (!progress)
        return;
    // One step per asset on each line, so an asset on two lines is counted twice.
    int steps = 0;
    for (const ChangeStatementLine& line : in.lines)
        steps += int(line.assets.size());
    progress->start(caption, QString(), steps);
}

void showLine(ProgressSink* progress, const ChangeStatementLine& line)
{
    if (progress)
        progress->setText(QStringLiteral("Przygotowywanie danych: ") + line.name);
}

void showAsset(ProgressSink* progress, const Row& asset)
{
    if (!progress)
        return;
    progress->setText(asset.str(QStringLiteral("OKRESLENIE")));
    progress->step();
}

ValueChangeRow valueRow(const ChangeStatementLine& line, long double opening,
                        const ColumnSums& sums)
{
    ValueChangeRow r;
    r.NAZWA = line.name;
    r.WART_NA_POCZ = rounded(opening);
    r.NOWE_SRODKI = rounded(sums[cNoweSrodki]);
    r.ULEPSZENIE = rounded(sums[cUlepszenie]);
    r.AKTUALIZACJA = rounded(sums[cAktualizacja]);
    r.STORNO = rounded(sums[cStorno]);
    // The totals are made from the already rounded columns, so a printed row adds up. Increases
    // 100.00, 20.00, 0 and 5.00 give 125.00; with an opening of 1000.00 and decreases of 50.00 the
    // end value is 1075.00.
    r.ZWIEKSZENIE_RAZEM =
        rounded(static_cast<long double>(r.NOWE_SRODKI) + r.ULEPSZENIE + r.AKTUALIZACJA + r.STORNO);
    r.ODPISY_AKT = rounded(sums[cOdpisyAkt]);
    r.SPRZEDAZ = rounded(sums[cSprzedaz]);
    r.LIKWIDACJA = rounded(sums[cLikwidacja]);
    r.ZMNIEJSZENIE_RAZEM =
        rounded(static_cast<long double>(r.ODPISY_AKT) + r.SPRZEDAZ + r.LIKWIDACJA);
    r.WART_NA_KONIEC = rounded(static_cast<long double>(r.WART_NA_POCZ) + r.ZWIEKSZENIE_RAZEM -
                               r.ZMNIEJSZENIE_RAZEM);
    return r;
}

// One asset's or one line's unrounded depreciation amounts.
struct DepreciationFigures
{
    long double opening = 0.0L;
    long double increase = 0.0L;
    long double decrease = 0.0L;
};

// One asset's part of a depreciation line; nothing for an asset disposed of before the year.
DepreciationFigures depreciationOf(Kind kind, const Row& asset, const QList<Row>& events,
                                   const StatementInput& in, const FiscalYearContext& year)
{
    DepreciationFigures f;
    if (disposedBefore(asset, events, year.StartDate))
        return f;
    const bool book = kind == Kind::Book;
    // The stored balance and initial value of the kind; when they agree to the grosz the balance
    // is the opening, otherwise the register's figures of the year give the start.
    const double balance =
        asset.num(book ? QStringLiteral("KWOTABOB") : QStringLiteral("KWOTABOP"));
    const double initial =
        asset.num(book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ"));
    RegisterAssetRows rows;
    rows.asset = asset;
    rows.events = events;
    const double opening = RoundAmount(2, balance) == RoundAmount(2, initial)
                               ? balance
                               : RegisterYearFiguresOf({kind, year, in.fiscalYears}, rows).start;
    f.opening = opening;
    // The write-offs of the working year, from the asset's events and the fiscal years.
    f.increase = YearWriteOffs(kind, AssetEvents::fromRows(events), in.fiscalYears, year.Year);
    // A sale in the year is taken first; a liquidation only when there is no sale.
    const Row* disposal = firstEvent(events, EventType::Sale, year.StartDate, year.EndDate);
    if (!disposal)
        disposal = firstEvent(events, EventType::Liquidation, year.StartDate, year.EndDate);
    if (disposal) {
        // With a disposal and an opening of zero or less, the stored balance is added to the
        // opening. Opening 0 and balance 1200 give an opening of 1200, and the disposal's KWOTA2
        // (book) or KWOTA4 (tax) is the decrease.
        if (opening <= 0.0)
            f.opening += balance;
        f.decrease = disposal->num(book ? QStringLiteral("KWOTA2") : QStringLiteral("KWOTA4"));
    }
    return f;
}

} // namespace

ValueChangesData BuildValueStatement(Workplace& workplace, const ChangeStatementNode& node,
                                     Kind kind, ProgressSink* progress)
{
    const FiscalYearContext& year = workplace.year;
    const StatementInput in = readInput(workplace.firm, node);
    // The event sums of every asset are read before the loop, one query per batch.
    const QHash<qint64, ColumnSums> sums =
        readYearSums(workplace.firm, assetsOfLines(in.lines), kind, year);
    ValueChangesData data{{node, kind, year.Year}, {}};
    startProgress(progress, QStringLiteral("Zestawienie zmian wartości dla grup"), in);
    for (const ChangeStatementLine& line : in.lines) {
        showLine(progress, line);
        long double opening = 0.0L;
        ColumnSums lineSums{};
        for (qint64 id : line.assets) {
            const Row asset = in.assets.value(id);
            showAsset(progress, asset);
            opening += openingValue(kind, asset, in.events.value(id), year);
            // An asset with no events of those types in the year gets an all-zero array.
            const ColumnSums s = sums.value(id);
            for (size_t c = 0; c < lineSums.size(); ++c)
                lineSums[c] += s[c];
        }
        data.rows << valueRow(line, opening, lineSums);
    }
    if (progress)
        progress->finish();
    return data;
}

DepreciationChangesData BuildDepreciationStatement(Workplace& workplace,
                                                   const ChangeStatementNode& node, Kind kind,
                                                   ProgressSink* progress)
{
    const FiscalYearContext& year = workplace.year;
    const StatementInput in = readInput(workplace.firm, node);
    DepreciationChangesData data{{node, kind, year.Year}, {}};
    startProgress(progress, QStringLiteral("Zestawienie zmian umorzeń dla grup"), in);
    for (const ChangeStatementLine& line : in.lines) {
        showLine(progress, line);
        DepreciationFigures sum;
        for (qint64 id : line.assets) {
            const Row asset = in.assets.value(id);
            showAsset(progress, asset);
            const DepreciationFigures f =
                depreciationOf(kind, asset, in.events.value(id), in, year);
            sum.opening += f.opening;
            sum.increase += f.increase;
            sum.decrease += f.decrease;
        }
        DepreciationChangeRow r;
        r.NAZWA = line.name;
        // Each amount is rounded per line, and the end value is made from the rounded figures.
        r.UMORZ_NA_POCZ = rounded(sum.opening);
        r.ZWIEKSZENIE = rounded(sum.increase);
        r.ZMNIEJSZENIE = rounded(sum.decrease);
        r.UMORZ_NA_KONIEC =
            rounded(static_cast<long double>(r.UMORZ_NA_POCZ) + r.ZWIEKSZENIE - r.ZMNIEJSZENIE);
        data.rows << r;
    }
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
