/*
 * Builds the bands of the common frame that the module's printouts draw around their content. All
 * positions are in mm from each band's top-left corner, and each function sets the band's height
 * so callers can stack or append the bands. FrameHeader sets firm details, title lines and user
 * details in three columns. FrameFooter puts SumLines rows for carried, page and total sums above
 * the print time, page position and page number. TotalsSummary and SignatureBand close a report,
 * HeadingCell frames column headings, and FirmAddressText turns a firm row into the address line
 * the header shows.
 */
#include "reports/ReportFrame.h"

#include "common/Dates.h"
#include "common/Money.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Trims each part and drops the ones left empty, so no separator doubles or dangles: {"Polna", "",
// " 5 "} joined with a space gives "Polna 5".
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(separator);
}

} // namespace

QString FirmAddressText(const Row& firm)
{
    QString house = firm.str(QStringLiteral("Dom")).trimmed();
    const QString flat = firm.str(QStringLiteral("Lokal")).trimmed();
    // The flat follows the house number after a slash, so house "5" and flat "2" give "5/2".
    if (!flat.isEmpty())
        house += QLatin1Char('/') + flat;
    const QString street = joined({firm.str(QStringLiteral("Ulica")), house}, QStringLiteral(" "));
    const QString town =
        joined({firm.str(QStringLiteral("KodPocztowy")), firm.str(QStringLiteral("Miejscowosc"))},
               QStringLiteral(" "));
    // Street with house, then postcode with town, each pair joined only by what is filled in:
    // "Polna 5/2, 11-111 Town", or just the town when nothing else is present.
    return joined({street, town}, QStringLiteral(", "));
}

Band FrameHeader(const ReportFrame& frame, const QString& title, const QStringList& subtitles,
                 double width)
{
    Band b;
    const double side = 70.0;
    const ReportFont label{6.0};
    const ReportFont value{8.0, true};
    b.text(QRectF(0, 0, side, 3), QStringLiteral("Nazwa firmy"), kLeft, label);
    b.text(QRectF(0, 3, side, 4.5), frame.firmName, kLeft, value);
    b.text(QRectF(0, 8, side, 3), QStringLiteral("Adres firmy"), kLeft, label);
    b.text(QRectF(0, 11, side, 4.5), frame.firmAddress, kLeft, ReportFont{8.0});

    // The title column takes what the two 70 mm side columns leave, less a 2 mm gap on each side:
    // 190 mm of content gives 46 mm.
    const double middle = width - 2 * side - 4;
    b.text(QRectF(side + 2, 0, middle, 7), title, kCentre, ReportFont{13.0, true});
    // Subtitle lines start just below the 7 mm title line and take 4.5 mm each.
    double y = 7.5;
    for (const QString& line : subtitles) {
        b.text(QRectF(side + 2, y, middle, 4.5), line, kCentre, ReportFont{9.0, true});
        y += 4.5;
    }

    const double right = width - side;
    b.text(QRectF(right, 0, side, 4), QStringLiteral("Użytkownik"), kLeft, ReportFont{8.0, true});
    // User labels take 22 mm, and the values take the remaining 48 mm of the right column.
    b.text(QRectF(right, 4.5, 22, 4), QStringLiteral("Identyfikator :"), kLeft, ReportFont{7.0});
    b.text(QRectF(right + 22, 4.5, side - 22, 4), frame.userId, kLeft, ReportFont{7.0, true});
    b.text(QRectF(right, 8.5, 22, 4), QStringLiteral("Nazwa :"), kLeft, ReportFont{7.0});
    b.text(QRectF(right + 22, 8.5, side - 22, 4), frame.userName, kLeft, ReportFont{7.0, true});
    // The height is at least 17 mm, enough for the firm lines ending at 15.5 mm; three subtitles
    // end at 21 mm and make it 22 mm.
    b.height = std::max(17.0, y + 1.0);
    return b;
}

