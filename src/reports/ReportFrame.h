#pragma once

#include "common/Row.h"
#include "reports/ReportPage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

// The product line at the foot of every page.
inline const QString kReportProductLine =
    QStringLiteral("VORN 2000 - Ewidencja i Amortyzacja Środków Trwałych");

// What every printout of the module carries around its own content: the firm in use, the user
// who printed it, when, and the product line.
struct ReportFrame
{
    QString firmName;
    QString firmAddress;
    QString userId;   // login identifier
    QString userName; // the user's name
    QDateTime printedAt;
    QString product = kReportProductLine;
};

// The firm's address as one line from its register row (D00002AD): street, house and flat,
// then postcode and town; empty parts are left out.
QString FirmAddressText(const Row& firm);

// A summed column: which detail column adds up, and where its sums print, in mm from the
// left edge of the content. A report whose entries print in several lines prints each sum in
// the line of its column (0 the first).
struct SumColumn
{
    int column = 0;
    double x = 0.0;
    double width = 0.0;
    int line = 0;
};

// What the footer of one page shows.
struct FooterState
{
    int page = 0;
    QString position; // PageText of the page
    // Per sum column: brought from the previous pages, of this page, and both together.
    QList<double> carried;
    QList<double> pageSums;
    QList<double> totals;
};

// The common page header: firm name and address on the left, the title and its lines in the
// middle, the user on the right.
Band FrameHeader(const ReportFrame& frame, const QString& title, const QStringList& subtitles,
                 double width);

// The common page footer: with sum columns the lines "Z przeniesienia", "Suma strony" and
// "Razem", then "DRUK : " with the date and time, the page-position text, "STRONA : " with the
// page number, and the product line.
Band FrameFooter(const ReportFrame& frame, const FooterState& state, const QList<SumColumn>& sums,
                 double width);

// Labelled lines of sums, one per label with its values (per sum column), each as many lines
// high as the sum columns use; the labels stand left of the first line's sums.
Band SumLines(const QStringList& labels, const QList<const QList<double>*>& values,
              const QList<SumColumn>& sums, double width);

// The summary of a report whose sums are printed only at its end: "Razem" with the totals of
// the sum columns, then the signature lines.
Band TotalsSummary(const QList<double>& totals, const QList<SumColumn>& sums, double width);

// The common summary: "   Sprawdził   " and "   Zatwierdził   " above signature lines.
Band SignatureBand(double width);

// Column headings: the labels of one heading are drawn one under the other, centred in its
// box and framed.
void HeadingCell(Band& band, const QRectF& box, const QStringList& labels, double size = 6.5,
                 bool bold = false);

} // namespace vorn
