/*
 * Tests the annual depreciation plan from the fiscal year to the printed page. PlanPeriodHeadings
 * turns a year into "month/year" headings. BuildAnnualPlan reads the fixture's asset and plan rows
 * into AnnualPlanData. AnnualPlanTable turns that data into a ReportTable of ten leading columns
 * plus one per period. AnnualPlanReport and LayOutReport put it on pages whose bold "Razem" totals
 * are read back. The fixture's constructor fills the database before each test, and a test may
 * replace fx.year before calling build so that the period count follows the new year; the page
 * tests build their data in memory and use no database.
 */
#include "reports/AnnualPlanPrint.h"
#include "reports/AnnualPlanReport.h"

#include "ReportFixture.h"
#include "common/Money.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

using test::InsertRow;

// Every context made here carries the number 2024 whatever its dates, so cases differ only in
// their first and last day.
FiscalYearContext fiscalYear(const QDate& first, const QDate& last)
{
    return FiscalYearContext::fromRow(FiscalYearRow{2024, first, last, {}});
}

// PlanPeriodHeadings is compared as a full list of kPlanPeriods entries, so the expected headings
// are padded with empty strings; the two-month year gives "11/2024", "12/2024" and then
// kPlanPeriods - 2 empty strings.
QStringList expectedHeadings(QStringList filled)
{
    // A list already holding kPlanPeriods or more headings is returned unchanged.
    while (filled.size() < kPlanPeriods)
        filled << QString();
    return filled;
}

// Headings start at the year's first month and roll over to the next calendar year after December,
// for a July-June year, a fifteen-month year and a two-month first year.
TEST(PlanPeriodHeadingsTest, MonthAndYearOfEachPeriodFromTheFirstMonthOfTheYear)
{
    const struct
    {
        const char* name;
        FiscalYearContext year;
        QStringList headings;
    } cases[] = {
        {"JulyToJune",
         fiscalYear(QDate(2024, 7, 1), QDate(2025, 6, 30)),
         {"7/2024", "8/2024", "9/2024", "10/2024", "11/2024", "12/2024", "1/2025", "2/2025",
          "3/2025", "4/2025", "5/2025", "6/2025"}},
        {"FifteenMonths",
         fiscalYear(QDate(2024, 1, 1), QDate(2025, 3, 31)),
         {"1/2024", "2/2024", "3/2024", "4/2024", "5/2024", "6/2024", "7/2024", "8/2024", "9/2024",
          "10/2024", "11/2024", "12/2024", "1/2025", "2/2025", "3/2025"}},
        {"ShortFirstYear",
         fiscalYear(QDate(2024, 11, 1), QDate(2024, 12, 31)),
         {"11/2024", "12/2024"}},
    };
    for (const auto& c : cases) {
        // Names the failing case in the test output, since all three share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanPeriodHeadings(c.year), expectedHeadings(c.headings));
    }
}

