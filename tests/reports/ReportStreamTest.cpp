#include "reports/Register.h"
#include "reports/RegisterReport.h"
#include "reports/ReportExport.h"

#include "ReportFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn {
namespace {

// The rows of a table given back in batches of `size`, counting the batches read.
class TableBatches : public ReportRows
{
public:
    TableBatches(QList<QVariantList> rows, qsizetype size, std::shared_ptr<int> read)
        : m_rows(std::move(rows)), m_size(size), m_read(std::move(read))
    {
    }
    QList<ReportBlock> next() override
    {
        if (m_next >= m_rows.size())
            return {};
        ++*m_read;
        ReportBlock block;
        block.rows = m_rows.mid(m_next, m_size);
        m_next += m_size;
        return {block};
    }

private:
    QList<QVariantList> m_rows;
    qsizetype m_size;
    std::shared_ptr<int> m_read;
    qsizetype m_next = 0;
};

// The same report read in batches of `size`.
Report inBatches(const Report& whole, qsizetype size, std::shared_ptr<int> read)
{
    Report r = whole;
    const QList<QVariantList> rows = whole.table.blocks.first().rows;
    r.table.blocks.clear();
    r.rows = [rows, size, read] { return std::make_unique<TableBatches>(rows, size, read); };
    return r;
}

const ReportFrame kFrame{QStringLiteral("Firma"), QStringLiteral("Łódź"), QStringLiteral("JANEK"),
                         QStringLiteral("Jan Kowal"), QDateTime(QDate(2024, 12, 31), QTime(12, 0))};

QList<QStringList> textsOf(const QList<ReportPage>& pages)
{
    QList<QStringList> out;
    for (const ReportPage& page : pages) {
        QStringList texts;
        for (const TextItem& t : page.texts)
            texts << t.text;
        out << texts;
    }
    return out;
}

bool hasText(const ReportPage& page, const QString& text)
{
    for (const TextItem& t : page.texts)
        if (t.text == text)
            return true;
    return false;
}

// 2 500 entries: initial values 1 001,00 .. 3 500,00, together (1 001 + 3 500) x 1 250 =
// 5 626 250,00; depreciation left 1,00 .. 2 500,00, together 2 501 x 1 250 = 3 126 250,00.
RegisterData entries()
{
    RegisterData data;
    data.year = 2024;
    for (int i = 1; i <= 2500; ++i) {
        RegisterEntry e;
        e.OKRESLENIE = QStringLiteral("Środek %1").arg(i);
        e.METODA = QStringLiteral("L");
        e.WART_POCZ = 1000 + i;
        e.WART_ZAKT = 1000 + i;
        e.ROCZNA_AM = i;
        data.entries << e;
    }
    return data;
}

// Laid out as the rows come, a batch at a time, the pages are those of the whole table: the
// same texts, the sums carried from page to page, and "Razem" of every entry at the end. The
// first page needs only the first batch.
TEST(ReportStreamTest, PagesOfBatchesAreThoseOfTheWholeTable)
{
    const Report whole = RegisterReport(entries(), kFrame);
    const auto read = std::make_shared<int>(0);
    const Report batched = inBatches(whole, 1000, read);

    Paginator paginator(batched);
    QList<ReportPage> pages{paginator.next()};
    EXPECT_EQ(*read, 1);
    const QList<ReportPage> expected = LayOutReport(whole);
    // A paginator that lays rows out again would never finish.
    while (!paginator.finished() && pages.size() <= expected.size())
        pages << paginator.next();
    EXPECT_EQ(*read, 3);

    ASSERT_GT(expected.size(), 50);
    EXPECT_EQ(textsOf(pages), textsOf(expected));
    EXPECT_TRUE(hasText(pages.last(), QStringLiteral("5 626 250,00")));
    EXPECT_TRUE(hasText(pages.last(), QStringLiteral("3 126 250,00")));
    EXPECT_TRUE(hasText(pages.last(), QStringLiteral("Razem")));
    EXPECT_EQ(paginator.laidOut().rows, 2500);
}

QString sheetOf(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The exports of a report read in batches write every row once, as those of the whole table.
TEST(ReportStreamTest, ExportsOfBatchesAreThoseOfTheWholeTable)
{
    const Report whole = RegisterReport(entries(), kFrame);
    const Report batched = inBatches(whole, 1000, std::make_shared<int>(0));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("a.csv"));
    EXPECT_EQ(ExportReport(batched, ExportFormat::Csv, csv).rows, 2500);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), CsvBytes(whole.table));

    const QString streamed = dir.filePath(QStringLiteral("b.xlsx"));
    const QString held = dir.filePath(QStringLiteral("c.xlsx"));
    ExportReport(batched, ExportFormat::Xlsx, streamed);
    ExportReport(whole.table, ExportFormat::Xlsx, held);
    const QString sheet = sheetOf(streamed);
    if (sheet.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    EXPECT_EQ(sheet, sheetOf(held));
    // The amounts stay numbers: 3 500,00 of the last entry.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>3500</v>")));
}

