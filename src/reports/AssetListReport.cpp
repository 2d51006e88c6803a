/*
 * Builds the year's list of fixed assets in book or tax terms and lays it out as a landscape form.
 * BuildAssetList reads the asset columns and only the acceptance, liquidation and sale events,
 * orders the assets and turns each into an AssetListEntry. Its value columns are not filled for
 * assets disposed of by the year's end. AssetListTable numbers the entries in a single block of
 * typed columns. AssetListDesign draws ten boxed columns with numbered titles, sums the three
 * amount columns per page and prints a legend of method letters above the common footer.
 */
#include "reports/AssetListReport.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "reports/ReportCheck.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Workplace.h"

#include <QRegularExpression>
#include <algorithm>

namespace vorn {

namespace {

// Both the book and the POD_ tax variants are read, so KindColumns can pick either set for each
// asset.
const QString kAssetColumns =
    QStringLiteral("ID, OKRESLENIE, NUMER_EWID, KOD, WART_ZAKT, POD_WARTOSC_ZAKT, ODPISY_AKT, "
                   "POD_ODPISY_AKT, ZAKTUAL_UMORZ, POD_ZAKTUAL_UMORZ, METODA_AMORT, "
                   "POD_METODA_AMORT, STAWKA, POD_STAWKA, WSPOLCZYNNIK, POD_WSPOLCZYNNIK");

// Rounds to two decimals, the grosz.
double R(long double value)
{
    return RoundAmount(2, value);
}

// The first event of the type, in identifier order.
const Row* firstOf(const QList<Row>& events, int type)
{
    // The pointer points into the given list and is valid only while that list lives.
    for (const Row& e : events)
        if (e.integer(QStringLiteral("TYP")) == type)
            return &e;
    return nullptr;
}

// A liquidated or sold asset is out of the register when its liquidation, or else its sale,
// is dated up to the year's end, or when neither is recorded.
bool disposedBy(const Row& asset, const QList<Row>& events, const QDate& yearEnd)
{
    const QChar kod = asset.chr(QStringLiteral("KOD"));
    if (kod != kAssetLiquidated && kod != kAssetSold)
        return false;
    // A liquidation is preferred to a sale; when neither is recorded, the asset counts as out of
    // the register.
    const Row* disposal = firstOf(events, EventType::Liquidation);
    if (!disposal)
        disposal = firstOf(events, EventType::Sale);
    // With the year ending on 31-12, a sale dated within that year takes the asset out, while one
    // dated in the next year keeps it listed.
    return !disposal || disposal->date(QStringLiteral("DATA1")) <= yearEnd;
}

// Indices into the list grid; their order must match titleTexts, the column kinds and the row
// values in AssetListTable.
enum Column
{
    cLp,
    cNazwa,
    cNrEwid,
    cDataPrzyj,
    cStawka,
    cWspolcz,
    cMetoda,
    cWartZakt,
    cZaktUmorz,
    cWartBiez
};

// The column titles as the form prints them; runs of spaces break a title into its lines.
const QStringList& titleTexts()
{
    // Built once on first use and shared by the title band and the table columns.
    static const QStringList titles{QStringLiteral("Lp."),
                                    QStringLiteral("Określenie środka trwałego"),
                                    QStringLiteral("Numer ewidencyjny"),
                                    QStringLiteral("Data przyjęcia"),
                                    QStringLiteral("Stawka     [%]"),
                                    QStringLiteral("Wsp.  mod."),
                                    QStringLiteral("Metoda  amort."),
                                    QStringLiteral("Wartość po  zmianach [zł]"),
                                    QStringLiteral("Dotychczasowe      umorzenie      [zł]"),
                                    QStringLiteral("Wartość   netto  [zł]")};
    return titles;
}

// Seven fixed widths cover Lp to the method column, and the three amount columns share the rest,
// giving ten columns in all.
constexpr double kFixed[] = {10.0, 80.0, 32.0, 20.0, 14.0, 14.0, 14.0};
constexpr int kAmounts = 3;
constexpr double kTitleHeight = 11.0;
constexpr double kNumberHeight = 4.0;
constexpr double kRowHeight = 4.5;

GridColumns listColumns(double width)
{
    return SpreadColumns(0.0, QList<double>(std::begin(kFixed), std::end(kFixed)), kAmounts, width);
}

class AssetListDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        return s;
    }

