/*
 * Turns GlobalPlansData into a two-level table and lays it out on landscape pages. Each asset is a
 * block whose header holds its name, number and three amounts, and whose rows are its plan years.
 * GlobalPlansTable fixes the value order that the HeaderValue and RowValue enums index, and
 * GlobalPlansDesign draws from those positions, so the table and the enums must change together.
 * The `made` option reaches both, switching the title suffix and the write-off column's heading in
 * the table and on the page alike.
 */
#include "reports/GlobalPlansReport.h"

#include "reports/AssetCard.h"

#include "reports/ReportLayout.h"

#include <iterator>

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Block header values and detail values, by position in the table.
enum HeaderValue
{
    hOkreslenie,
    hNumerEwid,
    hWartoscPocz,
    hWartoscZakt,
    hBilansOtwarcia
};
enum RowValue
{
    rRok,
    rPocz,
    rKon,
    rMetoda,
    rStawka,
    rWspolczynnik,
    rOdpis,
    rDoUmorz
};

// The asset level: L.p., the identification and three amounts sharing the rest.
constexpr double kLp = 10.0;
constexpr double kIdent = 100.0;
constexpr int kAssetAmounts = 3;
// The year level, under the asset level from the end of the L.p. column; the two amounts
// share the rest.
constexpr double kYearColumns[] = {16.0, 24.0, 24.0, 28.0, 20.0, 24.0};
constexpr int kYearAmounts = 2;
constexpr double kAssetHeading = 10.0;
constexpr double kYearHeading = 10.0;
constexpr double kBlockLine = 4.5;
constexpr double kRowHeight = 4.5;

// Index i of the result is the printed column of RowValue i. The six fixed widths follow kLp, and
// the two amount columns come last.
GridColumns yearColumns(double width)
{
    return SpreadColumns(kLp, QList<double>(std::begin(kYearColumns), std::end(kYearColumns)),
                         kYearAmounts, width);
}

// The three asset amounts split what is left after L.p. and the identification; with a width of
// 277 each is (277 − 10 − 100) / 3 ≈ 55.67 wide.
double assetAmountWidth(double width)
{
    return (width - kLp - kIdent) / kAssetAmounts;
}

class GlobalPlansDesign : public ReportDesign
{
public:
    explicit GlobalPlansDesign(bool made) : m_made(made) {}

    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        // Asks the layout to keep each asset's block, its header and its years, together.
        s.keepBlocksTogether = true;
        return s;
    }

    Band columnTitles(double width) const override
    {
        Band b;
        const double t = kAssetHeading;
        // L.p. spans both heading rows (20 high). The asset headings fill the upper row, and the
        // year headings fill the lower one, starting where L.p. ends.
        HeadingCell(b, QRectF(0, 0, kLp, t + kYearHeading), {QStringLiteral("L.p.")});
        double x = kLp;
        HeadingCell(
            b, QRectF(x, 0, kIdent, t),
            {QStringLiteral("Określenie środka trwałego"), QStringLiteral("Numer ewidencyjny")});
        x += kIdent;
        const double amount = assetAmountWidth(width);
        const QList<QStringList> amounts{
            {QStringLiteral("Wartość"), QStringLiteral("początkowa [zł]")},
            {QStringLiteral("Wartość"), QStringLiteral("brutto [zł]")},
            {QStringLiteral("Umorzenie"), QStringLiteral("bilansu otwarcia [zł]")}};
        for (const QStringList& labels : amounts) {
            HeadingCell(b, QRectF(x, 0, amount, t), labels);
            x += amount;
        }

        const GridColumns c = yearColumns(width);
        // The write-off heading follows m_made, matching the name GlobalPlansTable gives that
        // column.
        const QList<QStringList> years{
            {QStringLiteral("Rok")},
            {QStringLiteral("Początek"), QStringLiteral("roku")},
            {QStringLiteral("Koniec"), QStringLiteral("roku")},
            {QStringLiteral("Metoda"), QStringLiteral("amortyzacji")},
            {QStringLiteral("Stawka"), QStringLiteral("[%]")},
            {QStringLiteral("Współczynnik"), QStringLiteral("modyfikujący")},
            m_made ? QStringList{QStringLiteral("Umorzenie"), QStringLiteral("dokonane [zł]")}
                   : QStringList{QStringLiteral("Odpis"), QStringLiteral("planowany [zł]")},
            {QStringLiteral("Pozostało"), QStringLiteral("do umorzenia [zł]")}};
        for (int i = 0; i < years.size(); ++i)
            HeadingCell(b, QRectF(c.x[i], t, c.w[i], kYearHeading), years[i]);
        b.height = t + kYearHeading;
        return b;
    }

    Band blockHeader(const Report& report, int block, int number, double width) const override
    {
        // The block number is bold over both lines. The name is bold on the first line, with the
        // inventory number below it. Each amount is vertically centred over both lines in its
        // column.
        const QVariantList& v = report.table.blocks[block].header;
        const auto& cols = report.table.headerColumns;
        const auto text = [&](int i) { return CellText(cols[i], v.value(i)); };
        const ReportFont font{7.0};
        const ReportFont bold{7.0, true};
        const double l = kBlockLine;
        Band b;
        // Frame of the whole block header, 9 high (two lines of 4.5), drawn with a 0.3 line
        // against the 0.1 of the detail cells.
        b.box(QRectF(0, 0, width, 2 * l), 0.3, true);
        b.text(QRectF(0, 0, kLp, 2 * l), QString::number(number), kCentre, bold);
        double x = kLp;
        b.text(QRectF(x + 1, 0, kIdent - 2, l), text(hOkreslenie), kLeft, bold);
        b.text(QRectF(x + 1, l, kIdent - 2, l), text(hNumerEwid), kLeft, font);
        x += kIdent;
        const double amount = assetAmountWidth(width);
        for (int i : {hWartoscPocz, hWartoscZakt, hBilansOtwarcia}) {
            b.text(QRectF(x + 1, 0, amount - 2, 2 * l), text(i), kRight, font);
            x += amount;
        }
        b.height = 2 * l;
        return b;
    }

    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const GridColumns c = yearColumns(width);
        const ReportFont font{7.0};
        Band b;
        // Drawing stops at the shorter of the table's columns and the layout's, so a position is
        // drawn only while both have it.
        for (int i = 0; i < cols.size() && i < c.x.size(); ++i) {
            const QRectF cell(c.x[i], 0, c.w[i], kRowHeight);
            b.box(cell, 0.1);
            // Year and dates are centred, the method name is left-aligned, and rate, coefficient
            // and both amounts are right-aligned.
            const int align = i == rRok || i == rPocz || i == rKon ? kCentre
                              : i == rMetoda                       ? kLeft
                                                                   : kRight;
            b.text(cell.adjusted(1, 0, -1, 0), CellText(cols[i], v.value(i)), align, font);
        }
        b.height = kRowHeight;
        return b;
    }

