/*
 * Lays out the asset card printout. AssetCardTable turns AssetCardData into a ReportTable with one
 * block per asset: a header of eleven identification values and one detail row per card row.
 * AssetCardDesign draws a two-level column heading, with the asset level above the year level. It
 * draws each block header as a two-line band of the asset's values and each detail row as one line
 * of eleven year cells, and asks for each block to stay on one page. HeaderValue and RowValue must
 * follow the value order that AssetCardTable writes.
 */
#include "reports/AssetCardReport.h"

#include "reports/ReportLayout.h"

#include <iterator>

namespace vorn {

namespace {

// Qt alignment flags passed to Band::text.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Block header values and detail values, by position in the table.
enum HeaderValue
{
    // The order matches headerColumns and block.header in AssetCardTable; blockHeader reads values
    // by these positions.
    hOkreslenie,
    hNumerEwid,
    hKrst,
    hDataNabycia,
    hDowodNabycia,
    hMiejsce,
    hWartoscPocz,
    hDataPrzyjecia,
    hNumerPrzyjecia,
    hWartoscPoZm,
    hUmorzenie
};
enum RowValue
{
    // The order matches columns and each row's values in AssetCardTable, and also the year-level
    // column positions.
    rRok,
    rMetoda,
    rStawka,
    rWspolczynnik,
    rRocznaAm,
    rWBP,
    rWBK,
    rUP,
    rUK,
    rWNP,
    rWNK
};

// The asset level of the page: L.p., the identification and the values of the asset.
constexpr double kLp = 10.0;
// The identification column is split in its second tier: the record number takes 50 and the KŚT
// symbol takes the remaining 30.
constexpr double kIdent = 80.0, kIdentNumber = 50.0;
constexpr double kPurchase = 60.0;
constexpr double kValue = 50.0;
constexpr double kLast = 38.5;
// The year level, under the asset level from the end of the L.p. column.
constexpr double kYearColumns[] = {12.0, 24.0, 20.0, 22.0, 29.0};
// The asset level has two tiers of this height, so it is 18 tall.
constexpr double kAssetHeadingTier = 9.0;
constexpr double kNumbersHeight = 4.0;
// Of the 12, the group title takes 7 and the begin/end subtitles take the other 5.
constexpr double kYearHeading = 12.0;
constexpr double kBlockLine = 4.5;
constexpr double kRowHeight = 4.5;

GridColumns yearColumns(double width)
{
    // Five fixed columns plus six amount columns sharing the rest give eleven positions, one per
    // RowValue.
    return SpreadColumns(kLp, QList<double>(std::begin(kYearColumns), std::end(kYearColumns)), 6,
                         width);
}

class AssetCardDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        // Asks for each asset's header and rows to be placed together on one page.
        s.keepBlocksTogether = true;
        return s;
    }

