/*
 * Helpers for printouts drawn as ruled grids. A column's left edge is the sum of the widths before
 * it, and the heading and row bands frame one cell per column at those edges. WideTitle sets the
 * title across the full width instead.
 */
#include "reports/ReportGrid.h"

#include "reports/ReportFrame.h"

namespace vorn {

// `widths` must hold at least `column` entries; with {20, 30, 40}, column 2 starts at 50 and
// column 0 at 0.
double ColumnLeft(std::span<const double> widths, int column)
{
    double x = 0;
    for (int i = 0; i < column; ++i)
        x += widths[size_t(i)];
    return x;
}

Band WideTitle(const ReportTable& table, double width)
{
    constexpr int kCentre = Qt::AlignCenter;
    Band b;
    b.text(QRectF(0, 0, width, 7), table.title, kCentre, ReportFont{12.0, true});
    double y = 7.5;
    for (const QString& line : table.subtitles) {
        b.text(QRectF(0, y, width, 4.5), line, kCentre, ReportFont{9.0, true});
        y += 4.5;
    }
    b.height = y + 1.5;
    return b;
}

Band HeadingLine(const QStringList& titles, std::span<const double> widths, double height)
{
    Band b;
    for (int i = 0; i < titles.size(); ++i)
        HeadingCell(b, QRectF(ColumnLeft(widths, i), 0, widths[size_t(i)], height), {titles[i]},
                    7.5, true);
    b.height = height;
    return b;
}

Band BoxedCells(const QList<ReportColumn>& columns, const QVariantList& values,
                std::span<const double> widths, double height,
                const std::function<int(int column)>& alignOf)
{
    Band b;
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF cell(ColumnLeft(widths, i), 0, widths[size_t(i)], height);
        b.box(cell, 0.1);
        // Text sits 1 mm inside the frame on each side; a column with no value gets an invalid
        // QVariant from value(i).
        b.text(cell.adjusted(1, 0, -1, 0), CellText(columns[i], values.value(i)), alignOf(i),
               ReportFont{7.5});
    }
    b.height = height;
    return b;
}

} // namespace vorn