    Band columnTitles(double width) const override
    {
        // Splitting on two or more spaces turns "Wsp.  mod." into the lines "Wsp." and "mod.".
        static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
        const GridColumns c = listColumns(width);
        Band b;
        for (int i = 0; i < c.x.size(); ++i) {
            HeadingCell(b, QRectF(c.x[i], 0, c.w[i], kTitleHeight), titleTexts()[i].split(gap));
            // The second title row numbers the columns from 1 to 10.
            HeadingCell(b, QRectF(c.x[i], kTitleHeight, c.w[i], kNumberHeight),
                        {QString::number(i + 1)});
        }
        b.height = kTitleHeight + kNumberHeight;
        return b;
    }

    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const GridColumns c = listColumns(width);
        Band b;
        for (int i = 0; i < c.x.size(); ++i) {
            const QRectF cell(c.x[i], 0, c.w[i], kRowHeight);
            b.box(cell, 0.1);
            // Name and inventory number are left-aligned; Lp, date and method are centred; rates,
            // coefficients and amounts are right-aligned.
            const int align = i == cNazwa || i == cNrEwid ? Qt::AlignLeft | Qt::AlignVCenter
                              : i == cLp || i == cDataPrzyj || i == cMetoda
                                  ? int(Qt::AlignCenter)
                                  : Qt::AlignRight | Qt::AlignVCenter;
            b.text(cell.adjusted(1, 0, -1, 0), CellText(cols[i], v.value(i)), align,
                   ReportFont{7.0});
        }
        b.height = kRowHeight;
        return b;
    }

    QList<SumColumn> sumColumns(double width) const override
    {
        const GridColumns c = listColumns(width);
        QList<SumColumn> sums;
        // Each summed column carries its index, position and width, so the page sums line up under
        // the value, accumulated and net columns.
        for (int i : {cWartZakt, cZaktUmorz, cWartBiez})
            sums << SumColumn{i, c.x[i], c.w[i]};
        return sums;
    }

    // The letters of the methods, then the common footer with the page sums.
    Band pageFooter(const Report& report, const FooterState& state, double width) const override
    {
        Band b;
        const ReportFont font{6.5};
        const QStringList notes{QStringLiteral("Objaśnienia :"),
                                QStringLiteral("L - amortyzacja liniowa"),
                                QStringLiteral("D- amortyzacja degresywna"),
                                QStringLiteral("J - amortyzacja jednorazowa")};
        double x = 0;
        for (const QString& note : notes) {
            // The four notes sit side by side, each in a 45-wide slot.
            b.text(QRectF(x, 0.5, 45, 3.5), note, Qt::AlignLeft | Qt::AlignVCenter, font);
            x += 45;
        }
        b.height = 4.0;
        // The common footer with the page sums is stacked beneath the 4-high legend.
        b.stack(ReportDesign::pageFooter(report, state, width));
        return b;
    }
};

} // namespace

