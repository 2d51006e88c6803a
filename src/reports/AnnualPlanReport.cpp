/*
 * Lays out the annual plan printout. AnnualPlanTable flattens AnnualPlanData into a single-block
 * ReportTable: ten value columns followed by one amount column per period of the year.
 * AnnualPlanDesign draws each table row as one line of values above one or two lines of twelve
 * period cells, and it declares which columns are summed and at which line level. AnnualPlanReport
 * pairs the table with a design built from the same headings and month count. The design finds
 * values by the RowValue positions, so the column order in AnnualPlanTable must stay in step with
 * that enum.
 */
#include "reports/AnnualPlanReport.h"

#include <iterator>

namespace vorn {

namespace {

// Qt alignment flags passed to Band::text, combining a horizontal and a vertical flag.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Values of a row by position in the table; the periods follow the last.
enum RowValue
{
    // The order must match both t.columns and the value list in AnnualPlanTable, because detail
    // and sumColumns index rows by these positions.
    rNazwa,
    rNrEwid,
    rDataPrzyj,
    rKrst,
    rStawka,
    rWspolcz,
    rMetoda,
    rWartPocz,
    rDotUmorz,
    rRocznyOdpis,
    // This is both the count of fixed value columns and the index of the first period, so period n
    // sits at rFirstPeriod + n.
    rFirstPeriod
};

// The line of values: L.p., the fixed columns, then the three amounts sharing the rest.
constexpr double kLp = 8.0;
// The widths of the seven columns from Nazwa to Metoda. The three amount columns (initial value,
// accumulated depreciation and annual write-off) share whatever width remains.
constexpr double kFixed[] = {58.0, 24.0, 17.0, 13.0, 13.0, 12.0, 12.0};
constexpr int kAmounts = 3;
// The lines of periods, twelve to a line from the end of the L.p. column.
constexpr int kPerLine = 12;
// Heights of the heading tiers and of one printed line. A detail band is one value line plus
// m_lines period lines.
constexpr double kTitleHeight = 11.0;
constexpr double kNumberHeight = 3.5;
constexpr double kPeriodHeading = 4.5;
constexpr double kLine = 4.5;

// The indices of the returned x and w line up with RowValue from rNazwa to rRocznyOdpis; L.p. is
// drawn separately at x 0.
GridColumns valueColumns(double width)
{
    return SpreadColumns(kLp, QList<double>(std::begin(kFixed), std::end(kFixed)), kAmounts, width);
}

// Twelve period columns; period n uses index n % kPerLine, so the second period line reuses the
// positions of the first.
GridColumns periodColumns(double width)
{
    return SpreadColumns(kLp, {}, kPerLine, width);
}

// A year of 13 to 24 months needs two lines. kPlanPeriods is 24, so two lines always hold every
// period.
int periodLines(int monthCount)
{
    return monthCount > kPerLine ? 2 : 1;
}

class AnnualPlanDesign : public ReportDesign
{
public:
    // The line count is derived once from the month count, so the heading, the detail and the sum
    // levels all agree on it.
    AnnualPlanDesign(QStringList headings, int monthCount, bool totalsEachPage)
        : m_headings(std::move(headings)), m_monthCount(monthCount),
          m_lines(periodLines(monthCount)), m_totalsEachPage(totalsEachPage)
    {
    }

    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        // With per-page totals, the sums go into each page footer; otherwise summary prints them
        // once.
        s.sumsInFooter = m_totalsEachPage;
        return s;
    }