// A firm of 2 500 assets (more than two batches of the register), each worth 1 000,00 plus its
// identifier with 360,00 accumulated: the register read batch by batch as its pages and exports
// need it gives the same pages and rows as the register built whole, in identifier order and in
// the order of a sort column.
class StreamedRegisterTest : public ::testing::Test
{
protected:
    StreamedRegisterTest()
    {
        fx.db->beginWrite();
        for (int id = 1; id <= 2500; ++id) {
            fx.asset(id, QStringLiteral("Środek %1").arg(2501 - id, 4, 10, QLatin1Char('0')),
                     {{"WARTOSC_POCZ", 1000.0 + id},
                      {"WART_ZAKT", 1000.0 + id},
                      {"POD_WARTOSC_POCZ", 1000.0 + id},
                      {"POD_WARTOSC_ZAKT", 1000.0 + id},
                      {"ZAKTUAL_UMORZ", 360.0}});
            ids << id;
        }
        fx.db->commit();
    }
    test::ReportFixture fx;
    QList<qint64> ids;
};

TEST_F(StreamedRegisterTest, SameAsTheRegisterBuiltWhole)
{
    struct Case
    {
        Kind kind;
        bool financial;
        QString sort;
    };
    const Case cases[] = {{Kind::Book, false, {}},
                          {Kind::Tax, false, QStringLiteral("OKRESLENIE")},
                          {Kind::Book, true, QStringLiteral("OKRESLENIE")}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + int(c.financial));
        Workplace wp = fx.workplace();
        const Report whole =
            c.financial
                ? FinancialRegisterReport(BuildFinancialRegister(wp, c.kind, ids, c.sort), kFrame)
                : RegisterReport(BuildRegister(wp, c.kind, ids, c.sort), kFrame);
        const Report streamed =
            c.financial ? FinancialRegisterReport(wp, c.kind, ids, c.sort, false, kFrame)
                        : RegisterReport(wp, c.kind, ids, c.sort, false, kFrame);
        EXPECT_TRUE(streamed.table.blocks.isEmpty());
        const QList<ReportPage> pages = LayOutReport(streamed);
        EXPECT_EQ(textsOf(pages), textsOf(LayOutReport(whole)));
        // 1 001,00 .. 3 500,00: 5 626 250,00.
        EXPECT_TRUE(hasText(pages.last(), QStringLiteral("5 626 250,00")));

        const QString csv = dir.filePath(QStringLiteral("r.csv"));
        EXPECT_EQ(ExportReport(streamed, ExportFormat::Csv, csv).rows, 2500);
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), CsvBytes(whole.table));
    }
}

// In the order of the names the identifiers run backwards ("Środek 0001" is asset 2 500). The
// first batch is 50 entries, enough for page 1, the later ones 1 000.
TEST_F(StreamedRegisterTest, SortColumnOrdersTheBatches)
{
    Workplace wp = fx.workplace();
    const Report streamed =
        RegisterReport(wp, Kind::Book, ids, QStringLiteral("OKRESLENIE"), false, kFrame);
    const std::unique_ptr<ReportRows> rows = streamed.rows();
    const QList<ReportBlock> first = rows->next();
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(first[0].rows.size(), 50);
    EXPECT_EQ(first[0].rows[0][0].toString(), QStringLiteral("Środek 0001"));
    EXPECT_EQ(first[0].rows[49][0].toString(), QStringLiteral("Środek 0050"));
    const QList<ReportBlock> second = rows->next();
    ASSERT_EQ(second[0].rows.size(), 1000);
    EXPECT_EQ(second[0].rows[0][0].toString(), QStringLiteral("Środek 0051"));
    EXPECT_EQ(second[0].rows[999][0].toString(), QStringLiteral("Środek 1050"));
}

} // namespace
} // namespace vorn
