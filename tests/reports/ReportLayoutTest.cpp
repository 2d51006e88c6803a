#include "reports/ReportLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

// A portrait page of 277 mm between the margins: a 27 mm header and a 50 mm footer leave 200 mm
// for rows, so four rows of 50 mm fill a page.
class FixedDesign : public ReportDesign
{
public:
    explicit FixedDesign(double rowHeight = 50.0, double blockHeight = 0.0,
                         double summaryHeight = 20.0)
        : m_row(rowHeight), m_block(blockHeight), m_summary(summaryHeight)
    {
    }
    // What the footer of each page was given last (the paginator also asks for a footer to
    // measure it).
    std::shared_ptr<QMap<int, FooterState>> footers = std::make_shared<QMap<int, FooterState>>();

    PageSetup page;
    PageSetup setup() const override { return page; }
    Band columnTitles(double) const override { return band(7.0, QStringLiteral("titles")); }
    Band pageHeader(const Report&, double) const override
    {
        return band(27.0, QStringLiteral("header"));
    }
    Band blockHeader(const Report&, int block, int, double) const override
    {
        return m_block > 0 ? band(m_block, QStringLiteral("block %1").arg(block)) : Band{};
    }
    Band detail(const Report&, int block, int row, int, double) const override
    {
        return band(m_row, QStringLiteral("row %1.%2").arg(block).arg(row));
    }
    QList<SumColumn> sumColumns(double) const override { return {{0, 100.0, 40.0}}; }
    Band pageFooter(const Report&, const FooterState& state, double) const override
    {
        footers->insert(state.page, state);
        return band(50.0, QStringLiteral("footer:") + state.position);
    }
    Band summary(const Report&, const QList<double>& totals, double) const override
    {
        *summaryTotals = totals;
        return band(m_summary, QStringLiteral("summary"));
    }
    std::shared_ptr<QList<double>> summaryTotals = std::make_shared<QList<double>>();

private:
    static Band band(double height, const QString& text)
    {
        Band b;
        b.text(QRectF(0, 0, 10, height), text);
        b.height = height;
        return b;
    }
    double m_row, m_block, m_summary;
};

Report reportOf(std::shared_ptr<FixedDesign> design, QList<QList<QVariant>> blocks)
{
    Report r;
    r.design = design;
    r.table.columns = {{QStringLiteral("Kwota"), CellKind::Amount}};
    for (const QList<QVariant>& amounts : blocks) {
        ReportBlock b;
        for (const QVariant& a : amounts)
            b.rows << QVariantList{a};
        r.table.blocks << b;
    }
    return r;
}

QStringList textsOf(const ReportPage& page)
{
    QStringList out;
    for (const TextItem& t : page.texts)
        out << t.text;
    return out;
}

QString footerOf(const ReportPage& page)
{
    for (const TextItem& t : page.texts)
        if (t.text.startsWith(QStringLiteral("footer:")))
            return t.text.mid(7);
    return QStringLiteral("(no footer)");
}