Band SumLines(const QStringList& labels, const QList<const QList<double>*>& values,
              const QList<SumColumn>& sums, double width)
{
    Band b;
    double labelWidth = width;
    int lines = 1;
    for (const SumColumn& s : sums) {
        if (s.line == 0)
            labelWidth = std::min(labelWidth, s.x);
        lines = std::max(lines, s.line + 1);
    }
    const double lineHeight = 4.2;
    double y = 0.0;
    for (int l = 0; l < labels.size(); ++l) {
        // Sums of several lines each: a dotted line between the labels keeps them apart.
        if (l > 0 && lines > 1)
            b.line(QPointF(0, y), QPointF(width, y), 0.1, true);
        // Only the last label is bold, so in the footer the running total stands out.
        const ReportFont font{7.0, l == labels.size() - 1};
        b.text(QRectF(0, y + 0.3, labelWidth - 2, 4), labels[l], kRight, font);
        for (int i = 0; i < sums.size(); ++i) {
            // `values` needs one list per label; a list shorter than the sum columns prints zero
            // for the columns it lacks.
            const double v = i < values[l]->size() ? values[l]->at(i) : 0.0;
            b.text(QRectF(sums[i].x, y + 0.3 + sums[i].line * lineHeight, sums[i].width - 1, 4),
                   FormatAmount(v), kRight, font);
        }
        y += lines * lineHeight;
    }
    b.height = y;
    return b;
}

Band FrameFooter(const ReportFrame& frame, const FooterState& state, const QList<SumColumn>& sums,
                 double width)
{
    Band b;
    double y = 0.5;
    // Without sum columns the footer is just the ruled info line and the product line.
    if (!sums.isEmpty()) {
        b.line(QPointF(0, y), QPointF(width, y), 0.3);
        // Labels and value lists pair by position: carried sums, then page sums, then totals.
        const Band lines = SumLines({QStringLiteral("Z przeniesienia"),
                                     QStringLiteral("Suma strony"), QStringLiteral("Razem")},
                                    {&state.carried, &state.pageSums, &state.totals}, sums, width);
        b.append(lines, QPointF(0, y));
        y += lines.height + 0.5;
    }
    b.line(QPointF(0, y), QPointF(width, y), 0.3);
    const ReportFont info{7.0};
    // The info line is split in thirds: print date and time, page position, page number.
    const double third = width / 3;
    b.text(QRectF(0, y + 0.5, third, 4),
           QStringLiteral("DRUK : ") + FormatDate(frame.printedAt.date()) + QLatin1Char(' ') +
               frame.printedAt.time().toString(QStringLiteral("hh:mm:ss")),
           kLeft, info);
    b.text(QRectF(third, y + 0.5, third, 4), state.position, kCentre, ReportFont{7.0, true});
    b.text(QRectF(2 * third, y + 0.5, third, 4),
           QStringLiteral("STRONA : ") + QString::number(state.page), kRight, info);
    b.text(QRectF(0, y + 4.5, width, 3), frame.product, kLeft, ReportFont{5.5, false, true});
    // The 4 mm info line and the 3 mm product line under it end at y + 7.5, leaving half a
    // millimetre.
    b.height = y + 8.0;
    return b;
}

Band TotalsSummary(const QList<double>& totals, const QList<SumColumn>& sums, double width)
{
    Band b;
    b.line(QPointF(0, 0.5), QPointF(width, 0.5), 0.3);
    // A single label is also the last one, so "Razem" prints bold.
    const Band lines = SumLines({QStringLiteral("Razem")}, {&totals}, sums, width);
    b.append(lines, QPointF(0, 0.5));
    b.height = lines.height + 1.0;
    // The signature lines follow directly below the totals.
    b.stack(SignatureBand(width));
    return b;
}

Band SignatureBand(double width)
{
    Band b;
    const double w = 60.0;
    const QStringList labels{QStringLiteral("   Sprawdził   "),
                             QStringLiteral("   Zatwierdził   ")};
    // Two 60 mm fields are centred at a quarter and three quarters of the width; each dotted
    // signature line lies 18 mm down, under its label at 4 mm.
    const double centres[] = {width * 0.25, width * 0.75};
    for (int i = 0; i < 2; ++i) {
        const double x = centres[i] - w / 2;
        b.text(QRectF(x, 4, w, 4), labels[i], kCentre, ReportFont{8.0});
        b.line(QPointF(x, 18), QPointF(x + w, 18), 0.2, true);
    }
    b.height = 21.0;
    return b;
}

void HeadingCell(Band& band, const QRectF& box, const QStringList& labels, double size, bool bold)
{
    // The frame is drawn even when there are no labels.
    band.box(box, 0.2);
    if (labels.isEmpty())
        return;
    // 6.5 pt gives about 2.87 mm per label line.
    const double lineHeight = size * 0.3528 * 1.25; // points to mm, with leading
    const double total = lineHeight * labels.size();
    // The labels are centred vertically as a group; when they need more than the box height, they
    // start above its top.
    double y = box.top() + (box.height() - total) / 2;
    for (const QString& label : labels) {
        band.text(QRectF(box.left() + 0.5, y, box.width() - 1, lineHeight), label, kCentre,
                  ReportFont{size, bold});
        y += lineHeight;
    }
}

} // namespace vorn