// The firm's working year 2024 runs from July 2024 to June 2025. The lathe (asset 1,
// "Tokarka", ST/1, KŚT 491, accepted on 15-03-2022) has gross values of 12 000,00 (book, 10 %,
// 3 600,00 written off so far) and 12 000,00 (tax, 20 %, 2 400,00); its book plan of 2024 is
// twelve periods of 100,00: periods 1-3 posted ("Z"), 4-5 written off ("T"), 6 planned ("U"),
// 7 "N", 8 "D", 9-12 "U"; its tax plan twelve periods of 200,00, none written off. A book row
// of 2023 (999,00) belongs to another year. The drill (asset 2, "Wiertarka") has a book plan
// of only eight periods of 50,00.
class AnnualPlanPrintTest : public ::testing::Test
{
protected:
    // Runs before each test, so every test starts from the same database: one fiscal year row, the
    // lathe with its 25 plan rows and the drill with its 8.
    AnnualPlanPrintTest()
    {
        // The year table is emptied first so that the single row inserted next is the only year
        // the workplace can find.
        fx.db->exec(QStringLiteral("DELETE FROM F00001ST"));
        InsertRow(*fx.db, QStringLiteral("F00001ST"),
                  {{"ID", 1},
                   {"ROK", 2024},
                   {"DATA_POCZ", QDate(2024, 7, 1)},
                   {"DATA_KONCA", QDate(2025, 6, 30)}});
        // fx.year is set apart from the database row; a test that replaces it changes only this
        // context, not F00001ST.
        fx.year = fiscalYear(QDate(2024, 7, 1), QDate(2025, 6, 30));
        // POD_WSPOLCZYNNIK 1.5 is the coefficient expected only for the tax plan; the book cases
        // expect 1.0.
        fx.asset(1, QStringLiteral("Tokarka"),
                 {{"NUMER_EWID", "ST/1"}, {"KRST", "491"}, {"POD_WSPOLCZYNNIK", 1.5}});
        fx.event(1, 1, QDate(2022, 3, 15), {{"DATA2", QDate(2022, 3, 15)}});
        // Index n holds the state of period n + 1; the "made" variant counts only the T and Z
        // periods, here indexes 0 to 4.
        const QStringList states{"Z", "Z", "Z", "T", "T", "U", "N", "D", "U", "U", "U", "U"};
        // Each pass inserts one book and one tax row, so the lathe's book rows get IDs 1, 3, ...
        // 23 and its tax rows IDs 2, 4, ... 24.
        for (int n = 0; n < 12; ++n) {
            planRow(1, 2024, "B", 100.0, states[n]);
            planRow(1, 2024, "P", 200.0, "U");
        }
        // This 2023 row gets ID 25; its 999,00 must not reach any 2024 amount.
        planRow(1, 2023, "B", 999.0, "T");
        // The drill's method "D" is expected back as METODA, while the lathe, which sets no method
        // here, is expected as "L".
        fx.asset(2, QStringLiteral("Wiertarka"), {{"NUMER_EWID", "ST/2"}, {"METODA_AMORT", "D"}});
        // The drill's eight rows get IDs 26 to 33, leaving periods 9 to 12 without a row.
        for (int n = 0; n < 8; ++n)
            planRow(2, 2024, "B", 50.0, "U");
    }

    // MIESIAC takes the row's ID, so months are unique and rise within each asset and kind but are
    // not 1 to 12.
    void planRow(qint64 asset, int rok, const char* kind, double amount, const QString& state)
    {
        const qint64 id = nextPlanRow++;
        InsertRow(*fx.db, QStringLiteral("F00006ST"),
                  {{"ID", id},
                   {"ID_SRODKA", asset},
                   {"ROK", rok},
                   {"MIESIAC", int(id)},
                   {"KWOTA", amount},
                   {"RODZAJ_AMORT", kind},
                   {"UMORZENIE", state}});
    }

    // By default both assets are built; the per-case tests pass {1} or {2} to get a single row.
    AnnualPlanData build(const AnnualPlanOptions& options, const QList<qint64>& ids = {1, 2})
    {
        Workplace place = fx.workplace();
        return BuildAnnualPlan(place, options, ids);
    }

    test::ReportFixture fx;
    // The next F00006ST ID, shared by all plan rows of the fixture so that IDs never repeat.
    qint64 nextPlanRow = 1;
};

// Unfilled periods hold kNoPeriod, the marker for a period without a plan row; amounts must hold
// at most kPlanPeriods values, copied from period 1.
std::array<double, kPlanPeriods> periods(const QList<double>& amounts)
{
    std::array<double, kPlanPeriods> a;
    a.fill(kNoPeriod);
    std::copy(amounts.begin(), amounts.end(), a.begin());
    return a;
}

