/*
 * Lays out the printouts of both statements of changes. ChangesDesign draws the grid: an L.p.
 * column, a name column of fixed width and amount columns sharing the rest, with optional span
 * headings over runs of amount columns and a row of column numbers. tableOf builds the
 * ReportTable, the name first and the amounts after it. ValueChangesReport and
 * DepreciationChangesReport pair such a table with a design: the value statement is landscape with
 * two spans, the depreciation statement is not landscape and has none. reportOf sets the design's
 * name title, which columnTitles prints, before the report is assembled.
 */
#include "reports/ChangeStatementsReport.h"

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

constexpr double kLp = 9.0;
// kSpanHeading is the band of span titles above the headings, kHeading the rest of the heading
// cells, and kNumbers the row of column numbers under them.
constexpr double kSpanHeading = 5.0;
constexpr double kHeading = 12.0;
constexpr double kNumbers = 4.0;
constexpr double kRowHeight = 5.0;

// Amount columns standing under a common heading ("Zwiększenie", "Zmniejszenie").
struct HeadingSpan
{
    // Counted among the amount columns from 0, not among the grid columns.
    int first; // amount column
    int count;
    QString title;
};

// The look of both statements: L.p., the name, then the amount columns sharing the rest of
// the width, each numbered from 1 under its heading.
class ChangesDesign : public ReportDesign
{
public:
    ChangesDesign(bool landscape, double nameWidth, QList<QStringList> headings,
                  QList<HeadingSpan> spans)
        : m_landscape(landscape), m_nameWidth(nameWidth), m_headings(std::move(headings)),
          m_spans(std::move(spans))
    {
    }

    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = m_landscape;
        return s;
    }

    Band columnTitles(double width) const override
    {
        Band b;
        const GridColumns c = columns(width);
        const double h = kSpanHeading + kHeading;
        HeadingCell(b, QRectF(c.x[0], 0, c.w[0], h), {QStringLiteral("Lp.")});
        HeadingCell(b, QRectF(c.x[1], 0, c.w[1], h), {m_nameTitle});
        for (int i = 0; i < m_headings.size(); ++i) {
            // Grid columns 0 and 1 are L.p. and the name, so amount `i` stands in grid column i+2.
            const int col = i + 2;
            const HeadingSpan* span = spanOf(i);
            // A cell under a span starts below the span band; any other heading fills the whole
            // height.
            const double top = span ? kSpanHeading : 0.0;
            HeadingCell(b, QRectF(c.x[col], top, c.w[col], h - top), m_headings[i]);
            // The span title is drawn once, at its first column, from that column's left edge to
            // the right edge of its last one. The value span {1, 5} covers grid columns 3 to 7.
            if (span && span->first == i)
                HeadingCell(
                    b,
                    QRectF(c.x[col], 0,
                           c.x[col + span->count - 1] + c.w[col + span->count - 1] - c.x[col],
                           kSpanHeading),
                    {span->title}, 6.5, true);
        }
        // Numbered across every grid column, L.p. and the name included: 1 to 13 for the value
        // statement, 1 to 6 for the depreciation statement.
        for (int col = 0; col < c.x.size(); ++col)
            HeadingCell(b, QRectF(c.x[col], h, c.w[col], kNumbers), {QString::number(col + 1)},
                        6.0);
        b.height = h + kNumbers;
        return b;
    }

    Band detail(const Report& report, int block, int row, int number, double width) const override
    {
        // A table row holds the name, then the amounts, so grid column `col` shows value col-1;
        // column 0 shows the running number instead.
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const GridColumns c = columns(width);
        const ReportFont font{6.5};
        Band b;
        for (int col = 0; col < c.x.size(); ++col) {
            const QRectF cell(c.x[col], 0, c.w[col], kRowHeight);
            b.box(cell, 0.1);
            const QString text =
                col == 0 ? QString::number(number) : CellText(cols[col - 1], v.value(col - 1));
            const int align = col == 0 ? kCentre : col == 1 ? kLeft : kRight;
            b.text(cell.adjusted(1, 0, -1, 0), text, align, font);
        }
        b.height = kRowHeight;
        return b;
    }

    QList<SumColumn> sumColumns(double width) const override
    {
        const GridColumns c = columns(width);
        QList<SumColumn> sums;
        // Table column i+1 (the name is 0) is summed under grid column i+2.
        for (int i = 0; i < m_headings.size(); ++i)
            sums << SumColumn{i + 1, c.x[i + 2], c.w[i + 2]};
        return sums;
    }

    // The firm and the user as on every printout; the long title and its lines under them,
    // across the whole width.
    Band pageHeader(const Report& report, double width) const override
    {
        Band b = FrameHeader(report.frame, QString(), {}, width);
        Band title;
        // Title and subtitles are centred over the full width, each subtitle 4.5 below the last.
        title.text(QRectF(0, 0, width, 6.5), report.table.title, kCentre, ReportFont{12.0, true});
        double y = 7.0;
        for (const QString& line : report.table.subtitles) {
            title.text(QRectF(0, y, width, 4.5), line, kCentre, ReportFont{9.0, true});
            y += 4.5;
        }
        title.height = y + 2.0;
        b.stack(title);
        b.stack(columnTitles(width));
        return b;
    }

    // No closing band; the sums come only through sumColumns.
    Band summary(const Report&, const QList<double>&, double) const override { return {}; }

    void setNameTitle(const QString& title) { m_nameTitle = title; }