TEST(PaginatorTest, PageTextOnOneAndOnThreePages)
{
    struct Case
    {
        const char* name;
        int rows;
        QStringList positions;
    };
    // Four rows fill a page and the summary needs a page of its own after a full one: 3 rows
    // and the summary fit one page, 9 rows take three.
    const Case cases[] = {
        {"one page", 3, {QStringLiteral("PIERWSZA I OSTATNIA STRONA WYDRUKU")}},
        {"three pages",
         9,
         {QStringLiteral("PIERWSZA STRONA WYDRUKU"), QString(),
          QStringLiteral("OSTATNIA STRONA WYDRUKU")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QVariant> amounts(c.rows, 1.0);
        const Report report = reportOf(std::make_shared<FixedDesign>(), {amounts});
        const QList<ReportPage> pages = LayOutReport(report);
        QStringList positions;
        for (const ReportPage& p : pages)
            positions << footerOf(p);
        EXPECT_EQ(positions, c.positions);
        EXPECT_TRUE(textsOf(pages.last()).contains(QStringLiteral("summary")));
    }
}

TEST(PaginatorTest, SumsCarryForwardOverPageBreaks)
{
    // Ten amounts, four to a page: pages hold rows 1-4, 5-8 and 9-10.
    //   page 1: 0.10 + 0.20 + 0.30 + 0.40 = 1.00, carried 0, total 1.00
    //   page 2: 0.50 + 0.60 + 0.70 + 0.80 = 2.60, carried 1.00, total 3.60
    //   page 3: 0.90 + a null (printed empty, not summed) = 0.90, carried 3.60, total 4.50
    auto design = std::make_shared<FixedDesign>();
    const Report report =
        reportOf(design, {{0.10, 0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.80, 0.90, QVariant()}});
    const QList<ReportPage> pages = LayOutReport(report);
    ASSERT_EQ(pages.size(), 3);
    ASSERT_EQ(design->footers->size(), 3);
    const double expected[3][3] = {{0.00, 1.00, 1.00}, {1.00, 2.60, 3.60}, {3.60, 0.90, 4.50}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const FooterState f = design->footers->value(p + 1);
        // Sums are kept to the grosz, so they compare exactly.
        EXPECT_EQ(f.carried.value(0), expected[p][0]);
        EXPECT_EQ(f.pageSums.value(0), expected[p][1]);
        EXPECT_EQ(f.totals.value(0), expected[p][2]);
    }
}

TEST(PaginatorTest, BlockHeaderStaysWithItsFirstRow)
{
    // Block 0: header 10 mm and three rows of 50 mm (160 mm). Block 1's header and first row
    // (60 mm) no longer fit the 40 mm left, so both open page 2.
    const Report report =
        reportOf(std::make_shared<FixedDesign>(50.0, 10.0), {{1.0, 1.0, 1.0}, {2.0, 2.0}});
    const QList<ReportPage> pages = LayOutReport(report);
    ASSERT_GE(pages.size(), 2);
    EXPECT_FALSE(textsOf(pages[0]).contains(QStringLiteral("block 1")));
    const QStringList second = textsOf(pages[1]);
    EXPECT_TRUE(second.contains(QStringLiteral("block 1")));
    EXPECT_TRUE(second.contains(QStringLiteral("row 1.0")));
    // Later pages repeat the page header.
    EXPECT_TRUE(second.contains(QStringLiteral("header")));
}

TEST(PaginatorTest, ABlockKeptTogetherMovesWhole)
{
    // Blocks of a 10 mm header and three 40 mm rows (130 mm). The second block starts at
    // 167 mm of the 237 mm: its header and first row fit, the whole block does not.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        auto design = std::make_shared<FixedDesign>(40.0, 10.0);
        design->page.keepBlocksTogether = keep;
        const QList<ReportPage> pages =
            LayOutReport(reportOf(design, {{1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}}));
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(textsOf(pages[0]).contains(QStringLiteral("block 1")), !keep);
        EXPECT_EQ(textsOf(pages[1]).contains(QStringLiteral("row 1.0")), keep);
    }
}

TEST(PaginatorTest, HeaderAndFooterOnTheirPagesOnly)
{
    // Header on the first page only: the later pages begin with the column titles. Footer on
    // the last page only: its position text still counts from the first page.
    auto design = std::make_shared<FixedDesign>();
    design->page.headerOnEveryPage = false;
    design->page.footerOnEveryPage = false;
    const QList<ReportPage> pages = LayOutReport(reportOf(design, {QList<QVariant>(9, 1.0)}));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(textsOf(pages[0]).contains(QStringLiteral("header")));
    EXPECT_FALSE(textsOf(pages[1]).contains(QStringLiteral("header")));
    EXPECT_TRUE(textsOf(pages[1]).contains(QStringLiteral("titles")));
    EXPECT_EQ(footerOf(pages[0]), QStringLiteral("(no footer)"));
    EXPECT_EQ(footerOf(pages[1]), QStringLiteral("(no footer)"));
    EXPECT_EQ(footerOf(pages[2]), QStringLiteral("OSTATNIA STRONA WYDRUKU"));
    // The summary gets the totals of the whole report: 9 x 1.00.
    EXPECT_EQ(*design->summaryTotals, QList<double>{9.0});
}

TEST(PaginatorTest, OversizedRowAndEmptyReportStillEnd)
{
    // A row taller than the page is placed alone; an empty report prints its frame and summary.
    const Report tall = reportOf(std::make_shared<FixedDesign>(400.0), {{1.0, 1.0}});
    EXPECT_EQ(LayOutReport(tall).size(), 3);
    const Report empty = reportOf(std::make_shared<FixedDesign>(), {});
    const QList<ReportPage> pages = LayOutReport(empty);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(footerOf(pages[0]), QStringLiteral("PIERWSZA I OSTATNIA STRONA WYDRUKU"));
}

TEST(PaginatorTest, PagesComeOneAtATime)
{
    const Report report = reportOf(std::make_shared<FixedDesign>(), {QList<QVariant>(9, 1.0)});
    Paginator paginator(report);
    const ReportPage first = paginator.next();
    EXPECT_FALSE(paginator.finished());
    EXPECT_EQ(paginator.pagesMade(), 1);
    EXPECT_TRUE(textsOf(first).contains(QStringLiteral("row 0.3")));
    EXPECT_EQ(paginator.rest().size(), 2);
    EXPECT_TRUE(paginator.finished());
    EXPECT_EQ(paginator.totals().value(0), 9.0);
}

TEST(ReportFrameTest, TheCommonFrameCarriesItsTexts)
{
    const ReportFrame frame{QStringLiteral("Firma Testowa"), QStringLiteral("Długa 5, Łódź"),
                            QStringLiteral("JANEK"), QStringLiteral("Jan Kowal"),
                            QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12))};
    const auto texts = [](const Band& b) {
        QStringList out;
        for (const TextItem& t : b.texts)
            out << t.text;
        return out;
    };
    const QStringList header = texts(FrameHeader(frame, QStringLiteral("TYTUŁ"), {}, 277));
    for (const char* t : {"Nazwa firmy", "Firma Testowa", "Adres firmy", "Długa 5, Łódź", "TYTUŁ",
                          "Użytkownik", "Identyfikator :", "JANEK", "Nazwa :", "Jan Kowal"})
        EXPECT_TRUE(header.contains(QString::fromUtf8(t))) << t;

    const FooterState state{2, QString(), {1.5}, {2.25}, {3.75}};
    const QStringList withSums = texts(FrameFooter(frame, state, {{0, 100.0, 40.0}}, 277));
    for (const char* t : {"Z przeniesienia", "1,50", "Suma strony", "2,25", "Razem", "3,75",
                          "DRUK : 06-05-2024 10:11:12", "STRONA : 2"})
        EXPECT_TRUE(withSums.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(withSums.contains(kReportProductLine));
    EXPECT_FALSE(texts(FrameFooter(frame, state, {}, 277)).contains(QStringLiteral("Razem")));

    EXPECT_EQ(texts(SignatureBand(277)), (QStringList{QStringLiteral("   Sprawdził   "),
                                                      QStringLiteral("   Zatwierdził   ")}));
}

