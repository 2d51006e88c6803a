/*
 * Lays out the inventory counting sheet. InventoryListTable turns the list data into a
 * single-block table of six columns, and InventoryListDesign draws it. The page header stacks the
 * common frame, the wide title with its subtitles, and the numbered column headings. Each data row
 * is a line of boxed cells with fixed widths, and the summary ends with the line count and three
 * pairs of name and signature lines. The Column enum indexes kWidths, the heading titles and the
 * table's row values alike, so their orders must match.
 */
#include "reports/InventoryListReport.h"

#include "common/Dates.h"
#include "reports/ReportGrid.h"

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// These are indexes into kWidths and into each table row; reordering them without reordering both
// shifts every column.
enum Column
{
    cLp,
    cNumer,
    cOkreslenie,
    cIlosc,
    cStwierdzona,
    cUwagi
};
// Widths in mm of the 190 mm of an A4 portrait page between its margins.
constexpr double kWidths[] = {11.0, 32.0, 75.0, 20.0, 20.0, 32.0};
// Each heading is two stacked cells: a 4 mm row with the column's number over an 8 mm title, 12 mm
// in all.
constexpr double kNumberHeight = 4.0;
constexpr double kTitleHeight = 8.0;
constexpr double kRowHeight = 6.0;

double columnX(int column)
{
    return ColumnLeft(kWidths, column);
}

// The participants of the count: a few pairs of lines for a name and a signature.
Band participants(double width)
{
    Band b;
    constexpr int kPairs = 3;
    constexpr double kLine = 10.0;
    const double w = 70.0;
    // The two line columns are 70 mm wide, centred on the quarter and three-quarter points. On a
    // 190 mm width they start at 12.5 mm and 107.5 mm.
    const double xs[] = {width * 0.25 - w / 2, width * 0.75 - w / 2};
    const QStringList captions{QStringLiteral("(imię i nazwisko)"), QStringLiteral("(podpis)")};
    for (int p = 0; p < kPairs; ++p) {
        // The lines sit at 8, 18 and 28 mm, each with its caption just under it. The band is 3 ×
        // 10 + 6 = 36 mm, which leaves room below the last caption, ending at 32 mm.
        const double y = p * kLine + 8.0;
        for (int i = 0; i < 2; ++i) {
            b.line(QPointF(xs[i], y), QPointF(xs[i] + w, y), 0.2, true);
            b.text(QRectF(xs[i], y + 0.5, w, 3.5), captions[i], kCentre, ReportFont{6.5});
        }
    }
    b.height = kPairs * kLine + 6.0;
    return b;
}

class InventoryListDesign : public ReportDesign
{
public:
    PageSetup setup() const override { return {}; }

    Band pageHeader(const Report& report, double width) const override
    {
        // The title and the column headings are stacked under the frame inside the page header
        // rather than drawn as separate bands.
        Band b = FrameHeader(report.frame, {}, {}, width);
        b.stack(WideTitle(report.table, width));
        b.stack(columnTitles(width));
        return b;
    }

    // The width argument goes unused because the columns take their fixed widths from kWidths.
    Band columnTitles(double) const override
    {
        Band b;
        const QList<QStringList> titles{{QStringLiteral("Lp.")},
                                        {QStringLiteral("Nr"), QStringLiteral("ewidencyjny")},
                                        {QStringLiteral("Określenie środka trwałego")},
                                        {QStringLiteral("Ilość wg"), QStringLiteral("ewidencji")},
                                        {QStringLiteral("Ilość"), QStringLiteral("stwierdzona")},
                                        {QStringLiteral("Uwagi")}};
        // The numbers run 1 to 6 as i + 1, one per column, above each title.
        for (int i = 0; i < titles.size(); ++i) {
            HeadingCell(b, QRectF(columnX(i), 0, kWidths[i], kNumberHeight),
                        {QString::number(i + 1)}, 6.5);
            HeadingCell(b, QRectF(columnX(i), kNumberHeight, kWidths[i], kTitleHeight), titles[i],
                        7.0, true);
        }
        b.height = kNumberHeight + kTitleHeight;
        return b;
    }

    Band detail(const Report& report, int block, int row, int, double) const override
    {
        return BoxedCells(report.table.columns, report.table.blocks[block].rows[row], kWidths,
                          kRowHeight, [](int i) {
                              // Lp. is centred and the recorded quantity right-aligned; every
                              // other column, including the blank found quantity and remarks, is
                              // left-aligned.
                              return i == cLp ? kCentre : i == cIlosc ? kRight : kLeft;
                          });
    }

    Band summary(const Report& report, const QList<double>&, double width) const override
    {
        Band b;
        b.text(QRectF(0, 3, width, 5), InventoryEndText(report.table.rowCount()), kLeft,
               ReportFont{8.5, true});
        b.text(QRectF(0, 10, width, 5), QStringLiteral("Osoby uczestniczące w spisie :"), kLeft,
               ReportFont{8.5, true});
        // The two bold lines take 15 mm before the signature band is stacked below them.
        b.height = 15.0;
        b.stack(participants(width));
        return b;
    }
};

} // namespace

QString InventoryEndText(qsizetype lines)
{
    return QStringLiteral("Spis zakończono na pozycji : ") + QString::number(lines);
}

ReportTable InventoryListTable(const InventoryListData& data)
{
    ReportTable t;
    t.title = kInventoryHeading;
    t.subtitles << QStringLiteral("Grupa środków trwałych : ") + data.groupText
                << QStringLiteral("Miejsce użytkowania środków : ") + data.placeText
                << QStringLiteral("Na dzień : ") + FormatDate(data.day);
    using K = CellKind;
    // Only Lp. and the recorded quantity are typed as integers. The found quantity and the remarks
    // are left as empty columns to be filled in by hand.
    t.columns = {{QStringLiteral("Lp."), K::Integer},
                 {QStringLiteral("Nr ewidencyjny")},
                 {QStringLiteral("Określenie środka trwałego")},
                 {QStringLiteral("Ilość wg ewidencji"), K::Integer},
                 {QStringLiteral("Ilość stwierdzona")},
                 {QStringLiteral("Uwagi")}};
    ReportBlock block;
    int n = 0;
    // Lp. counts from 1 in the order of the data lines. A missing quantity becomes a null
    // QVariant, so its cell stays blank, and the last two cells are always null.
    for (const InventoryLine& l : data.lines)
        block.rows << QVariantList{++n,          l.numerEwid,
                                   l.okreslenie, l.ilosc ? QVariant(*l.ilosc) : QVariant(),
                                   QVariant(),   QVariant()};
    t.blocks << block;
    return t;
}

Report InventoryListReport(const InventoryListData& data, const ReportFrame& frame)
{
    // The table is built anew on each call, and the design is handed over in a shared pointer.
    return Report{InventoryListTable(data), std::make_shared<InventoryListDesign>(), frame};
}

} // namespace vorn