AssetListEntry AssetListEntryOf(const Row& a, const QList<Row>& events, Kind kind,
                                const QDate& yearEnd)
{
    // Tax columns are used only when a tax list is asked for and the asset has a tax method;
    // otherwise the book columns are used, so a tax list shows book figures for such assets.
    const KindColumns& k =
        KindColumns::of(kind == Kind::Tax && HasTaxMethod(a) ? Kind::Tax : Kind::Book);
    AssetListEntry r;
    r.id = a.integer(QStringLiteral("ID"));
    r.NAZWA = a.str(QStringLiteral("OKRESLENIE"));
    r.NREWID = a.str(QStringLiteral("NUMER_EWID"));
    // The acceptance date is the DATA2 of the first acceptance event; without one it stays invalid
    // and prints blank.
    if (const Row* acceptance = firstOf(events, EventType::Acceptance))
        r.DATAPRZYJ = acceptance->date(QStringLiteral("DATA2"));
    r.STAWKA = a.num(k.rate);
    r.WSPOLCZ = a.num(k.coefficient);
    // A null method gives an empty string; otherwise the single method letter is used.
    r.METODA = a.isNull(k.method) ? QString() : QString(a.chr(k.method));
    // A disposed asset keeps its name, date, rate, coefficient and method, but its three value
    // columns are not set here.
    if (disposedBy(a, events, yearEnd))
        return r;
    const long double gross = a.num(k.grossValue);
    // With a gross value of 10000, write-downs of 500 and accumulated depreciation of 2500,
    // WARTZAKT is 9500.00 and WARTBIEZ is 7000.00; ZAKTUMORZ is taken unrounded.
    r.WARTZAKT = R(gross - a.num(k.writeDowns));
    r.ZAKTUMORZ = a.num(k.accumulated);
    r.WARTBIEZ = R(gross - a.num(k.accumulated) - a.num(k.writeDowns));
    return r;
}

AssetListData BuildAssetList(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                             const QString& sortColumn, bool sortDescending, ProgressSink* progress)
{
    Database& db = workplace.firm;
    const QString sort = RegisterSortColumn(sortColumn);
    const QString columns = WithSortColumn(kAssetColumns, sort);
    const QHash<qint64, Row> rows = ReadAssets(db, assets, columns);
    // Only the three types that AssetListEntryOf looks at are read, with the few columns it needs.
    const QHash<qint64, QList<Row>> events =
        ReadEvents(db, assets, {EventType::Acceptance, EventType::Liquidation, EventType::Sale},
                   QStringLiteral("ID, ID_SRODKA, TYP, DATA1, DATA2"));

    const QList<Row> ordered = OrderedAssetRows(rows, sort, sortDescending);

    AssetListData data;
    data.kind = kind;
    if (progress)
        progress->start(QStringLiteral("Lista środków trwałych"),
                        QStringLiteral("Przygotowywanie danych"), int(ordered.size()));
    for (const Row& a : ordered) {
        if (progress) {
            progress->setText(a.str(QStringLiteral("OKRESLENIE")));
            progress->step();
        }
        // An asset with no events gets an empty list, so it has no acceptance date, and if coded
        // as liquidated or sold it counts as out.
        data.rows << AssetListEntryOf(a, events.value(a.integer(QStringLiteral("ID"))), kind,
                                      workplace.year.EndDate);
    }
    if (progress)
        progress->finish();
    return data;
}

QString AssetListSubtitle(Kind kind)
{
    return QStringLiteral("rodzaj amortyzacji") +
           (kind == Kind::Book ? QStringLiteral(" (amortyzacja księgowa)")
                               : QStringLiteral(" (amortyzacja podatkowa)"));
}

ReportTable AssetListTable(const AssetListData& data)
{
    ReportTable t;
    t.title = kAssetListHeading;
    t.subtitles << AssetListSubtitle(data.kind);
    const QList<CellKind> kinds{
        CellKind::Integer, CellKind::Text, CellKind::Text,   CellKind::Date,   CellKind::Number,
        CellKind::Number,  CellKind::Text, CellKind::Amount, CellKind::Amount, CellKind::Amount};
    for (int i = 0; i < kinds.size(); ++i)
        t.columns << ReportColumn{titleTexts()[i].simplified(), kinds[i]};
    ReportBlock block;
    // Lp counts from 1 in the order of the entries, after sorting.
    int n = 0;
    for (const AssetListEntry& r : data.rows)
        block.rows << QVariantList{
            ++n,         r.NAZWA,
            r.NREWID,    r.DATAPRZYJ.isValid() ? QVariant(r.DATAPRZYJ) : QVariant(),
            r.STAWKA,    r.WSPOLCZ,
            r.METODA,    r.WARTZAKT,
            r.ZAKTUMORZ, r.WARTBIEZ};
    t.blocks << block;
    return t;
}

Report AssetListReport(const AssetListData& data, const ReportFrame& frame)
{
    return Report{AssetListTable(data), std::make_shared<AssetListDesign>(), frame};
}

} // namespace vorn
