/*
 * Turns a Report into pages. Paginator moves a cursor over the table's blocks that records the
 * block, the row and whether the block header is placed. Each next() places the page header, then
 * block headers and detail rows until the next one would reach the footer, then the summary once
 * all rows are done, then the footer, and carries the page's sums on. With a row source, readRows
 * fetches batches as the cursor reaches the end of what was read. dropLaidOut then removes
 * finished rows after each page, while m_blocksDropped keeps the running block numbers right.
 */
#include "reports/ReportLayout.h"

#include "common/Errors.h"
#include "common/Money.h"

#include <algorithm>

namespace vorn {

QSizeF PageSetup::paper() const
{
    // A4 in millimetres, turned for landscape.
    return landscape ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0);
}

Band ReportDesign::pageHeader(const Report& report, double width) const
{
    Band b = FrameHeader(report.frame, report.table.title, report.table.subtitles, width);
    // Leaves 1.5 mm between the frame header and the column titles.
    b.height += 1.5;
    b.stack(columnTitles(width));
    return b;
}

Band ReportDesign::blockHeader(const Report&, int, int, double) const
{
    return {};
}

QList<SumColumn> ReportDesign::sumColumns(double) const
{
    return {};
}

Band ReportDesign::pageFooter(const Report& report, const FooterState& state, double width) const
{
    return FrameFooter(report.frame, state,
                       setup().sumsInFooter ? sumColumns(width) : QList<SumColumn>{}, width);
}

Band ReportDesign::summary(const Report&, const QList<double>&, double width) const
{
    return SignatureBand(width);
}

Paginator::Paginator(const Report& report)
    : m_report(report), m_rows(report.rows ? report.rows() : nullptr),
      m_setup(report.design->setup()), m_width(m_setup.contentWidth()),
      m_sums(report.design->sumColumns(m_width))
{
    m_carried = QList<double>(m_sums.size(), 0.0);
    // The footer height is measured once, on a page-1 state with zero sums, and that height is
    // reserved at the foot of every page.
    FooterState probe;
    probe.page = 1;
    probe.carried = probe.pageSums = probe.totals = m_carried;
    m_footerHeight = report.design->pageFooter(report, probe, m_width).height;
    const Band later = m_setup.headerOnEveryPage ? report.design->pageHeader(report, m_width)
                                                 : report.design->columnTitles(m_width);
    // Room for content on a later page: portrait, 10 mm margins, a 20 mm footer and a 30 mm header
    // leave 297 - 20 - 20 - 30 = 227 mm.
    m_pageRoom = m_setup.paper().height() - 2 * m_setup.margin - m_footerHeight - later.height;
    // With a row source, the blocks in this copy of the table are discarded and only the source's
    // rows are laid out.
    if (m_rows)
        m_report.table.blocks.clear();
    // Reads the first batch so the first page has rows to place.
    skipEmptyBlocks();
}

bool Paginator::rowsLeft() const
{
    return m_cursor.block < m_report.table.blocks.size();
}

// Rows are read when the cursor has reached the last row read. A batch holds whole blocks,
// so the cursor's block is whole once read, unless the report is one block read in batches.
bool Paginator::needsRows() const
{
    const auto& blocks = m_report.table.blocks;
    // Never needed without a source, nor while blocks after the cursor's remain.
    if (!m_rows || m_cursor.block + 1 < blocks.size())
        return false;
    // Needed only when the cursor is past every block, or past the last read row of the last
    // block.
    return m_cursor.block >= blocks.size() || m_cursor.row >= blocks[m_cursor.block].rows.size();
}

void Paginator::readRows()
{
    while (needsRows()) {
        QList<ReportBlock> batch = m_rows->next();
        // An empty batch means the source is done; dropping it makes needsRows false and ends the
        // loop.
        if (batch.isEmpty())
            m_rows.reset();
        else
            AppendBatch(m_report.table, std::move(batch));
    }
}

void Paginator::dropLaidOut()
{
    auto& blocks = m_report.table.blocks;
    // Only reports fed by a row source let rows go; a table given whole stays intact.
    if (!m_report.rows || blocks.isEmpty())
        return;
    // Blocks before the cursor are finished and dropped. With the cursor at {3, 5}, three blocks
    // go, m_blocksDropped grows by 3, and the cursor's block becomes the first.
    const int done = std::min(m_cursor.block, int(blocks.size()));
    blocks.remove(0, done);
    m_blocksDropped += done;
    m_cursor.block -= done;
    // The printed rows of a partly laid-out block go too, so its next row is at index 0;
    // headerDone stays set, so its header is not repeated.
    if (!blocks.isEmpty() && m_cursor.row > 0) {
        blocks.first().rows.remove(0, m_cursor.row);
        m_cursor.row = 0;
    }
}

double Paginator::blockHeight(int block) const
{
    // Adds the block header and every detail row read so far, each built with the running numbers
    // it would get.
    double h =
        m_report.design->blockHeader(m_report, block, m_blocksDropped + block + 1, m_width).height;
    const int rows = int(m_report.table.blocks[block].rows.size());
    for (int r = 0; r < rows; ++r)
        h += m_report.design->detail(m_report, block, r, m_rowNumber + 1 + r, m_width).height;
    return h;
}

void Paginator::skipEmptyBlocks()
{
    const auto& blocks = m_report.table.blocks;
    readRows();
    // Steps past blocks whose header is placed and whose rows are used up, reading more rows at
    // each step. A block whose header is not yet placed stops the loop even without rows, so every
    // block still prints its header.
    while (m_cursor.block < blocks.size() && m_cursor.headerDone &&
           m_cursor.row >= blocks[m_cursor.block].rows.size()) {
        ++m_cursor.block;
        m_cursor.row = 0;
        m_cursor.headerDone = false;
        readRows();
    }
}

