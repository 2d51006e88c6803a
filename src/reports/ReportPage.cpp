/*
 * Collects page items in plain lists and composes bands from them: one drawing's items are copied
 * into another with an offset, and stacking puts a band under another by shifting its items down
 * by the upper band's height and adding its height.
 */
#include "reports/ReportPage.h"

namespace vorn {

void Drawing::text(const QRectF& box, const QString& text, int flags, ReportFont font)
{
    texts.append(TextItem{box, text, flags, font});
}

void Drawing::line(const QPointF& from, const QPointF& to, double width, bool dotted)
{
    lines.append(LineItem{QLineF(from, to), width, dotted});
}

void Drawing::box(const QRectF& rect, double width, bool shaded)
{
    boxes.append(BoxItem{rect, width, shaded});
}

void Drawing::append(const Drawing& other, const QPointF& offset)
{
    // Each item is copied by value, so moving it leaves the other drawing unchanged.
    for (TextItem t : other.texts) {
        t.box.translate(offset);
        texts.append(t);
    }
    for (LineItem l : other.lines) {
        l.line.translate(offset);
        lines.append(l);
    }
    for (BoxItem b : other.boxes) {
        b.box.translate(offset);
        boxes.append(b);
    }
}

void Band::stack(const Band& below)
{
    append(below, QPointF(0, height));
    height += below.height;
}

} // namespace vorn