private:
    bool m_made;
};

} // namespace

// A tax plan with `made` is titled "Globalne plany amortyzacji podatkowej (amortyzacja dokonana)".
QString GlobalPlansTitle(const GlobalPlansOptions& options)
{
    QString title = options.kind == Kind::Book
                        ? QStringLiteral("Globalne plany amortyzacji księgowej")
                        : QStringLiteral("Globalne plany amortyzacji podatkowej");
    if (options.made)
        title += QStringLiteral(" (amortyzacja dokonana)");
    return title;
}

QString GlobalPlansSubtitle(PlanYears years)
{
    return years == PlanYears::Fiscal ? QStringLiteral("dla lat obrachunkowych")
                                      : QStringLiteral("dla lat kalendarzowych");
}

ReportTable GlobalPlansTable(const GlobalPlansData& data)
{
    ReportTable t;
    t.title = kGlobalPlansHeading;
    t.subtitles << GlobalPlansTitle(data.options) << GlobalPlansSubtitle(data.options.years);
    using K = CellKind;
    t.headerColumns = {{QStringLiteral("Określenie środka trwałego")},
                       {QStringLiteral("Numer ewidencyjny")},
                       {QStringLiteral("Wartość początkowa [zł]"), K::Amount},
                       {QStringLiteral("Wartość brutto [zł]"), K::Amount},
                       {QStringLiteral("Umorzenie bilansu otwarcia [zł]"), K::Amount}};
    t.columns = {{QStringLiteral("Rok"), K::Integer},
                 {QStringLiteral("Początek roku"), K::Date},
                 {QStringLiteral("Koniec roku"), K::Date},
                 {QStringLiteral("Metoda amortyzacji")},
                 {QStringLiteral("Stawka amortyzacji [%]"), K::Number, 2},
                 {QStringLiteral("Współczynnik modyfikujący"), K::Number, 2},
                 {data.options.made ? QStringLiteral("Umorzenie dokonane [zł]")
                                    : QStringLiteral("Odpis planowany [zł]"),
                  K::Amount},
                 {QStringLiteral("Pozostało do umorzenia [zł]"), K::Amount}};
    for (const GlobalPlansAsset& a : data.assets) {
        ReportBlock block;
        // The order must follow HeaderValue, which blockHeader reads by position.
        block.header = {a.okreslenie, a.numerEwid, a.wartoscPocz, a.wartoscZakt, a.bilansOtwarcia};
        // The order follows RowValue. The method number goes through CardMethodName, so the
        // printed column holds its name rather than the number.
        for (const GlobalPlanPrintRow& r : a.rows)
            block.rows << QVariantList{
                r.ROK,    r.POCZ,         r.KON,   CardMethodName(double(r.METODA)),
                r.STAWKA, r.WSPOLCZYNNIK, r.ODPIS, r.DO_UMORZ};
        t.blocks << block;
    }
    return t;
}

Report GlobalPlansReport(const GlobalPlansData& data, const ReportFrame& frame)
{
    // The design needs `made` separately because it builds its headings itself rather than taking
    // the table's column names.
    return Report{GlobalPlansTable(data), std::make_shared<GlobalPlansDesign>(data.options.made),
                  frame};
}

} // namespace vorn
