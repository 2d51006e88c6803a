/*
 * Lays out the summary of period depreciation on an A4 portrait page. The table has a running
 * number, the asset's number and name, and its book and tax amounts. PeriodDepreciationDesign
 * repeats the frame header, the wide title and the column titles in every page header, and passes
 * the two amount columns on to be summed. Column positions come from kWidths through the Column
 * enum, so the enum, the widths, the titles and the table's columns must stay in the same order.
 */
#include "reports/PeriodDepreciationReport.h"

#include "common/Dates.h"
#include "reports/ReportGrid.h"

namespace vorn {

namespace {

// Alignments used by detail: left, right and centred, each centred vertically except the last,
// which is fully centred.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Indices into kWidths and into each row's values.
enum Column
{
    cLp,
    cNumer,
    cNazwa,
    cKsiegowe,
    cPodatkowe
};
// Widths in mm of the 190 mm of an A4 portrait page between its margins.
constexpr double kWidths[] = {12.0, 38.0, 80.0, 30.0, 30.0};
// The height of the column-title row and of each asset row.
constexpr double kTitleHeight = 7.0;
constexpr double kRowHeight = 5.0;

// The left edge of a column, for the sum columns.
double columnX(int column)
{
    return ColumnLeft(kWidths, column);
}

class PeriodDepreciationDesign : public ReportDesign
{
public:
    // The default page setup, which is portrait.
    PageSetup setup() const override { return {}; }

    // Stacked in this order on every page: the frame header, the table's title, then the column
    // titles.
    Band pageHeader(const Report& report, double width) const override
    {
        Band b = FrameHeader(report.frame, {}, {}, width);
        b.stack(WideTitle(report.table, width));
        b.stack(columnTitles(width));
        return b;
    }

    Band columnTitles(double) const override
    {
        const QStringList titles{QStringLiteral("Lp."), QStringLiteral("Numer ewidencyjny"),
                                 QStringLiteral("Nazwa środka trwałego"),
                                 QStringLiteral("Księgowe"), QStringLiteral("Podatkowe")};
        // One line of titles laid out over the fixed widths.
        return HeadingLine(titles, kWidths, kTitleHeight);
    }

    Band detail(const Report& report, int block, int row, int, double) const override
    {
        const auto& cols = report.table.columns;
        return BoxedCells(
            cols, report.table.blocks[block].rows[row], kWidths, kRowHeight, [&cols](int i) {
                // "Lp." is centred even though it is an integer column; amounts align right and
                // the rest aligns left.
                return i == cLp ? kCentre : cols[i].kind == CellKind::Amount ? kRight : kLeft;
            });
    }

    // Only the two amount columns are summed. Each entry pairs a value index with that column's
    // position and width.
    QList<SumColumn> sumColumns(double) const override
    {
        return {{cKsiegowe, columnX(cKsiegowe), kWidths[cKsiegowe]},
                {cPodatkowe, columnX(cPodatkowe), kWidths[cPodatkowe]}};
    }
};

} // namespace

// With "Wszystkie" the dates are not used.
QString PeriodDepreciationTitle(const DepreciationPeriod& period)
{
    if (period.all)
        return QStringLiteral("ZESTAWIENIE UMORZEŃ");
    return QStringLiteral("ZESTAWIENIE UMORZEŃ ZA OKRES OD ") + FormatDate(period.from) +
           QStringLiteral(" DO ") + FormatDate(period.to);
}

QString PeriodDepreciationSubtitle(bool made)
{
    return made ? QStringLiteral("UMORZENIA DOKONANE") : QStringLiteral("UMORZENIA PLANOWANE");
}

ReportTable PeriodDepreciationTable(const PeriodDepreciationData& data)
{
    ReportTable t;
    t.title = PeriodDepreciationTitle(data.period);
    t.subtitles << PeriodDepreciationSubtitle(data.made);
    using K = CellKind;
    // The kinds given here decide which cells detail aligns right. Columns without a kind use the
    // default of ReportColumn.
    t.columns = {{QStringLiteral("Lp."), K::Integer},
                 {QStringLiteral("Numer ewidencyjny")},
                 {QStringLiteral("Nazwa środka trwałego")},
                 {QStringLiteral("Księgowe"), K::Amount},
                 {QStringLiteral("Podatkowe"), K::Amount}};
    ReportBlock block;
    // Numbers the lines from 1, in the order of the data.
    int n = 0;
    for (const PeriodDepreciationLine& l : data.lines)
        block.rows << QVariantList{++n, l.numerEwid, l.srodek, l.ksiegowe, l.podatkowe};
    t.blocks << block;
    return t;
}

Report PeriodDepreciationReport(const PeriodDepreciationData& data, const ReportFrame& frame)
{
    return Report{PeriodDepreciationTable(data), std::make_shared<PeriodDepreciationDesign>(),
                  frame};
}

} // namespace vorn
