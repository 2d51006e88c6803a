/*
 * Round-trips a SavedReport through SavePageFile and LoadPageFile and checks that each text, line
 * and box keeps its geometry, flags, font and style. It also checks that a file of another format,
 * a truncated file, one with extra bytes, one whose item count exceeds its size, and a missing
 * path all throw DataError.
 */
#include "reports/PageFile.h"

#include "common/Errors.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace vorn {
namespace {

SavedReport sample()
{
    ReportPage page;
    page.paper = QSizeF(297, 210);
    // Polish diacritics, fractional coordinates, combined alignment flags and a non-default font
    // are all things an exact round-trip has to keep.
    page.text(QRectF(10.5, 20.25, 80, 4), QStringLiteral("Zażółć gęślą jaźń"),
              Qt::AlignRight | Qt::AlignVCenter, ReportFont{7.5, true, false});
    page.line(QPointF(10, 30), QPointF(287, 30), 0.3, true);
    page.box(QRectF(10, 40, 50, 9), 0.2, true);
    // A page with no items must survive too; it is checked as loaded.pages[1].
    ReportPage second;
    second.paper = QSizeF(297, 210);
    return SavedReport{QStringLiteral("KARTA ŚRODKA TRWAŁEGO"), {page, second}};
}

TEST(PageFileTest, SavedPagesLoadExactly)
{
    const QString path = test::FreshDir(QStringLiteral("pagefile")) + QStringLiteral("/k.vrp");
    const SavedReport saved = sample();
    SavePageFile(path, saved);
    const SavedReport loaded = LoadPageFile(path);
    EXPECT_EQ(loaded.title, saved.title);
    ASSERT_EQ(loaded.pages.size(), 2);
    const ReportPage& p = loaded.pages[0];
    EXPECT_EQ(p.paper, saved.pages[0].paper);
    ASSERT_EQ(p.texts.size(), 1);
    EXPECT_EQ(p.texts[0].box, saved.pages[0].texts[0].box);
    EXPECT_EQ(p.texts[0].text, saved.pages[0].texts[0].text);
    EXPECT_EQ(p.texts[0].flags, saved.pages[0].texts[0].flags);
    EXPECT_EQ(p.texts[0].font, saved.pages[0].texts[0].font);
    ASSERT_EQ(p.lines.size(), 1);
    EXPECT_EQ(p.lines[0].line, saved.pages[0].lines[0].line);
    EXPECT_TRUE(p.lines[0].dotted);
    ASSERT_EQ(p.boxes.size(), 1);
    EXPECT_EQ(p.boxes[0].box, saved.pages[0].boxes[0].box);
    EXPECT_TRUE(p.boxes[0].shaded);
    EXPECT_TRUE(loaded.pages[1].texts.isEmpty());
}

TEST(PageFileTest, ForeignOrDamagedFilesAreRefused)
{
    const QString dir = test::FreshDir(QStringLiteral("pagefile-bad"));
    const QString good = dir + QStringLiteral("/k.vrp");
    SavePageFile(good, sample());
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of a valid file are the base for the damaged variants below.
    const QByteArray bytes = file.readAll();

    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {{"not a page file", QByteArray("%PDF-1.4 something")},
                 {"cut short", bytes.left(bytes.size() - 7)},
                 {"trailing bytes", bytes + QByteArray("xx")},
                 // A count far beyond the file's size must not make the reader allocate it.
                 {"huge count", bytes.left(6 + 4 + 2 * 21) + QByteArray("\x7f\xff\xff\xff", 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + QStringLiteral("/bad.vrp");
        QFile out(path);
        // Truncate matters because every case reuses bad.vrp; without it a shorter content would
        // leave the tail of the previous case in place.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        EXPECT_THROW(LoadPageFile(path), DataError);
    }
    // A path that does not exist is refused with the same DataError as a damaged file.
    EXPECT_THROW(LoadPageFile(dir + QStringLiteral("/none.vrp")), DataError);
}

} // namespace
} // namespace vorn