// Annual amounts: book 12 x 100,00 = 1 200,00, tax 12 x 200,00 = 2 400,00. TaxMade is 0 because no
// tax row is T or Z. In the made variants, periods not made are 0 rather than kNoPeriod.
TEST_F(AnnualPlanPrintTest, ThePlanOfTheKindAndYearPeriodByPeriod)
{
    const struct
    {
        const char* name;
        AnnualPlanOptions options;
        double value, accumulated, rate, coefficient, annual;
        QList<double> amounts;
    } cases[] = {
        {"Book", {Kind::Book, false}, 12000.0, 3600.0, 10.0, 1.0, 1200.0, QList<double>(12, 100.0)},
        {"Tax", {Kind::Tax, false}, 12000.0, 2400.0, 20.0, 1.5, 2400.0, QList<double>(12, 200.0)},
        // Only the written-off (T) and posted (Z) periods count: 5 x 100,00.
        {"BookMade",
         {Kind::Book, true},
         12000.0,
         3600.0,
         10.0,
         1.0,
         500.0,
         {100.0, 100.0, 100.0, 100.0, 100.0, 0, 0, 0, 0, 0, 0, 0}},
        {"TaxMade", {Kind::Tax, true}, 12000.0, 2400.0, 20.0, 1.5, 0.0, QList<double>(12, 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the lathe is built, so exactly one row is expected.
        const AnnualPlanData data = build(c.options, {1});
        EXPECT_EQ(data.year, 2024);
        EXPECT_EQ(data.monthCount, 12);
        ASSERT_EQ(data.rows.size(), 1);
        const AnnualPlanRow& r = data.rows[0];
        EXPECT_EQ(r.NAZWA, QStringLiteral("Tokarka"));
        EXPECT_EQ(r.NREWID, QStringLiteral("ST/1"));
        EXPECT_EQ(r.KRST, QStringLiteral("491"));
        EXPECT_EQ(r.DATAPRZYJ, QDate(2022, 3, 15));
        EXPECT_EQ(r.METODA, QStringLiteral("L"));
        EXPECT_DOUBLE_EQ(r.WARTPOCZ, c.value);
        EXPECT_DOUBLE_EQ(r.DOTUMORZ, c.accumulated);
        EXPECT_DOUBLE_EQ(r.STAWKA, c.rate);
        EXPECT_DOUBLE_EQ(r.WSPOLCZ, c.coefficient);
        EXPECT_DOUBLE_EQ(r.ROCZNYODPIS, c.annual);
        // The whole array is compared, so every period past the twelfth must still be kNoPeriod.
        EXPECT_EQ(r.KWOTA, periods(c.amounts));
    }
}

// The drill's plan has eight rows in a twelve-month year: periods 9 to 12 are empty cells of
// the table, not zeros, and add nothing to the year's 400,00.
TEST_F(AnnualPlanPrintTest, PeriodsWithoutAPlanRowAreEmptyNotZero)
{
    const AnnualPlanData data = build({Kind::Book, false}, {2});
    ASSERT_EQ(data.rows.size(), 1);
    EXPECT_EQ(data.rows[0].METODA, QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(data.rows[0].ROCZNYODPIS, 400.0);
    EXPECT_EQ(data.rows[0].KWOTA, periods(QList<double>(8, 50.0)));

    // The table has ten fixed columns and then one per period of monthCount: column 10 is period 1
    // ("7/2024") and column 21 is period 12 ("6/2025").
    const ReportTable t = AnnualPlanTable(data);
    ASSERT_EQ(t.columns.size(), 10 + 12);
    EXPECT_EQ(t.columns[10].name, QStringLiteral("7/2024"));
    EXPECT_EQ(t.columns[21].name, QStringLiteral("6/2025"));
    const QVariantList& row = t.blocks[0].rows[0];
    // Column 17 is period 8, the drill's last plan row.
    EXPECT_EQ(CellText(t.columns[17], row[17]), QStringLiteral("50,00"));
    // Columns 18 to 21, periods 9 to 12, hold null values, and CellText prints a null as an empty
    // string, not "0,00".
    for (int i = 18; i < 22; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(row[i].isNull());
        EXPECT_EQ(CellText(t.columns[i], row[i]), QString());
    }
}

// In a fifteen-month year the lathe's twelve rows fill periods 1 to 12; 13 to 15 are empty.
TEST_F(AnnualPlanPrintTest, ALongYearHasAColumnPerPeriod)
{
    // Only the context changes; the database year row still ends in June 2025, yet monthCount
    // follows fx.year and becomes 15.
    fx.year = fiscalYear(QDate(2024, 7, 1), QDate(2025, 9, 30));
    const AnnualPlanData data = build({Kind::Book, false}, {1});
    EXPECT_EQ(data.monthCount, 15);
    const ReportTable t = AnnualPlanTable(data);
    ASSERT_EQ(t.columns.size(), 10 + 15);
    EXPECT_EQ(t.columns[24].name, QStringLiteral("9/2025"));
    // Column 22 is period 13 and column 24 is period 15; the lathe's twelve rows leave both null.
    EXPECT_TRUE(t.blocks[0].rows[0][22].isNull());
    EXPECT_TRUE(t.blocks[0].rows[0][24].isNull());
}

// The main title never changes; only the subtitle follows kind and variant, so the data needs
// nothing but options and year.
TEST(AnnualPlanTableTest, TitlesFollowTheKindAndTheVariant)
{
    const struct
    {
        AnnualPlanOptions options;
        const char* title;
    } cases[] = {
        {{Kind::Book, false}, "Plan amortyzacji księgowej na rok 2024"},
        {{Kind::Tax, false}, "Plan amortyzacji podatkowej na rok 2024"},
        {{Kind::Book, true}, "Amortyzacja księgowa wykonana w roku 2024"},
        {{Kind::Tax, true}, "Amortyzacja podatkowa wykonana w roku 2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        AnnualPlanData data;
        data.options = c.options;
        data.year = 2024;
        const ReportTable t = AnnualPlanTable(data);
        EXPECT_EQ(t.title, QStringLiteral("PLANY AMORTYZACJI"));
        EXPECT_EQ(t.subtitles, QStringList{QString::fromUtf8(c.title)});
    }
}

// ---- The printed pages ----

// Forty assets, asset i worth i x 1 000,00 with i x 100,00 written off and 10,00 in each
// period: the totals are 820 000,00, 82 000,00 and 40 x 120,00 = 4 800,00 for the year,
// 400,00 for each period. They take more than one page.
AnnualPlanData fortyAssets(const FiscalYearContext& year)
{
    // monthCount and headings come from the given year, but only periods 1 to 12 get 10,00, so a
    // fifteen-month year leaves periods 13 to 15 as kNoPeriod.
    AnnualPlanData data;
    data.year = 2024;
    data.monthCount = year.MonthCount;
    data.periodHeadings = PlanPeriodHeadings(year);
    for (int i = 1; i <= 40; ++i) {
        AnnualPlanRow r;
        r.id = i;
        r.NAZWA = QStringLiteral("Środek %1").arg(i);
        r.NREWID = QStringLiteral("ST/%1").arg(i);
        r.METODA = QStringLiteral("L");
        r.WARTPOCZ = 1000.0 * i;
        r.DOTUMORZ = 100.0 * i;
        r.KWOTA.fill(kNoPeriod);
        for (int n = 0; n < 12; ++n)
            r.KWOTA[n] = 10.0;
        r.ROCZNYODPIS = 120.0;
        data.rows << r;
    }
    return data;
}

// The amounts printed beside the bold "Razem" of a page, line by line, left to right.
QStringList razem(const ReportPage& page)
{
    // The first bold "Razem" is taken as the label; a page without one yields an empty list.
    const auto label = std::find_if(page.texts.begin(), page.texts.end(), [](const TextItem& t) {
        return t.text == QStringLiteral("Razem") && t.font.bold;
    });
    if (label == page.texts.end())
        return {};
    const double top = label->box.top();
    QList<TextItem> amounts;
    // Collects items from the label's top to just under two lines of 4.2 below it, with 0.01 of
    // tolerance, so a second line of period sums is included.
    for (const TextItem& t : page.texts)
        if (&t != &*label && t.box.top() >= top - 0.01 && t.box.top() < top + 2 * 4.2 - 0.01)
            amounts << t;
    // Sorts into lines by top, then left to right; a twelve-month year gives 3 + 12 = 15 amounts.
    std::sort(amounts.begin(), amounts.end(), [](const TextItem& a, const TextItem& b) {
        return a.box.top() < b.box.top() - 0.01 ||
               (std::abs(a.box.top() - b.box.top()) < 0.01 && a.box.left() < b.box.left());
    });
    QStringList texts;
    for (const TextItem& t : amounts)
        texts << t.text;
    return texts;
}

TEST(AnnualPlanReportTest, TheTotalsOfTheLastPageEqualTheTotalsAtTheEnd)
{
    const AnnualPlanData data = fortyAssets(fiscalYear(QDate(2024, 7, 1), QDate(2025, 6, 30)));
    const ReportFrame frame{QStringLiteral("Firma"), {}, QStringLiteral("JAN"), {}, {}};
    // true puts sums on every page, false only at the end; both layouts must end with the same
    // totals.
    const QList<ReportPage> eachPage = LayOutReport(AnnualPlanReport(data, true, frame));
    const QList<ReportPage> atEnd = LayOutReport(AnnualPlanReport(data, false, frame));
    ASSERT_GE(eachPage.size(), 2);
    ASSERT_GE(atEnd.size(), 2);

    QStringList expected{FormatAmount(820000.0), FormatAmount(82000.0), FormatAmount(4800.0)};
    for (int n = 0; n < 12; ++n)
        expected << FormatAmount(400.0);
    EXPECT_EQ(razem(eachPage.last()), expected);
    EXPECT_EQ(razem(atEnd.last()), expected);
    // With the totals at the end only, no page before the last shows sums.
    EXPECT_TRUE(razem(atEnd.first()).isEmpty());
    EXPECT_FALSE(razem(eachPage.first()).isEmpty());
}

// The period headings of the pages: a twelve-month year prints one line of twelve, a
// fifteen-month year two lines, its last nine cells empty, and no sums for them.
TEST(AnnualPlanReportTest, TheSecondLineOfPeriodsOnlyForAYearLongerThanTwelveMonths)
{
    // Picks out the texts shaped like "7/2024", that is, the period headings printed on the page.
    const auto headings = [](const ReportPage& page) {
        QStringList found;
        for (const TextItem& t : page.texts)
            if (QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{4}$")).match(t.text).hasMatch())
                found << t.text;
        return found;
    };
    const ReportFrame frame;
    const FiscalYearContext twelve = fiscalYear(QDate(2024, 7, 1), QDate(2025, 6, 30));
    const FiscalYearContext fifteen = fiscalYear(QDate(2024, 7, 1), QDate(2025, 9, 30));
    AnnualPlanData shortYear = fortyAssets(twelve);
    AnnualPlanData longYear = fortyAssets(fifteen);
    const ReportPage first12 = LayOutReport(AnnualPlanReport(shortYear, true, frame)).first();
    const ReportPage first15 = LayOutReport(AnnualPlanReport(longYear, true, frame)).first();
    // mid drops the padding empty strings, so a twelve-month year must print exactly 12 headings
    // and a fifteen-month year 15, in order.
    EXPECT_EQ(headings(first12), PlanPeriodHeadings(twelve).mid(0, 12));
    EXPECT_EQ(headings(first15), PlanPeriodHeadings(fifteen).mid(0, 15));

    const auto design12 = AnnualPlanReport(shortYear, true, frame).design;
    const auto design15 = AnnualPlanReport(longYear, true, frame).design;
    // Both designs are measured at the same width, so differences come from the period count
    // alone.
    const double width = design12->setup().contentWidth();
    // Three total columns plus one per period; the nine empty cells of the second heading line get
    // no sum column, so 15 periods give 18.
    EXPECT_EQ(design12->sumColumns(width).size(), 3 + 12);
    EXPECT_EQ(design15->sumColumns(width).size(), 3 + 15);
    // The column titles grow taller only when the second line of periods is needed.
    EXPECT_LT(design12->columnTitles(width).height, design15->columnTitles(width).height);
}

} // namespace
} // namespace vorn