private:
    GridColumns columns(double width) const
    {
        // L.p. and the name keep their widths; the amount columns divide what is left of `width`.
        return SpreadColumns(0.0, {kLp, m_nameWidth}, int(m_headings.size()), width);
    }

    const HeadingSpan* spanOf(int amount) const
    {
        // The first span that holds the amount column, or nullptr when none does.
        for (const HeadingSpan& s : m_spans)
            if (amount >= s.first && amount < s.first + s.count)
                return &s;
        return nullptr;
    }

    bool m_landscape;
    double m_nameWidth;
    QList<QStringList> m_headings;
    QList<HeadingSpan> m_spans;
    QString m_nameTitle;
};

QString nameTitle(const ChangeStatementHeading& heading)
{
    return heading.node.groups ? QStringLiteral("Grupa środków trwałych")
                               : QStringLiteral("Rodzaj środków trwałych");
}

ReportTable tableOf(const QString& title, const ChangeStatementHeading& heading,
                    const QStringList& amounts)
{
    ReportTable t;
    t.title = title;
    t.subtitles = ChangeStatementSubtitles(heading);
    t.columns << ReportColumn{nameTitle(heading)};
    for (const QString& a : amounts)
        t.columns << ReportColumn{a, CellKind::Amount};
    // Both statements put all their rows into this single block.
    t.blocks << ReportBlock{};
    return t;
}

Report reportOf(ReportTable table, const ChangeStatementHeading& heading,
                std::shared_ptr<ChangesDesign> design, const ReportFrame& frame)
{
    // The name title depends on the node's tree and is read by columnTitles when the page header
    // is drawn.
    design->setNameTitle(nameTitle(heading));
    return Report{std::move(table), std::move(design), frame};
}

} // namespace

QStringList ChangeStatementSubtitles(const ChangeStatementHeading& heading)
{
    const bool groups = heading.node.groups;
    // Three subtitles: the kind and year, the tree the assets are divided by, and the node's name.
    return {(heading.kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa na rok ")
                                        : QStringLiteral("Amortyzacja podatkowa na rok ")) +
                QString::number(heading.rok),
            QStringLiteral("Podział środków trwałych według : ") +
                (groups ? QStringLiteral("Grup") : QStringLiteral("Rodzajów")),
            (groups ? QStringLiteral("Dla grupy : ") : QStringLiteral("Dla rodzaju : ")) +
                heading.node.name};
}