void Paginator::addSums(const QVariantList& row, QList<double>& pageSums) const
{
    for (int i = 0; i < m_sums.size(); ++i) {
        const int c = m_sums[i].column;
        // Columns outside the row, and null or invalid values, add nothing.
        if (c < 0 || c >= row.size() || row[c].isNull() || !row[c].isValid())
            continue;
        // Sums are added in long double and rounded to 2 decimals after each row, so 0.10 + 0.20
        // stays 0.30.
        pageSums[i] = RoundAmount(2, static_cast<long double>(pageSums[i]) + row[c].toDouble());
    }
}

ReportPage Paginator::next()
{
    // Calling next() once finished throws DataError.
    if (m_finished)
        throw DataError(QStringLiteral("Wydruk jest już kompletny."));
    const ReportDesign& design = *m_report.design;
    const auto& blocks = m_report.table.blocks;
    ++m_page;

    ReportPage page;
    page.paper = m_setup.paper();
    const double left = m_setup.margin;
    const double bottom = page.paper.height() - m_setup.margin;
    // Content must end above the reserved footer height.
    const double limit = bottom - m_footerHeight;
    double y = m_setup.margin;
    const auto place = [&](const Band& band) {
        page.append(band, QPointF(left, y));
        y += band.height;
    };

    // The first page always gets the full page header.
    place(m_page == 1 || m_setup.headerOnEveryPage ? design.pageHeader(m_report, m_width)
                                                   : design.columnTitles(m_width));

    QList<double> pageSums(m_sums.size(), 0.0);
    bool placed = false; // anything of the report's own content on this page
    const auto placeRow = [&](const Band& band) {
        place(band);
        placed = true;
        addSums(blocks[m_cursor.block].rows[m_cursor.row], pageSums);
        ++m_rowNumber;
        ++m_cursor.row;
    };

    while (rowsLeft()) {
        const ReportBlock& block = blocks[m_cursor.block];
        if (!m_cursor.headerDone) {
            const Band header = design.blockHeader(m_report, m_cursor.block,
                                                   m_blocksDropped + m_cursor.block + 1, m_width);
            Band first;
            if (!block.rows.isEmpty())
                first = design.detail(m_report, m_cursor.block, 0, m_rowNumber + 1, m_width);
            // A block header never goes without its first row. The check applies only once the
            // page has content, so an oversized header or row is still placed on an empty page.
            if (placed && y + header.height + first.height > limit)
                break;
            if (placed && m_setup.keepBlocksTogether) {
                const double whole = blockHeight(m_cursor.block);
                // With keepBlocksTogether, a block that would be split moves on only if it fits in
                // a later page's free room; a longer block is split as usual.
                if (y + whole > limit && whole <= m_pageRoom)
                    break;
            }
            place(header);
            // A zero-height header, such as the default one, does not count as content.
            placed = placed || header.height > 0;
            m_cursor.headerDone = true;
            if (!block.rows.isEmpty())
                placeRow(first);
        } else {
            const Band row =
                design.detail(m_report, m_cursor.block, m_cursor.row, m_rowNumber + 1, m_width);
            // A row that would reach the footer waits for the next page, unless the page has no
            // content yet.
            if (placed && y + row.height > limit)
                break;
            placeRow(row);
        }
        // Moves past a finished block and fetches rows before the next round.
        skipEmptyBlocks();
    }

    QList<double> totals(m_sums.size(), 0.0);
    // The totals are the carried sums plus this page's sums, rounded to 2 decimals, and they
    // become the carried sums of the next page.
    for (int i = 0; i < m_sums.size(); ++i)
        totals[i] = RoundAmount(2, static_cast<long double>(m_carried[i]) + pageSums[i]);

    if (!rowsLeft() && !m_summaryDone) {
        const Band summary = design.summary(m_report, totals, m_width);
        // The summary goes on this page only if it fits, or if nothing else is on it; otherwise a
        // later page carries it alone and is marked as last.
        if (!placed || y + summary.height <= limit) {
            place(summary);
            m_summaryDone = true;
            m_position.last = true;
        }
    }

    FooterState state{m_page, PageText(m_position), m_carried, pageSums, totals};
    // Without footerOnEveryPage, only the page with the summary gets a footer.
    if (m_setup.footerOnEveryPage || m_summaryDone) {
        const Band footer = design.pageFooter(m_report, state, m_width);
        // The footer is anchored to the bottom margin, not placed after the content.
        page.append(footer, QPointF(left, bottom - footer.height));
    }
    m_carried = totals;
    m_finished = m_summaryDone;
    // Laid-out rows are let go only after the page is done, since placeRow and blockHeight reach
    // them through the cursor's indices.
    dropLaidOut();
    return page;
}

QList<ReportPage> Paginator::rest()
{
    QList<ReportPage> pages;
    // Loops until the summary has been placed.
    while (!m_finished)
        pages.append(next());
    return pages;
}

QList<ReportPage> LayOutReport(const Report& report)
{
    return Paginator(report).rest();
}

GridColumns SpreadColumns(double start, const QList<double>& fixed, int shared, double width)
{
    GridColumns c;
    double x = start;
    for (double w : fixed) {
        c.x << x;
        c.w << w;
        x += w;
    }
    // Shared columns split what lies between the last fixed column and `width`, which is a right
    // edge, not a length. Start 10, fixed {20, 30}, shared 2 and width 190 give two columns of 65
    // mm; with shared 0, none are added.
    const double each = shared > 0 ? (width - x) / shared : 0.0;
    for (int i = 0; i < shared; ++i) {
        c.x << x;
        c.w << each;
        x += each;
    }
    return c;
}

} // namespace vorn
