/*
 * Lays out the register for the book of revenue and expenses as a printed landscape report.
 * KpirTable turns KpirData into a ReportTable of thirteen columns, whose order must match the
 * RowValue enum. KpirDesign then prints those values in seven numbered columns after "Lp.", each
 * cell holding two lines. Both KpirDesign and sumColumns place everything by the grid that
 * gridColumns spreads over the page width, so a change to printedColumns moves titles, cells and
 * totals together. KpirRegisterReport bundles the table, the design and the frame.
 */
#include "reports/KpirRegisterReport.h"

#include "common/Dates.h"

#include <iterator>

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Values of a row by position in the table.
enum RowValue
{
    // Each value is the index of a column in KpirTable and of an entry in each row's QVariantList,
    // so the two must stay in the same order.
    rDataNab,
    rDataPrzyj,
    rOkreslenie,
    rNrDowNab,
    rKrst,
    rStawka,
    rWspolcz,
    rWartPocz,
    rWartZakt,
    rUmorzWRoku,
    rZaktUmorz,
    rDataLikw,
    rPrzyczyny
};

// The printed columns after "Lp.", each holding one value per line (-1: none), the last
// ("Uwagi") taking the rest of the width.
struct Column
{
    double width;
    QString number;
    QStringList titles;
    // first and second are RowValue indexes for the upper and lower line of a cell.
    int first;
    int second;
};

// The width of the "Lp." column.
constexpr double kLp = 8.0;
// The width of the frame header's firm and user parts.
constexpr double kFrameSide = 70.0;
// The height of the column-title row; the column-number row below it adds kNumberHeight, 14.5 in
// all.
constexpr double kTitleHeight = 11.0;
constexpr double kNumberHeight = 3.5;
// The height of one text line; each detail row holds two lines, 8.4 high.
constexpr double kLine = 4.2;

const QList<Column>& printedColumns()
{
    // The six fixed widths add up to 230 besides Lp.'s 8. The zero width of "Uwagi" marks it as
    // the column that takes the rest.
    static const QList<Column> columns{
        {20.0,
         QStringLiteral("2 / 3"),
         {QStringLiteral("Data nabycia"), QStringLiteral("Data przyjęcia")},
         rDataNab,
         rDataPrzyj},
        {70.0,
         QStringLiteral("4 / 5 / 6"),
         {QStringLiteral("Określenie środka trwałego"), QStringLiteral("Nr dowodu nabycia"),
          QStringLiteral("Symbol KŚT")},
         rOkreslenie,
         rNrDowNab},
        {16.0,
         QStringLiteral("7 / 8"),
         {QStringLiteral("Stawka [%]"), QStringLiteral("Wsp.")},
         rStawka,
         rWspolcz},
        {32.0,
         QStringLiteral("9 / 10"),
         {QStringLiteral("Wartość początkowa [zł]"), QStringLiteral("Wartość po zmianach [zł]")},
         rWartPocz,
         rWartZakt},
        {32.0,
         QStringLiteral("11 / 12"),
         {QStringLiteral("Odpis roczny [zł]"), QStringLiteral("Zakt. umorzenie [zł]")},
         rUmorzWRoku,
         rZaktUmorz},
        {60.0,
         QStringLiteral("12 / 13"),
         {QStringLiteral("Data likwidacji lub zbycia"), QStringLiteral("Przyczyna likwidacji")},
         rDataLikw,
         rPrzyczyny},
        {0.0, QStringLiteral("14"), {QStringLiteral("Uwagi")}, -1, -1}};
    return columns;
}

// Passes SpreadColumns the Lp. width, the fixed widths and the page width. The result's x and w
// are then indexed by the same position as printedColumns, including "Uwagi".
GridColumns gridColumns(double width)
{
    QList<double> fixed;
    for (const Column& c : printedColumns())
        if (c.width > 0)
            fixed << c.width;
    return SpreadColumns(kLp, fixed, 1, width);
}

class KpirDesign : public ReportDesign
{
public:
    explicit KpirDesign(bool totalsEachPage) : m_totalsEachPage(totalsEachPage) {}