ReportTable ValueChangesTable(const ValueChangesData& data)
{
    ReportTable t =
        tableOf(kValueChangesHeading, data.heading,
                {QStringLiteral("Wartość na początek roku"), QStringLiteral("Nowe środki"),
                 QStringLiteral("Ulepszenie"), QStringLiteral("Aktualizacja"),
                 QStringLiteral("Storno odpisów akt."), QStringLiteral("Razem zwiększenie"),
                 QStringLiteral("Odpisy aktualizujące"), QStringLiteral("Sprzedaż"),
                 QStringLiteral("Likwidacja"), QStringLiteral("Razem zmniejszenie"),
                 QStringLiteral("Wartość na koniec roku")});
    for (const ValueChangeRow& r : data.rows)
        t.blocks[0].rows << QVariantList{
            r.NAZWA,        r.WART_NA_POCZ, r.NOWE_SRODKI,        r.ULEPSZENIE,
            r.AKTUALIZACJA, r.STORNO,       r.ZWIEKSZENIE_RAZEM,  r.ODPISY_AKT,
            r.SPRZEDAZ,     r.LIKWIDACJA,   r.ZMNIEJSZENIE_RAZEM, r.WART_NA_KONIEC};
    return t;
}

ReportTable DepreciationChangesTable(const DepreciationChangesData& data)
{
    ReportTable t =
        tableOf(kDepreciationChangesHeading, data.heading,
                {QStringLiteral("Umorzenie na początek roku"), QStringLiteral("Zwiększenie"),
                 QStringLiteral("Zmniejszenie"), QStringLiteral("Umorzenie na koniec roku")});
    for (const DepreciationChangeRow& r : data.rows)
        t.blocks[0].rows << QVariantList{r.NAZWA, r.UMORZ_NA_POCZ, r.ZWIEKSZENIE, r.ZMNIEJSZENIE,
                                         r.UMORZ_NA_KONIEC};
    return t;
}

Report ValueChangesReport(const ValueChangesData& data, const ReportFrame& frame)
{
    const QList<QStringList> headings{
        {QStringLiteral("Wartość"), QStringLiteral("na początek"), QStringLiteral("roku")},
        {QStringLiteral("Nowe"), QStringLiteral("środki")},
        {QStringLiteral("Ulepszenie")},
        {QStringLiteral("Aktualizacja")},
        {QStringLiteral("Storno"), QStringLiteral("odpisów akt.")},
        {QStringLiteral("Razem"), QStringLiteral("zwiększenie")},
        {QStringLiteral("Odpisy"), QStringLiteral("aktualizujące")},
        {QStringLiteral("Sprzedaż")},
        {QStringLiteral("Likwidacja")},
        {QStringLiteral("Razem"), QStringLiteral("zmniejszenie")},
        {QStringLiteral("Wartość"), QStringLiteral("na koniec"), QStringLiteral("roku")}};
    // Amounts 1 to 5 (new assets to the increase total) go under "Zwiększenie", 6 to 9 under
    // "Zmniejszenie"; amounts 0 and 10 stand outside any span and take the full heading height.
    const QList<HeadingSpan> spans{{1, 5, QStringLiteral("Zwiększenie")},
                                   {6, 4, QStringLiteral("Zmniejszenie")}};
    return reportOf(ValueChangesTable(data), data.heading,
                    std::make_shared<ChangesDesign>(true, 52.0, headings, spans), frame);
}

Report DepreciationChangesReport(const DepreciationChangesData& data, const ReportFrame& frame)
{
    const QList<QStringList> headings{
        {QStringLiteral("Umorzenie"), QStringLiteral("na początek"), QStringLiteral("roku")},
        {QStringLiteral("Zwiększenie")},
        {QStringLiteral("Zmniejszenie")},
        {QStringLiteral("Umorzenie"), QStringLiteral("na koniec"), QStringLiteral("roku")}};
    return reportOf(DepreciationChangesTable(data), data.heading,
                    std::make_shared<ChangesDesign>(false, 70.0, headings, QList<HeadingSpan>{}),
                    frame);
}

} // namespace vorn
