#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vorn {

// Everything on a printed page is placed in millimetres from the paper's top left corner and
// drawn in the one report face (DejaVu Sans), so a page looks the same in the preview, on
// paper, in a PDF and after it was saved and loaded again.
struct ReportFont
{
    double size = 8.0; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const ReportFont&) const = default;
};

struct TextItem
{
    QRectF box;
    QString text;
    int flags = 0; // Qt alignment flags; 0 means left and vertically centred
    ReportFont font;
};

struct LineItem
{
    QLineF line;
    double width = 0.2; // mm
    bool dotted = false;
};

struct BoxItem
{
    QRectF box;
    double width = 0.2; // mm; 0 draws no frame
    bool shaded = false;
};

// Items of one band or one page.
class Drawing
{
public:
    QList<TextItem> texts;
    QList<LineItem> lines;
    QList<BoxItem> boxes;

    void text(const QRectF& box, const QString& text, int flags = 0, ReportFont font = {});
    void line(const QPointF& from, const QPointF& to, double width = 0.2, bool dotted = false);
    void box(const QRectF& box, double width = 0.2, bool shaded = false);
    // Every item of the other drawing, moved by the offset.
    void append(const Drawing& other, const QPointF& offset);
    bool isEmpty() const { return texts.isEmpty() && lines.isEmpty() && boxes.isEmpty(); }
};

// A horizontal strip of a page (header, block header, detail row, footer, summary), laid out
// from its own top edge.
struct Band : Drawing
{
    double height = 0.0; // mm
    // The other band placed under this one.
    void stack(const Band& below);
};

struct ReportPage : Drawing
{
    QSizeF paper; // mm
    bool landscape() const { return paper.width() > paper.height(); }
};

} // namespace vorn
