#pragma once

#include "reports/ReportPage.h"
#include "reports/ReportTable.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <span>

namespace vorn {

// The left edge, in mm, of a column of a ruled grid: the widths of the columns before it.
double ColumnLeft(std::span<const double> widths, int column);

// The title and its lines across the whole page, for a printout whose titles are longer than
// the middle of the common page header.
Band WideTitle(const ReportTable& table, double width);

// One line of column headings, each framed in its column, `height` mm high.
Band HeadingLine(const QStringList& titles, std::span<const double> widths, double height);

// One row of the table as framed cells, `height` mm high, in 7.5 pt; `alignOf` gives the
// alignment of a column's text.
Band BoxedCells(const QList<ReportColumn>& columns, const QVariantList& values,
                std::span<const double> widths, double height,
                const std::function<int(int column)>& alignOf);

} // namespace vorn
