/*
 * Reads an accounting order, turns it into a report table and pairs that table with a print
 * design. ReadAccountingOrder fetches the header and lines, AccountingOrderTable lays out one
 * numbered row per line, and AccountingOrderReport joins the table, an AccountingOrderDesign and
 * the frame carrying the order's user. The design lays out every band with kWidths in millimetres,
 * indexed by the Column enum, so the order of the table's columns, the titles, the cells and the
 * sums must agree.
 */
#include "reports/AccountingOrderReport.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "postings/OrderRegister.h"
#include "reports/ReportFrame.h"
#include "reports/ReportGrid.h"
#include "store/Database.h"

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Positions both in kWidths and in the table's columns; reordering one without the other misplaces
// cells and sums.
enum Column
{
    cLp,
    cOperation,
    cDebit,
    cCredit,
    cDebitAmount,
    cCreditAmount
};
// Widths in mm of the 190 mm of an A4 portrait page between its margins.
constexpr double kWidths[] = {10.0, 66.0, 28.0, 28.0, 29.0, 29.0};
constexpr double kTitleHeight = 7.0;
constexpr double kRowHeight = 5.0;

double columnX(int column)
{
    return ColumnLeft(kWidths, column);
}

class AccountingOrderDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        // Header and footer each print once: title, user and dates open the first page, the sums
        // close the last.
        s.headerOnEveryPage = false;
        s.footerOnEveryPage = false;
        return s;
    }

    // The firm and the user as on every printout; the order's number and dates below them,
    // across the page, since a number with its date is longer than the frame's middle.
    Band pageHeader(const Report& report, double width) const override
    {
        // The frame's middle texts stay empty; the title and dates get their own full-width band
        // below.
        Band b = FrameHeader(report.frame, {}, {}, width);
        Band title;
        title.text(QRectF(0, 0, width, 7), report.table.title, kCentre, ReportFont{13.0, true});
        // Both dates are joined by eight spaces into one centred line.
        title.text(QRectF(0, 7.5, width, 4.5),
                   report.table.subtitles.join(QStringLiteral("        ")), kCentre,
                   ReportFont{9.0, true});
        // 14 mm covers the 7 mm title and the dates line ending at 12 mm, leaving 2 mm before the
        // column titles.
        title.height = 14.0;
        b.stack(title);
        b.stack(columnTitles(width));
        return b;
    }

    Band columnTitles(double) const override
    {
        const QStringList titles{QStringLiteral("Lp."),      QStringLiteral("Treść operacji"),
                                 QStringLiteral("Konto Wn"), QStringLiteral("Konto Ma"),
                                 QStringLiteral("Kwota Wn"), QStringLiteral("Kwota Ma")};
        // The width argument is ignored: the fixed widths already add up to 190 mm.
        return HeadingLine(titles, kWidths, kTitleHeight);
    }

    Band detail(const Report& report, int block, int row, int, double) const override
    {
        const auto& cols = report.table.columns;
        return BoxedCells(
            cols, report.table.blocks[block].rows[row], kWidths, kRowHeight, [&cols](int i) {
                // Lp. is centred, columns of kind Amount are right-aligned, and all other text is
                // left-aligned.
                return i == cLp ? kCentre : cols[i].kind == CellKind::Amount ? kRight : kLeft;
            });
    }

    QList<SumColumn> sumColumns(double) const override
    {
        // Only the two amount columns are summed, each placed at its own column position and
        // width.
        return {{cDebitAmount, columnX(cDebitAmount), kWidths[cDebitAmount]},
                {cCreditAmount, columnX(cCreditAmount), kWidths[cCreditAmount]}};
    }
};

} // namespace

AccountingOrderData ReadAccountingOrder(Database& firm, qint64 id)
{
    // No header means the order was deleted meanwhile; lines are read only once the header exists.
    const std::optional<Row> header = ReadOrderHeader(firm, id);
    if (!header)
        throw DataError(kOrderDeletedByOther);
    return {*header, ReadOrderLines(firm, id)};
}

ReportTable AccountingOrderTable(const AccountingOrderData& order)
{
    ReportTable t;
    const Row& h = order.header;
    t.title = QStringLiteral("POLECENIE KSIĘGOWANIA Nr : ") + h.str(QStringLiteral("NUMERDOK"));
    t.subtitles << QStringLiteral("Data wystawienia : ") +
                       FormatDate(h.date(QStringLiteral("DATAWYST")))
                << QStringLiteral("Data księgowania : ") +
                       FormatDate(h.date(QStringLiteral("DATAKSIEG")));
    using K = CellKind;
    t.columns = {{QStringLiteral("Lp."), K::Integer},
                 {QStringLiteral("Treść operacji")},
                 {QStringLiteral("Konto Wn")},
                 {QStringLiteral("Konto Ma")},
                 {QStringLiteral("Kwota Wn"), K::Amount},
                 {QStringLiteral("Kwota Ma"), K::Amount}};
    ReportBlock block;
    int n = 0;
    for (const Row& l : order.lines) {
        const QString debit = l.str(QStringLiteral("KONTOWN"));
        const QString credit = l.str(QStringLiteral("KONTOMA"));
        const QVariant amount = l.num(QStringLiteral("KWOTA"));
        // Each amount goes under every side whose account is not blank, e.g. KONTOWN "201", blank
        // KONTOMA and KWOTA 100 give {1, text, "201", "", 100, empty}; with both accounts it shows
        // twice, with neither not at all.
        block.rows << QVariantList{++n,
                                   l.str(QStringLiteral("OPERACJA")),
                                   debit,
                                   credit,
                                   debit.trimmed().isEmpty() ? QVariant() : amount,
                                   credit.trimmed().isEmpty() ? QVariant() : amount};
    }
    t.blocks << block;
    return t;
}

Report AccountingOrderReport(const AccountingOrderData& order, ReportFrame frame)
{
    // The order's issuing user replaces the user the frame brought, so the printout names who
    // issued the order, not who prints it.
    frame.userId = order.header.str(QStringLiteral("IDUZYTK"));
    frame.userName = order.header.str(QStringLiteral("NAZWAOP"));
    return Report{AccountingOrderTable(order), std::make_shared<AccountingOrderDesign>(), frame};
}

} // namespace vorn
