#include "ui/reports/PreviewWindow.h"

#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// One line of 30 mm per row: eight rows to an A4 page with the common frame.
class LineDesign : public ReportDesign
{
public:
    PageSetup setup() const override { return {}; }
    Band columnTitles(double width) const override
    {
        Band b;
        HeadingCell(b, QRectF(0, 0, width, 6), {QStringLiteral("Kwota")});
        b.height = 6;
        return b;
    }
    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        Band b;
        b.text(QRectF(0, 0, width, 30),
               CellText(report.table.columns[0], report.table.blocks[block].rows[row][0]));
        b.height = 30;
        return b;
    }
};

Report lines(int rows)
{
    Report r;
    r.design = std::make_shared<LineDesign>();
    r.table.title = QStringLiteral("ZESTAWIENIE PRÓBNE");
    r.table.columns = {{QStringLiteral("Kwota"), CellKind::Amount}};
    ReportBlock block;
    for (int i = 1; i <= rows; ++i)
        block.rows << QVariantList{i * 1.5};
    r.table.blocks << block;
    return r;
}

QAction* action(QWidget& w, const char* name)
{
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

class PreviewWindowTest : public ::testing::Test
{
protected:
    // A preview that has laid out its first page only.
    TV2Preview1* open(int rows)
    {
        auto* w = new TV2Preview1(lines(rows), messages);
        w->resize(900, 700);
        w->onClosed = [this] { ++closed; };
        w->show();
        return w;
    }
    ScriptedMessages messages;
    int closed = 0;
};

TEST_F(PreviewWindowTest, FirstPageShowsWhileTheRestIsMade)
{
    QPointer<TV2Preview1> w = open(2000);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ZESTAWIENIE PRÓBNE"));
    // One turn of the event loop lays out one page.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(w->pageCount(), 1);
    EXPECT_TRUE(w->generating());
    // Printing, the printer set-up and saving wait for the last page.
    for (const char* name : {"sbnDrukuj", "sbnUstawienia", "sbnZapisz"})
        action(*w, name)->trigger();
    EXPECT_EQ(messages.texts(), QStringList(3, TV2Preview1::kStillGenerating));

    QTRY_VERIFY_WITH_TIMEOUT(!w->generating(), 10000);
    const int pages = w->pageCount();
    EXPECT_GT(pages, 200);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblStrona"))->text(),
              QStringLiteral("Strona 1 z %1").arg(pages));
    EXPECT_FALSE(action(*w, "sbnPoprzednia")->isEnabled());
    EXPECT_TRUE(action(*w, "sbnNastepna")->isEnabled());
    w->close();
}

// The rows of `lines` given a hundred at a time, counting the batches read.
class LineBatches : public ReportRows
{
public:
    LineBatches(int rows, std::shared_ptr<int> read) : m_rows(rows), m_read(std::move(read)) {}
    QList<ReportBlock> next() override
    {
        ReportBlock block;
        for (int i = 0; i < 100 && m_next < m_rows; ++i)
            block.rows << QVariantList{++m_next * 1.5};
        if (block.rows.isEmpty())
            return {};
        ++*m_read;
        return {block};
    }

private:
    int m_rows;
    std::shared_ptr<int> m_read;
    int m_next = 0;
};

// A report read in batches shows its first page when the first batch is read; the rest is
// read while the later pages are laid out, and the exports read it again.
TEST_F(PreviewWindowTest, FirstPageOfRowsReadInBatchesShowsBeforeTheRestIsRead)
{
    Report report = lines(0);
    report.table.blocks.clear();
    const auto read = std::make_shared<int>(0);
    report.rows = [read] { return std::make_unique<LineBatches>(2000, read); };
    QPointer<TV2Preview1> w = new TV2Preview1(std::move(report), messages);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pageCount(), 1);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_TRUE(w->generating());
    EXPECT_EQ(*read, 1);

    w->finishGeneration();
    EXPECT_EQ(*read, 20);
    EXPECT_EQ(w->statusText(), QStringLiteral("Strona 1 z %1").arg(w->pageCount()));
    // Eight rows to a page: 2 000 rows fill 250 pages, and the signatures find no room on the
    // last of them.
    EXPECT_EQ(w->pageCount(), 251);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    w->askSaveFile = [&](QString* filter) {
        *filter = TV2Preview1::saveFilters(true)[3];
        return path;
    };
    w->saveReport();
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_EQ(lines.size(), 2002); // the titles, 2 000 rows and the end of the last line
    EXPECT_EQ(lines[2000].trimmed(), QByteArray("3000,00"));
    w->close();
}