    // The sumsInFooter flag follows totalsEachPage, so page totals appear only when the caller
    // asks for them.
    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        s.sumsInFooter = m_totalsEachPage;
        return s;
    }

    // Places the title in the gap between the two frame sides: it starts at 72 and is the page
    // width less 144 wide. The column titles are stacked into the page header so they repeat on
    // every page.
    Band pageHeader(const Report& report, double width) const override
    {
        QStringList lines = report.table.subtitles;
        lines << QStringLiteral("Data wydruku : ") + FormatDate(report.frame.printedAt.date());
        // The long title in a smaller face than the frame's, so that it fits between the firm
        // and the user.
        Band b = FrameHeader(report.frame, {}, lines, width);
        b.text(QRectF(kFrameSide + 2, 0, width - 2 * kFrameSide - 4, 7), report.table.title,
               kCentre, ReportFont{10.5, true});
        b.height += 1.5;
        b.stack(columnTitles(width));
        return b;
    }

    Band columnTitles(double width) const override
    {
        Band b;
        HeadingCell(b, QRectF(0, 0, kLp, kTitleHeight), {QStringLiteral("Lp.")});
        HeadingCell(b, QRectF(0, kTitleHeight, kLp, kNumberHeight), {QStringLiteral("1")}, 5.5);
        const GridColumns g = gridColumns(width);
        const QList<Column>& columns = printedColumns();
        for (int i = 0; i < columns.size(); ++i) {
            HeadingCell(b, QRectF(g.x[i], 0, g.w[i], kTitleHeight), columns[i].titles);
            HeadingCell(b, QRectF(g.x[i], kTitleHeight, g.w[i], kNumberHeight), {columns[i].number},
                        5.5);
        }
        b.height = kTitleHeight + kNumberHeight;
        return b;
    }

    // Right-aligns both lines of a cell when the first value's column is an amount or a number,
    // and left-aligns them otherwise. The text lambda returns an empty string for -1, so "Uwagi"
    // stays blank.
    Band detail(const Report& report, int block, int row, int number, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const auto text = [&](int i) { return i < 0 ? QString() : CellText(cols[i], v.value(i)); };
        const ReportFont font{6.5};
        const ReportFont bold{6.5, true};
        Band b;
        const double h = 2 * kLine;
        b.box(QRectF(0, 0, kLp, h), 0.1);
        b.text(QRectF(0, 0, kLp, kLine), QString::number(number), kCentre, font);
        const GridColumns g = gridColumns(width);
        const QList<Column>& columns = printedColumns();
        for (int i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            b.box(QRectF(g.x[i], 0, g.w[i], h), 0.1);
            // Text is inset by 0.8 on each side, so a column 70 wide has 68.4 for text.
            const QRectF first(g.x[i] + 0.8, 0, g.w[i] - 1.6, kLine);
            const QRectF second = first.translated(0, kLine);
            const int align = cols.value(c.first).kind == CellKind::Amount ||
                                      cols.value(c.first).kind == CellKind::Number
                                  ? kRight
                                  : kLeft;
            b.text(first, text(c.first), align, c.first == rOkreslenie ? bold : font);
            // For this column the second line ignores `second`: 60 per cent of the text width goes
            // to the document number and the rest to the right-aligned KŚT symbol, 41.04 and 27.36
            // at a text width of 68.4.
            if (c.first == rOkreslenie) {
                // The number of the purchase document and the symbol share the second line.
                const double half = first.width() * 0.6;
                b.text(QRectF(second.x(), second.y(), half, kLine), text(rNrDowNab), kLeft, font);
                b.text(QRectF(second.x() + half, second.y(), second.width() - half, kLine),
                       text(rKrst), kRight, font);
            } else {
                b.text(second, text(c.second), align, font);
            }
        }
        b.height = h;
        return b;
    }

    // Finds each summed value's column and line (0 upper, 1 lower). With the current columns, the
    // initial and revised values share column 9 / 10, and the year's write-off and the accumulated
    // depreciation share column 11 / 12.
    QList<SumColumn> sumColumns(double width) const override
    {
        const GridColumns g = gridColumns(width);
        const QList<Column>& columns = printedColumns();
        QList<SumColumn> sums;
        for (int i = 0; i < columns.size(); ++i)
            for (int value : {rWartPocz, rWartZakt, rUmorzWRoku, rZaktUmorz}) {
                if (columns[i].first == value)
                    sums << SumColumn{value, g.x[i], g.w[i], 0};
                if (columns[i].second == value)
                    sums << SumColumn{value, g.x[i], g.w[i], 1};
            }
        return sums;
    }

    // With totals on every page the footer already carries them, so the base summary is used;
    // otherwise the totals are printed once, at the end, on the same sum columns.
    Band summary(const Report& report, const QList<double>& totals, double width) const override
    {
        if (m_totalsEachPage)
            return ReportDesign::summary(report, totals, width);
        return TotalsSummary(totals, sumColumns(width), width);
    }

private:
    bool m_totalsEachPage;
};

// An invalid date becomes a null variant, so a missing date is passed to the table as no value.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

// Picks the book or tax wording and appends the year number.
QString KpirTitle(Kind kind, int year)
{
    return (kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa na rok ")
                               : QStringLiteral("Amortyzacja podatkowa na rok ")) +
           QString::number(year);
}

ReportTable KpirTable(const KpirData& data)
{
    ReportTable t;
    t.title = kKpirHeading;
    t.subtitles << KpirTitle(data.kind, data.year);
    using K = CellKind;
    // Rate and coefficient are numbers with two decimals, and the four values are amounts.
    // Unmarked columns are text.
    t.columns = {{QStringLiteral("Data nabycia"), K::Date},
                 {QStringLiteral("Data przyjęcia"), K::Date},
                 {QStringLiteral("Określenie środka trwałego")},
                 {QStringLiteral("Nr dowodu nabycia")},
                 {QStringLiteral("Symbol KŚT")},
                 {QStringLiteral("Stawka [%]"), K::Number, 2},
                 {QStringLiteral("Wsp."), K::Number, 2},
                 {QStringLiteral("Wartość początkowa [zł]"), K::Amount},
                 {QStringLiteral("Wartość po zmianach [zł]"), K::Amount},
                 {QStringLiteral("Odpis roczny [zł]"), K::Amount},
                 {QStringLiteral("Zakt. umorzenie [zł]"), K::Amount},
                 {QStringLiteral("Data likwidacji lub zbycia"), K::Date},
                 {QStringLiteral("Przyczyna likwidacji")}};
    ReportBlock block;
    for (const KpirRow& r : data.rows)
        block.rows << QVariantList{dateOrNull(r.DATANAB),
                                   dateOrNull(r.DATAPRZYJ),
                                   r.OKRESLENIE,
                                   r.NRDOWNAB,
                                   r.KRST,
                                   r.STAWKA,
                                   r.WSPOLCZ,
                                   r.WARTPOCZ,
                                   r.WARTZAKT,
                                   r.UMORZWROKU,
                                   r.ZAKTUMORZ,
                                   dateOrNull(r.DATALIKW),
                                   r.PRZYCZYNY};
    t.blocks << block;
    return t;
}

Report KpirRegisterReport(const KpirData& data, bool totalsEachPage, const ReportFrame& frame)
{
    return Report{KpirTable(data), std::make_shared<KpirDesign>(totalsEachPage), frame};
}

} // namespace vorn