    Band columnTitles(double width) const override
    {
        Band b;
        const double t = kAssetHeadingTier;
        // The L.p. cell and the last two columns span both tiers.
        const double h = 2 * t;
        double x = 0;
        HeadingCell(b, QRectF(x, 0, kLp, h), {QStringLiteral("L.p.")});
        x += kLp;
        HeadingCell(b, QRectF(x, 0, kIdent, t), {QStringLiteral("Określenie środka trwałego")});
        HeadingCell(b, QRectF(x, t, kIdentNumber, t), {QStringLiteral("Numer ewidencyjny")});
        HeadingCell(b, QRectF(x + kIdentNumber, t, kIdent - kIdentNumber, t),
                    {QStringLiteral("Symbol"), QStringLiteral("wg"), QStringLiteral("KŚT")});
        x += kIdent;
        HeadingCell(b, QRectF(x, 0, kPurchase, t),
                    {QStringLiteral("Data i numer"), QStringLiteral("dowodu nabycia"),
                     QStringLiteral("środka trwałego")});
        HeadingCell(b, QRectF(x, t, kPurchase, t),
                    {QStringLiteral("Miejsce"), QStringLiteral("użytkowania")});
        x += kPurchase;
        HeadingCell(b, QRectF(x, 0, kValue, t),
                    {QStringLiteral("Wartość"), QStringLiteral("      początkowa     [zł]")});
        HeadingCell(b, QRectF(x, t, kValue, t),
                    {QStringLiteral("Data i numer"), QStringLiteral("dowodu przyjęcia"),
                     QStringLiteral("środka trwałego")});
        x += kValue;
        // The last two asset-level columns split equally whatever width remains; blockHeader
        // repeats this calculation so the values sit under their titles.
        const double last = (width - x) / 2;
        HeadingCell(b, QRectF(x, 0, last, h),
                    {QStringLiteral("Wartość"), QStringLiteral(" po zmianach  [zł]")});
        HeadingCell(b, QRectF(x + last, 0, last, h),
                    {QStringLiteral("Umorzenie"), QStringLiteral("zaktualizowane [zł]")});

        // The column numbers under the asset level.
        const QStringList numbers{QStringLiteral("1"),     QStringLiteral("2 / 3 / 4"),
                                  QStringLiteral("5 / 6"), QStringLiteral("7 / 8"),
                                  QStringLiteral("9"),     QStringLiteral("10")};
        // These widths pair with numbers: the identification column carries three numbers because
        // it holds three values.
        const double widths[] = {kLp, kIdent, kPurchase, kValue, last, last};
        x = 0;
        for (int i = 0; i < 6; ++i) {
            HeadingCell(b, QRectF(x, h, widths[i], kNumbersHeight), {numbers[i]}, 6.0, true);
            x += widths[i];
        }

        // The year level.
        const double y = h + kNumbersHeight;
        const GridColumns c = yearColumns(width);
        const QList<QStringList> years{
            {QStringLiteral("ROK")},
            {QStringLiteral("Metoda"), QStringLiteral("amortyzacji")},
            {QStringLiteral("Stawka"), QStringLiteral("amortyzacji"), QStringLiteral("[%]")},
            {QStringLiteral("Współczynnikl"), QStringLiteral("modyfikujący")},
            {QStringLiteral("Roczna"), QStringLiteral("kwota"), QStringLiteral("amortyzacji")}};
        for (int i = 0; i < years.size(); ++i)
            HeadingCell(b, QRectF(c.x[i], y, c.w[i], kYearHeading), years[i]);
        const QStringList groups{QStringLiteral("WARTOŚĆ BRUTTO"), QStringLiteral("UMORZENIE"),
                                 QStringLiteral("WARTOŚĆ NETTO")};
        for (int g = 0; g < 3; ++g) {
            // The groups cover the column pairs 5–6, 7–8 and 9–10, which match rWBP/rWBK, rUP/rUK
            // and rWNP/rWNK.
            const int first = 5 + 2 * g;
            const double gx = c.x[first];
            const double gw = c.w[first] + c.w[first + 1];
            HeadingCell(b, QRectF(gx, y, gw, 7.0), {groups[g], QStringLiteral("wg stanu w dniu")});
            HeadingCell(b, QRectF(gx, y + 7.0, c.w[first], kYearHeading - 7.0),
                        {QStringLiteral("początek roku")});
            HeadingCell(b, QRectF(gx + c.w[first], y + 7.0, c.w[first + 1], kYearHeading - 7.0),
                        {QStringLiteral("koniec roku")});
        }
        // The heading height is 18 + 4 + 12 = 34.
        b.height = y + kYearHeading;
        return b;
    }

    Band blockHeader(const Report& report, int block, int number, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].header;
        const auto& cols = report.table.headerColumns;
        const auto text = [&](int i) { return CellText(cols[i], v.value(i)); };
        const ReportFont font{7.0};
        const ReportFont bold{7.0, true};
        const double l = kBlockLine;
        Band b;
        // The box frames both lines across the full page width.
        b.box(QRectF(0, 0, width, 2 * l), 0.3, true);
        double x = 0;
        // The block number is centred across both lines.
        b.text(QRectF(x, 0, kLp, 2 * l), QString::number(number), kCentre, bold);
        x += kLp;
        b.text(QRectF(x + 1, 0, kIdent - 2, l), text(hOkreslenie), kLeft, bold);
        b.text(QRectF(x + 1, l, kIdentNumber - 2, l), text(hNumerEwid), kLeft, font);
        b.text(QRectF(x + kIdentNumber + 1, l, kIdent - kIdentNumber - 2, l), text(hKrst), kLeft,
               font);
        x += kIdent;
        // The result is trimmed, so a missing date or document leaves no stray space.
        b.text(QRectF(x + 1, 0, kPurchase - 2, l),
               (text(hDataNabycia) + QLatin1Char(' ') + text(hDowodNabycia)).trimmed(), kLeft,
               font);
        b.text(QRectF(x + 1, l, kPurchase - 2, l), text(hMiejsce), kLeft, font);
        x += kPurchase;
        b.text(QRectF(x + 1, 0, kValue - 2, l), text(hWartoscPocz), kRight, font);
        b.text(QRectF(x + 1, l, kValue - 2, l),
               text(hDataPrzyjecia) + QLatin1Char(' ') + text(hNumerPrzyjecia), kLeft, font);
        x += kValue;
        const double last = (width - x) / 2;
        b.text(QRectF(x + 1, 0, last - 2, 2 * l), text(hWartoscPoZm), kRight, font);
        b.text(QRectF(x + last + 1, 0, last - 2, 2 * l), text(hUmorzenie), kRight, font);
        b.height = 2 * l;
        return b;
    }

    // The running number is unused because years are not numbered.
    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const GridColumns c = yearColumns(width);
        const ReportFont font{7.0};
        Band b;
        // Bounded by both the table columns and the computed positions.
        for (int i = 0; i < cols.size() && i < c.x.size(); ++i) {
            const QRectF cell(c.x[i], 0, c.w[i], kRowHeight);
            b.box(cell, 0.1);
            const int align = i == rRok ? kCentre : i == rMetoda ? kLeft : kRight;
            b.text(cell.adjusted(1, 0, -1, 0), CellText(cols[i], v.value(i)), align, font);
        }
        b.height = kRowHeight;
        return b;
    }
};

} // namespace

