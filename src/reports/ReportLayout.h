#pragma once

#include "reports/PageText.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPage.h"
#include "reports/ReportRows.h"
#include "reports/ReportTable.h"

#include <memory>

namespace vorn {

// Paper and the repetition of the frame. Every printout is A4.
struct PageSetup
{
    bool landscape = false;
    double margin = 10.0; // mm on every side
    // The page header on every page; otherwise on the first page only, and the later pages
    // begin with the column titles.
    bool headerOnEveryPage = true;
    // The page footer on every page; otherwise on the last page only.
    bool footerOnEveryPage = true;
    // The sums of the sum columns in every page footer ("Z przeniesienia", "Suma strony",
    // "Razem"); otherwise they are only added up and handed to the summary.
    bool sumsInFooter = true;
    // A block that would be split goes to the next page whole, when it fits on one page.
    bool keepBlocksTogether = false;

    QSizeF paper() const;
    double contentWidth() const { return paper().width() - 2 * margin; }
};

class ReportDesign;

// A report ready to be laid out: its rows, its look and its frame. A long report gives its
// rows through `rows`, a batch at a time; its table then holds the titles and columns only.
struct Report
{
    ReportTable table;
    std::shared_ptr<const ReportDesign> design;
    ReportFrame frame;
    ReportRowSource rows = {};
};

// The look of one printout. A report supplies the bands of its rows; the page header, footer
// and summary default to the common frame of the module. Widths and heights are mm; the
// running numbers count blocks and detail rows from 1 over the whole report.
class ReportDesign
{
public:
    virtual ~ReportDesign() = default;

    virtual PageSetup setup() const = 0;
    virtual Band columnTitles(double width) const = 0;
    virtual Band detail(const Report& report, int block, int row, int number,
                        double width) const = 0;

    // Default: the common header with the table's title and subtitles, then the column titles.
    virtual Band pageHeader(const Report& report, double width) const;
    // Default: none.
    virtual Band blockHeader(const Report& report, int block, int number, double width) const;
    // The columns whose printed amounts are summed per page and carried forward; default none.
    virtual QList<SumColumn> sumColumns(double width) const;
    // Default: the common footer, with the sums of sumColumns().
    virtual Band pageFooter(const Report& report, const FooterState& state, double width) const;
    // Printed once after the last row. Default: the signature lines.
    virtual Band summary(const Report& report, const QList<double>& totals, double width) const;
};

// Lays a report out page by page, so that a preview can show the first page while the rest is
// still being made. Rows never split: a row that does not fit goes to the next page, and a
// block header stays with its first row. The page sums take each printed amount of a summed
// column, every page starts them at zero, and at the end of each page the total becomes the
// sum carried to the next one. The footer's page-position text follows PageText. The rows of a
// report with a row source are read as the pages need them, and the rows already laid out are
// let go after each page; the designs see them in the table as they come.
class Paginator
{
public:
    explicit Paginator(const Report& report);

    bool finished() const { return m_finished; }
    // Lays out the next page. Must not be called once finished.
    ReportPage next();
    // Every page still to come.
    QList<ReportPage> rest();
    int pagesMade() const { return m_page; }
    // The detail rows and blocks laid out so far.
    ReportCount laidOut() const { return {m_rowNumber, m_blocksDropped + m_cursor.block}; }
    const QList<double>& totals() const { return m_carried; }

private:
    struct Cursor
    {
        int block = 0;
        int row = 0;
        bool headerDone = false;
    };

    Report m_report;
    std::unique_ptr<ReportRows> m_rows; // null once every row has been read
    PageSetup m_setup;
    double m_width;
    QList<SumColumn> m_sums;
    double m_footerHeight;
    double m_pageRoom = 0; // below the header of a later page
    Cursor m_cursor;
    QList<double> m_carried;
    PagePosition m_position;
    int m_page = 0;
    int m_rowNumber = 0;
    int m_blocksDropped = 0; // blocks already laid out and let go
    bool m_summaryDone = false;
    bool m_finished = false;

    bool rowsLeft() const;
    bool needsRows() const;
    void readRows();
    void dropLaidOut();
    double blockHeight(int block) const;
    void skipEmptyBlocks();
    void addSums(const QVariantList& row, QList<double>& pageSums) const;
};

// All pages of a report at once.
QList<ReportPage> LayOutReport(const Report& report);

// The columns of a printout's grid, in millimetres: the fixed widths from `start` on, then
// `shared` columns dividing the rest of `width` equally.
struct GridColumns
{
    QList<double> x;
    QList<double> w;
};
GridColumns SpreadColumns(double start, const QList<double>& fixed, int shared, double width);

} // namespace vorn
