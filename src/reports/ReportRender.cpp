/*
 * Draws report pages with QPainter onto any device: a QImage for pictures, or a QPdfWriter for
 * files. Page coordinates in millimetres are scaled by the target width divided by the paper
 * width, and the same factor converts line widths and font sizes, so a page keeps its proportions
 * at every resolution. Boxes are drawn first, then lines, then texts, so text lies over shading. A
 * PDF opens its file before the writer is built, begins one painter, adds a page per call and ends
 * the painter to finish the file.
 */
#include "reports/ReportRender.h"

#include "common/Errors.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace vorn {

namespace {

// Millimetres per typographic point: a point is 1/72 inch, so 25.4/72 is about 0.3528 mm.
constexpr double kPointMm = 25.4 / 72.0;

// Registers both bundled faces and takes the family name from the first one that registers and
// reports a family.
QString registerFonts()
{
    QString family;
    for (const char* file : {":/vorn/fonts/DejaVuSans.ttf", ":/vorn/fonts/DejaVuSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    // Built without the font files: the system's own copy of the family.
    return family.isEmpty() ? QStringLiteral("DejaVu Sans") : family;
}

class FontCache
{
public:
    FontCache(const QPaintDevice* device, double pxPerMm) : m_device(device), m_pxPerMm(pxPerMm) {}
    const QFont& font(const ReportFont& f)
    {
        // The key is built from the size and the two style flags, so each distinct style creates
        // its font once per cache.
        const QString key = QStringLiteral("%1/%2/%3").arg(f.size).arg(f.bold).arg(f.italic);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            QFont font(ReportFontFamily());
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setBold(f.bold);
            font.setItalic(f.italic);
            // The face's size in device pixels, given to Qt in the device's own points.
            const double px = f.size * kPointMm * m_pxPerMm;
            // For a 600 dpi A4 PDF, s is about 23.6 px/mm, so 8 pt gives about 66.7 px; at 600
            // logical dpi that is 8 device points again. The 0.1 floor keeps a very small target
            // from giving a zero size.
            font.setPointSizeF(std::max(0.1, px * 72.0 / m_device->logicalDpiY()));
            it = m_fonts.insert(key, font);
        }
        // drawText copies the returned font, so shrinking a figure never changes the cached font.
        return *it;
    }

private:
    const QPaintDevice* m_device;
    double m_pxPerMm;
    QHash<QString, QFont> m_fonts;
};

void drawText(QPainter& painter, FontCache& fonts, const TextItem& item, const QRectF& box)
{
    if (item.text.isEmpty())
        return;
    const int flags = item.flags ? item.flags : int(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = fonts.font(item.font);
    QString text = item.text;
    // Only single-line, unwrapped text is fitted to its box; multi-line or wrapping text is drawn
    // as given.
    if (!text.contains(QLatin1Char('\n')) && !(flags & Qt::TextWordWrap)) {
        const QFontMetricsF metrics(font, painter.device());
        const double width = metrics.horizontalAdvance(text);
        if (width > box.width() && box.width() > 0) {
            // Figures are never cut: a number that is too wide is drawn smaller; a text loses
            // its end.
            if (flags & Qt::AlignRight)
                font.setPointSizeF(font.pointSizeF() * std::max(0.6, box.width() / width));
            else
                text = metrics.elidedText(text, Qt::ElideRight, box.width());
        }
    }
    painter.setFont(font);
    painter.drawText(box, flags | Qt::TextDontClip, text);
}

} // namespace

QString ReportFontFamily()
{
    static const QString family = registerFonts();
    return family;
}

void PaintPage(QPainter& painter, const ReportPage& page, const QRectF& target)
{
    // Without a positive paper width there is no scale, so nothing is drawn.
    if (page.paper.width() <= 0)
        return;
    // One factor serves both axes to keep proportions; the target's height is not used.
    const double s = target.width() / page.paper.width();
    const auto map = [&](const QRectF& r) {
        return QRectF(target.left() + r.left() * s, target.top() + r.top() * s, r.width() * s,
                      r.height() * s);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const BoxItem& b : page.boxes) {
        const QRectF r = map(b.box);
        // The shading is filled before the frame, so the frame stays visible on top of it.
        if (b.shaded)
            painter.fillRect(r, QColor(232, 232, 232));
        if (b.width > 0) {
            painter.setPen(QPen(Qt::black, b.width * s, Qt::SolidLine, Qt::SquareCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    for (const LineItem& l : page.lines) {
        painter.setPen(
            QPen(Qt::black, l.width * s, l.dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(target.left() + l.line.x1() * s, target.top() + l.line.y1() * s),
                         QPointF(target.left() + l.line.x2() * s, target.top() + l.line.y2() * s));
    }
    // Font sizes depend on this device and scale, so the cache lives only for this page.
    FontCache fonts(painter.device(), s);
    painter.setPen(Qt::black);
    for (const TextItem& t : page.texts)
        drawText(painter, fonts, t, map(t.box));
    painter.restore();
}

QImage PageImage(const ReportPage& page, double dpi)
{
    // At 150 dpi there are about 5.9 px per mm, so A4 (210×297 mm) becomes 1240×1754 pixels; the
    // dots per metre record the same resolution in the image.
    const double pxPerMm = dpi / 25.4;
    QImage image(qMax(1, qRound(page.paper.width() * pxPerMm)),
                 qMax(1, qRound(page.paper.height() * pxPerMm)), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The target is the whole image, so PaintPage's scale is about pxPerMm again.
    PaintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

namespace {

// The file opened before anything is drawn: a folder that does not exist or cannot be
// written is told in the user's words, not by the painter's warning.
QIODevice* openForWriting(QFile& file)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DataError(QStringLiteral("Nie można zapisać pliku %1.").arg(file.fileName()));
    return &file;
}

class PdfFile
{
public:
    // m_file is declared before m_writer, so it is constructed and opened first, and the writer is
    // given an open device.
    PdfFile(const QString& path, bool landscape, const QString& title)
        : m_file(path), m_writer(openForWriting(m_file))
    {
        // A4 with zero margins makes the painter's area the whole sheet, which PaintPage fills
        // from its top left corner.
        m_writer.setResolution(600);
        m_writer.setPageSize(QPageSize(QPageSize::A4));
        m_writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_writer.setTitle(title);
        m_writer.setCreator(kReportProductLine);
        if (!m_painter.begin(&m_writer))
            throw DataError(QStringLiteral("Nie można zapisać pliku %1.").arg(path));
    }
    void add(const ReportPage& page)
    {
        // Each page after the first starts with newPage; the first page draws on the one opened by
        // begin.
        if (m_pages++ > 0)
            m_writer.newPage();
        PaintPage(m_painter, page, QRectF(0, 0, m_writer.width(), m_writer.height()));
    }
    void close(const QString& path)
    {
        // Ending the painter finishes the document; a failure here is reported with the same
        // message as a failure to open.
        if (!m_painter.end())
            throw DataError(QStringLiteral("Nie można zapisać pliku %1.").arg(path));
    }

private:
    QFile m_file;
    QPdfWriter m_writer;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace

void WritePdf(const QString& path, const QList<ReportPage>& pages, const QString& title)
{
    // Orientation comes from the first page only; an empty list gives a portrait document with no
    // pages added.
    PdfFile pdf(path, !pages.isEmpty() && pages.first().landscape(), title);
    for (const ReportPage& page : pages)
        pdf.add(page);
    pdf.close(path);
}

ReportCount WriteReportPdf(const QString& path, const Report& report)
{
    PdfFile pdf(path, report.design->setup().landscape, report.table.title);
    Paginator paginator(report);
    // Each page is painted as soon as the paginator returns it.
    while (!paginator.finished())
        pdf.add(paginator.next());
    pdf.close(path);
    return paginator.laidOut();
}

} // namespace vorn