ReportTable AssetCardTable(const AssetCardData& card)
{
    ReportTable t;
    t.title = QStringLiteral("KARTA ŚRODKA TRWAŁEGO");
    // The subtitle names the kind.
    t.subtitles << (card.kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa")
                                            : QStringLiteral("Amortyzacja podatkowa"));
    using K = CellKind;
    t.headerColumns = {{QStringLiteral("Określenie środka trwałego")},
                       {QStringLiteral("Numer ewidencyjny")},
                       {QStringLiteral("Symbol wg KŚT")},
                       {QStringLiteral("Data nabycia"), K::Date},
                       {QStringLiteral("Dowód nabycia")},
                       {QStringLiteral("Miejsce użytkowania")},
                       {QStringLiteral("Wartość początkowa [zł]"), K::Amount},
                       {QStringLiteral("Data przyjęcia"), K::Date},
                       {QStringLiteral("Numer dowodu przyjęcia")},
                       {QStringLiteral("Wartość po zmianach [zł]"), K::Amount},
                       {QStringLiteral("Umorzenie zaktualizowane [zł]"), K::Amount}};
    t.columns = {{QStringLiteral("Rok"), K::Integer},
                 {QStringLiteral("Metoda amortyzacji")},
                 {QStringLiteral("Stawka amortyzacji [%]"), K::Number, 2},
                 {QStringLiteral("Współczynnik modyfikujący"), K::Number, 2},
                 {QStringLiteral("Roczna kwota amortyzacji [zł]"), K::Amount},
                 {QStringLiteral("Wartość brutto na początek roku [zł]"), K::Amount},
                 {QStringLiteral("Wartość brutto na koniec roku [zł]"), K::Amount},
                 {QStringLiteral("Umorzenie na początek roku [zł]"), K::Amount},
                 {QStringLiteral("Umorzenie na koniec roku [zł]"), K::Amount},
                 {QStringLiteral("Wartość netto na początek roku [zł]"), K::Amount},
                 {QStringLiteral("Wartość netto na koniec roku [zł]"), K::Amount}};
    for (const AssetCardAsset& a : card.assets) {
        ReportBlock block;
        block.header = {a.okreslenie,     a.numerEwid,   a.krst,         a.dataNabycia,
                        a.dowodNabycia,   a.miejsce,     a.wartoscPocz,  a.dataPrzyjecia,
                        a.numerPrzyjecia, a.wartoscPoZm, a.umorzenieZakt};
        // An invalid acquisition date becomes a null value, so the cell prints empty.
        if (!a.dataNabycia.isValid())
            block.header[hDataNabycia] = QVariant();
        // The method code is turned into its name here, so the table holds text.
        for (const AssetCardRow& r : a.rows)
            block.rows << QVariantList{r.ROK,       CardMethodName(r.METODA),
                                       r.STAWKA,    r.WSPOLCZYNNIK,
                                       r.ROCZNA_AM, r.W_B_P,
                                       r.W_B_K,     r.U_P,
                                       r.U_K,       r.W_N_P,
                                       r.W_N_K};
        t.blocks << block;
    }
    return t;
}

Report AssetCardReport(const AssetCardData& card, const ReportFrame& frame)
{
    // The design keeps no state; every layout value is computed from the width and the table.
    return Report{AssetCardTable(card), std::make_shared<AssetCardDesign>(), frame};
}

} // namespace vorn