TEST_F(PreviewWindowTest, KeysTurnPagesAndEscapeCloses)
{
    QPointer<TV2Preview1> w = open(30); // 30 rows of eight to a page: four pages
    w->finishGeneration();
    ASSERT_EQ(w->pageCount(), 4);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2},   {Qt::Key_End, Qt::NoModifier, 4},
        {Qt::Key_PageDown, Qt::NoModifier, 4},   {Qt::Key_PageUp, Qt::NoModifier, 3},
        {Qt::Key_Home, Qt::NoModifier, 1},       {Qt::Key_PageDown, Qt::ControlModifier, 4},
        {Qt::Key_PageUp, Qt::ControlModifier, 1}};
    for (const auto& s : steps) {
        QTest::keyClick(w.data(), s.key, s.modifiers);
        EXPECT_EQ(w->currentPage(), s.page) << s.key;
    }
    EXPECT_EQ(w->statusText(), QStringLiteral("Strona 1 z 4"));

    action(*w, "sbn100")->trigger();
    EXPECT_EQ(w->zoomPercent(), 100);
    action(*w, "sbnPowieksz")->trigger();
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblZoom"))->text(), QStringLiteral("105%"));
    action(*w, "sbnPomniejsz")->trigger();
    action(*w, "sbnPomniejsz")->trigger();
    EXPECT_EQ(w->zoomPercent(), 95);

    QTest::keyClick(w.data(), Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(PreviewWindowTest, ClosingDuringGenerationAsks)
{
    QPointer<TV2Preview1> w = open(2000);
    messages.answers({false, true});
    w->close();
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(w->generating());
    w->close();
    QTRY_VERIFY(w.isNull());
    EXPECT_EQ(messages.questions(), QStringList(2, TV2Preview1::kCloseQuestion));
    EXPECT_EQ(closed, 1);
}

TEST_F(PreviewWindowTest, SavedPagesLoadAgainAndExportsWriteTheRows)
{
    const QString dir = test::FreshDir(QStringLiteral("preview-save"));
    QPointer<TV2Preview1> w = open(30);
    w->finishGeneration();
    const QStringList filters = TV2Preview1::saveFilters(true);
    for (const int index : {0, 3}) {
        w->askSaveFile = [&](QString* filter) {
            *filter = filters[index];
            return dir + QStringLiteral("/raport");
        };
        w->saveReport();
    }
    QFile csv(dir + QStringLiteral("/raport.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Kwota\r\n1,50\r\n3,00\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n45,00\r\n")); // the 30th row: 30 x 1.50
    csv.close();

    QPointer<TV2Preview1> loaded = open(1);
    loaded->askOpenFile = [&] { return dir + QStringLiteral("/brak.vrp"); };
    loaded->loadReport();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Plik nie istnieje")});
    loaded->askOpenFile = [&] { return dir + QStringLiteral("/raport.vrp"); };
    loaded->loadReport();
    EXPECT_FALSE(loaded->generating());
    EXPECT_EQ(loaded->pageCount(), 4);
    EXPECT_EQ(loaded->currentPage(), 1);
    EXPECT_EQ(loaded->pages()[2].texts.size(), w->pages()[2].texts.size());
    EXPECT_TRUE(action(*loaded, "sbnDrukuj")->isEnabled());
    EXPECT_FALSE(action(*loaded, "sbnUstawienia")->isEnabled());
    // A loaded report has pages, not rows: only the page file and the PDF are offered.
    EXPECT_EQ(TV2Preview1::saveFilters(false).size(), 2);
    w->close();
    loaded->close();
}

// The file dialogs the preview opens are titled in Polish, whatever the environment's
// language (the tests run under C.UTF-8).
TEST_F(PreviewWindowTest, FileDialogsArePolish)
{
    QPointer<TV2Preview1> w = open(1);
    const auto titleOfDialog = [](const std::function<void()>& ask) {
        QString title;
        QTimer::singleShot(0, [&title] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        ask();
        return title;
    };
    QString filter;
    EXPECT_EQ(titleOfDialog([&] { w->askSaveFile(&filter); }), QStringLiteral("Zapisz raport"));
    EXPECT_EQ(titleOfDialog([&] { w->askOpenFile(); }), QStringLiteral("Otwórz raport"));
    w->close();
}

} // namespace
} // namespace vorn
