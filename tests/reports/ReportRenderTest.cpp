/*
 * Checks that a page of one text item and one box rasterises to the size its resolution gives,
 * with ink only where the items lie, and that the PDF embeds its font and holds one page object
 * per page.
 */
#include "reports/ReportRender.h"

#include "common/Errors.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace vorn {
namespace {

ReportPage pageWithText()
{
    ReportPage page;
    page.paper = QSizeF(210, 297);
    page.text(QRectF(20, 20, 100, 10), QStringLiteral("ŚRODKI TRWAŁE łąka"), 0,
              ReportFont{14.0, true});
    page.box(QRectF(20, 50, 40, 20), 0.5, true);
    return page;
}

// Counts pixels darker than mid grey; QRect's right() and bottom() are inclusive, so the loops
// cover the whole area.
int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(ReportRenderTest, PageImageDrawsWhereTheItemsAre)
{
    // At 50.8 dpi a millimetre is two pixels.
    const QImage image = PageImage(pageWithText(), 50.8);
    // 210 x 297 mm at two pixels per millimetre.
    EXPECT_EQ(image.size(), QSize(420, 594));
    EXPECT_GT(darkPixels(image, QRect(40, 40, 200, 20)), 50);   // the text
    // The box's top edge at 50 mm is pixel row 100; rows 98 to 101 allow for the line width and
    // antialiasing.
    EXPECT_GT(darkPixels(image, QRect(38, 98, 84, 4)), 60);     // the frame's top edge
    EXPECT_EQ(darkPixels(image, QRect(300, 300, 100, 100)), 0); // empty paper
}

TEST(ReportRenderTest, PdfEmbedsTheReportFace)
{
    const QString dir = test::FreshDir(QStringLiteral("render"));
    const QString path = dir + QStringLiteral("/a.pdf");
    WritePdf(path, {pageWithText(), pageWithText()}, QStringLiteral("Próba"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("DejaVuSans")) << "the glyphs travel with the file";
    EXPECT_TRUE(pdf.contains("/FontFile2"));
    // Requiring whitespace after the name keeps "/Type /Pages" out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              2);
    EXPECT_THROW(WritePdf(dir + QStringLiteral("/missing/a.pdf"), {pageWithText()}, {}), DataError);
}

} // namespace
} // namespace vorn