TEST(ReportFrameTest, FirmAddressFromTheRegister)
{
    const struct
    {
        QVariantMap firm;
        const char* address;
    } cases[] = {
        {{{"Ulica", "Długa"},
          {"Dom", "5"},
          {"Lokal", "2"},
          {"KodPocztowy", "00-950"},
          {"Miejscowosc", "Łódź"}},
         "Długa 5/2, 00-950 Łódź"},
        {{{"Miejscowosc", "Łódź"}}, "Łódź"},
        {{{"Ulica", "Polna"}, {"Dom", " 7 "}}, "Polna 7"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirmAddressText(Row(c.firm)), QString::fromUtf8(c.address));
}

TEST(CellTextTest, ValuesAsPrinted)
{
    struct Case
    {
        ReportColumn column;
        QVariant value;
        const char* text;
    };
    const Case cases[] = {
        {{QString(), CellKind::Amount}, 1234567.891, "1 234 567,89"},
        {{QString(), CellKind::Amount}, -0.004, "0,00"},
        {{QString(), CellKind::Number, 2}, 20.0, "20,00"},
        {{QString(), CellKind::Number, 2}, -0.001, "0,00"},
        {{QString(), CellKind::Integer}, 2024, "2024"},
        {{QString(), CellKind::Date}, QDate(2024, 3, 5), "05-03-2024"},
        {{QString(), CellKind::Date}, QStringLiteral("BRAK"), "BRAK"},
        {{QString(), CellKind::Text}, QStringLiteral("Żuraw"), "Żuraw"},
        {{QString(), CellKind::Amount}, QVariant(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellText(c.column, c.value), QString::fromUtf8(c.text)) << c.text;
}

} // namespace
} // namespace vorn