    Band columnTitles(double width) const override
    {
        Band b;
        const double t = kTitleHeight;
        // For example, with two period lines the height is 11 + 3.5 + 2 × 4.5 = 23.5.
        const double rowsHeight = t + kNumberHeight + m_lines * kPeriodHeading;
        HeadingCell(b, QRectF(0, 0, kLp, t), {QStringLiteral("Lp.")});
        // L.p. carries column number 1, and the ten value titles carry numbers 2 to 11.
        HeadingCell(b, QRectF(0, t, kLp, kNumberHeight), {QStringLiteral("1")}, 5.5);
        const QList<QStringList> titles{
            {QStringLiteral("Nazwa środka trwałego")},
            {QStringLiteral("Numer"), QStringLiteral("ewidencyjny")},
            {QStringLiteral("Data"), QStringLiteral("przyjęcia")},
            {QStringLiteral("Symbol"), QStringLiteral("wg KŚT")},
            {QStringLiteral("Stawka"), QStringLiteral("[%]")},
            {QStringLiteral("Wsp."), QStringLiteral("mod.")},
            {QStringLiteral("Metoda"), QStringLiteral("amort.")},
            {QStringLiteral("Wartość"), QStringLiteral("początkowa [zł]")},
            {QStringLiteral("Dotychczasowe"), QStringLiteral("umorzenie"), QStringLiteral("[zł]")},
            {QStringLiteral("Roczna kwota odpisu"), QStringLiteral("amortyzacji [zł]")}};
        const GridColumns c = valueColumns(width);
        for (int i = 0; i < titles.size(); ++i) {
            HeadingCell(b, QRectF(c.x[i], 0, c.w[i], t), titles[i]);
            HeadingCell(b, QRectF(c.x[i], t, c.w[i], kNumberHeight), {QString::number(i + 2)}, 5.5);
        }
        const GridColumns p = periodColumns(width);
        // An empty cell to the left of the period headings, spanning every period line.
        HeadingCell(b, QRectF(0, t + kNumberHeight, kLp, m_lines * kPeriodHeading), {});
        // All 12 or 24 heading cells are drawn. value(n) yields an empty text past the end of the
        // list, and the texts after the year's last period are empty anyway.
        for (int n = 0; n < m_lines * kPerLine; ++n)
            HeadingCell(b,
                        QRectF(p.x[n % kPerLine],
                               t + kNumberHeight + (n / kPerLine) * kPeriodHeading,
                               p.w[n % kPerLine], kPeriodHeading),
                        {m_headings.value(n)}, 6.5, true);
        b.height = rowsHeight;
        return b;
    }

    Band detail(const Report& report, int block, int row, int number, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const ReportFont font{6.5};
        Band b;
        // For example, one period line gives 4.5 × 2 = 9 and two give 13.5.
        const double h = kLine * (1 + m_lines);
        // The L.p. box spans the whole band, while the running number sits in the value line only.
        b.box(QRectF(0, 0, kLp, h), 0.1);
        b.text(QRectF(0, 0, kLp, kLine), QString::number(number), kCentre, font);
        const GridColumns c = valueColumns(width);
        for (int i = 0; i < rFirstPeriod; ++i) {
            const QRectF cell(c.x[i], 0, c.w[i], kLine);
            b.box(cell, 0.1);
            // Name and record number are aligned left; date, KŚT symbol and method are centred;
            // numbers are aligned right.
            const int align = i == rNazwa || i == rNrEwid                     ? kLeft
                              : i == rDataPrzyj || i == rKrst || i == rMetoda ? kCentre
                                                                              : kRight;
            // The text is inset by 0.8 on each side so it does not touch the cell border.
            b.text(cell.adjusted(0.8, 0, -0.8, 0), CellText(cols[i], v.value(i)), align, font);
        }
        const GridColumns p = periodColumns(width);
        // The boxes form a full grid even past the end of the year, but text is written only for
        // periods within monthCount. The table has exactly rFirstPeriod + monthCount columns, so i
        // also stays inside cols.
        for (int n = 0; n < m_lines * kPerLine; ++n) {
            const QRectF cell(p.x[n % kPerLine], kLine * (1 + n / kPerLine), p.w[n % kPerLine],
                              kLine);
            b.box(cell, 0.1);
            const int i = rFirstPeriod + n;
            if (n < m_monthCount && i < cols.size())
                b.text(cell.adjusted(0.8, 0, -0.8, 0), CellText(cols[i], v.value(i)), kRight, font);
        }
        b.height = h;
        return b;
    }

