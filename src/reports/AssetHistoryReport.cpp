/*
 * Lays out the asset history as a landscape printout. AssetHistoryTable turns the history data
 * into one block per asset, with rows of date, operation name and the detail lines joined by
 * newlines. AssetHistoryDesign draws titles in two heading rows and a bold framed strip per asset
 * with its running number, name and inventory number. Each event band grows with the number of its
 * detail lines. AssetHistoryReport joins the table, a new design and the caller's frame into a
 * Report.
 */
#include "reports/AssetHistoryReport.h"

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Indices into each event row and into the event grid; their order must match the row values built
// in AssetHistoryTable.
enum Column
{
    cData,
    cOperacja,
    cSzczegoly
};

// Widths and heights in the units of the band rectangles; kLp is the L.p. strip that every band
// leaves at the left.
constexpr double kLp = 10.0;
constexpr double kName = 150.0;
constexpr double kDate = 22.0;
constexpr double kOperation = 62.0;
constexpr double kHeading = 6.0;
constexpr double kBlockHeight = 5.0;
constexpr double kLine = 3.6;
constexpr double kPadding = 1.0;

const QChar kLineBreak = QLatin1Char('\n');

GridColumns eventColumns(double width)
{
    // The grid starts after the L.p. strip, gives the date and operation columns fixed widths, and
    // lets one further column, Szczegóły, take the remaining width.
    return SpreadColumns(kLp, {kDate, kOperation}, 1, width);
}

class AssetHistoryDesign : public ReportDesign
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
        Band b;
        // The L.p. cell spans both heading rows; name and number fill the top row, and the three
        // event titles fill the row below it.
        HeadingCell(b, QRectF(0, 0, kLp, 2 * kHeading), {QStringLiteral("L.p.")});
        HeadingCell(b, QRectF(kLp, 0, kName, kHeading),
                    {QStringLiteral("Określenie środka trwałego")});
        // The number heading takes all the width left after the L.p. and name cells.
        HeadingCell(b, QRectF(kLp + kName, 0, width - kLp - kName, kHeading),
                    {QStringLiteral("Numer ewidencyjny")});
        const GridColumns c = eventColumns(width);
        const QStringList titles{QStringLiteral("Data"), QStringLiteral("Operacja"),
                                 QStringLiteral("Szczegóły")};
        for (int i = 0; i < titles.size(); ++i)
            HeadingCell(b, QRectF(c.x[i], kHeading, c.w[i], kHeading), {titles[i]});
        b.height = 2 * kHeading;
        return b;
    }

    Band blockHeader(const Report& report, int block, int number, double width) const override
    {
        // Header value 0 is the asset's name and value 1 its inventory number; value() yields an
        // empty variant if one is missing.
        const QVariantList& v = report.table.blocks[block].header;
        const ReportFont bold{7.5, true};
        Band b;
        b.box(QRectF(0, 0, width, kBlockHeight), 0.3, true);
        // The printed number is the running block number passed in, not the asset's identifier.
        b.text(QRectF(0, 0, kLp, kBlockHeight), QString::number(number), kCentre, bold);
        b.text(QRectF(kLp + 1, 0, kName - 2, kBlockHeight), v.value(0).toString(), kLeft, bold);
        b.text(QRectF(kLp + kName + 1, 0, width - kLp - kName - 2, kBlockHeight),
               v.value(1).toString(), kLeft, bold);
        b.height = kBlockHeight;
        return b;
    }

    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const QStringList lines = v.value(cSzczegoly).toString().split(kLineBreak);
        // The band is one kLine per detail line plus padding: 4 lines give 4 × 3.6 + 1 = 15.4.
        // Empty details still split into one empty line, giving 4.6, and the max keeps at least
        // one line.
        const double height = std::max<qsizetype>(1, lines.size()) * kLine + kPadding;
        const GridColumns c = eventColumns(width);
        const ReportFont font{7.0};
        Band b;
        for (int i = 0; i < c.x.size(); ++i)
            b.box(QRectF(c.x[i], 0, c.w[i], height), 0.1);
        // The date goes through CellText with its column's Date kind; the half padding offset
        // centres the first line within the band.
        b.text(QRectF(c.x[cData] + 1, kPadding / 2, c.w[cData] - 2, kLine),
               CellText(cols[cData], v.value(cData)), kCentre, font);
        b.text(QRectF(c.x[cOperacja] + 1, kPadding / 2, c.w[cOperacja] - 2, kLine),
               v.value(cOperacja).toString(), kLeft, font);
        // Each detail line is placed one kLine below the one before it, inside the details column.
        for (int i = 0; i < lines.size(); ++i)
            b.text(
                QRectF(c.x[cSzczegoly] + 1, kPadding / 2 + i * kLine, c.w[cSzczegoly] - 2, kLine),
                lines[i], kLeft, font);
        b.height = height;
        return b;
    }
};

} // namespace

ReportTable AssetHistoryTable(const AssetHistoryData& data)
{
    ReportTable t;
    t.title = kAssetHistoryHeading;
    t.headerColumns = {{QStringLiteral("Określenie środka trwałego")},
                       {QStringLiteral("Numer ewidencyjny")}};
    t.columns = {{QStringLiteral("Data"), CellKind::Date},
                 {QStringLiteral("Operacja")},
                 {QStringLiteral("Szczegóły")}};
    for (const HistoryAsset& a : data.assets) {
        ReportBlock block;
        block.header = {a.okreslenie, a.numerEwid};
        for (const HistoryEvent& e : a.events)
            block.rows << QVariantList{e.data.isValid() ? QVariant(e.data) : QVariant(), e.operacja,
                                       e.details.join(kLineBreak)};
        t.blocks << block;
    }
    return t;
}

Report AssetHistoryReport(const AssetHistoryData& data, const ReportFrame& frame)
{
    return Report{AssetHistoryTable(data), std::make_shared<AssetHistoryDesign>(), frame};
}

} // namespace vorn