    QList<SumColumn> sumColumns(double width) const override
    {
        const GridColumns c = valueColumns(width);
        QList<SumColumn> sums;
        // The three amount values are summed on the value line, at level 0.
        for (int i : {rWartPocz, rDotUmorz, rRocznyOdpis})
            sums << SumColumn{i, c.x[i], c.w[i], 0};
        const GridColumns p = periodColumns(width);
        // Each period is summed at the level of its own period line; for example, n = 14 sits in
        // column 2 at level 2.
        for (int n = 0; n < m_monthCount; ++n)
            sums << SumColumn{rFirstPeriod + n, p.x[n % kPerLine], p.w[n % kPerLine],
                              1 + n / kPerLine};
        return sums;
    }

    Band summary(const Report& report, const QList<double>& totals, double width) const override
    {
        // When every page footer already carries the sums, the base summary is used; otherwise
        // TotalsSummary prints the totals once, on the same columns.
        if (m_totalsEachPage)
            return ReportDesign::summary(report, totals, width);
        return TotalsSummary(totals, sumColumns(width), width);
    }

private:
    QStringList m_headings;
    int m_monthCount;
    int m_lines;
    bool m_totalsEachPage;
};

} // namespace

QString AnnualPlanTitle(const AnnualPlanOptions& options, int year)
{
    const bool book = options.kind == Kind::Book;
    // Four titles, chosen by plan versus depreciation made and by book versus tax kind.
    const QString title = options.made
                              ? (book ? QStringLiteral("Amortyzacja księgowa wykonana w roku ")
                                      : QStringLiteral("Amortyzacja podatkowa wykonana w roku "))
                              : (book ? QStringLiteral("Plan amortyzacji księgowej na rok ")
                                      : QStringLiteral("Plan amortyzacji podatkowej na rok "));
    return title + QString::number(year);
}

ReportTable AnnualPlanTable(const AnnualPlanData& data)
{
    ReportTable t;
    t.title = kAnnualPlanHeading;
    t.subtitles << AnnualPlanTitle(data.options, data.year);
    using K = CellKind;
    t.columns = {{QStringLiteral("Nazwa środka trwałego")},
                 {QStringLiteral("Numer ewidencyjny")},
                 {QStringLiteral("Data przyjęcia"), K::Date},
                 {QStringLiteral("Symbol wg KŚT")},
                 {QStringLiteral("Stawka [%]"), K::Number, 2},
                 {QStringLiteral("Wsp. mod."), K::Number, 2},
                 {QStringLiteral("Metoda amort.")},
                 {QStringLiteral("Wartość początkowa [zł]"), K::Amount},
                 {QStringLiteral("Dotychczasowe umorzenie [zł]"), K::Amount},
                 {QStringLiteral("Roczna kwota odpisu amortyzacji [zł]"), K::Amount}};
    // Only the periods of the year become columns, so a 12-month year gives 22 columns.
    for (int n = 0; n < data.monthCount; ++n)
        t.columns << ReportColumn{data.periodHeadings.value(n), K::Amount};
    ReportBlock block;
    for (const AnnualPlanRow& r : data.rows) {
        QVariantList v{
            r.NAZWA,      r.NREWID,   r.DATAPRZYJ.isValid() ? QVariant(r.DATAPRZYJ) : QVariant(),
            r.KRST,       r.STAWKA,   r.WSPOLCZ,
            r.METODA,     r.WARTPOCZ, r.DOTUMORZ,
            r.ROCZNYODPIS};
        for (int n = 0; n < data.monthCount; ++n)
            v << (r.KWOTA[n] == kNoPeriod ? QVariant() : QVariant(r.KWOTA[n]));
        block.rows << v;
    }
    // All assets go into one block, so the rows carry a single running L.p. sequence.
    t.blocks << block;
    return t;
}

Report AnnualPlanReport(const AnnualPlanData& data, bool totalsEachPage, const ReportFrame& frame)
{
    // The design receives its own copy of the period headings and the month count, independent of
    // data once it is built.
    return Report{
        AnnualPlanTable(data),
        std::make_shared<AnnualPlanDesign>(data.periodHeadings, data.monthCount, totalsEachPage),
        frame};
}

} // namespace vorn
