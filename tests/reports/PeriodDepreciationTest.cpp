/*
 * Tests BuildPeriodDepreciation, which gives one line per asset with a book and a tax sum over a
 * period. The sums are taken either from made write-offs (fixture events 4 for book, 5 for tax) or
 * from planned amounts (F00006ST rows). It also checks the table and paged report made from that
 * data, and two helpers for a fiscal year starting in April. CheckDepreciationPeriod refuses bad
 * dates in a fixed order. PlanPeriodsOf turns dates into plan period numbers counted from the
 * year's first month.
 */
#include "reports/PeriodDepreciation.h"
#include "reports/PeriodDepreciationReport.h"

#include "ReportFixture.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::InsertRow;

// The calendar fiscal year 2024 of the fixture. A lathe (asset 1, "Tokarka", ST/1) has book
// write-offs of 11,00, 12,00 and 13,00 at the ends of January, February and March 2024, 99,00
// at the end of 2023 and 77,00 at the end of January 2025 (both outside the year), and tax
// write-offs of 21,00 (January) and 23,00 (March). Its plan of 2024 has in period m the book
// amount 10·m and the tax amount m (book 10, 20, ..., 120: 780 in all; tax 1 .. 12: 78), and
// its plan of 2023 a book period 12 of 500,00. A drill (asset 2, "Wiertarka", ST/2) has
// neither write-offs nor plans.
class PeriodDepreciationTest : public ::testing::Test
{
protected:
    PeriodDepreciationTest()
    {
        fx.asset(1, QStringLiteral("Tokarka"), {{"NUMER_EWID", "ST/1"}});
        fx.asset(2, QStringLiteral("Wiertarka"), {{"NUMER_EWID", "ST/2"}});
        fx.event(1, 4, QDate(2023, 12, 31), {{"KWOTA1", 99.0}});
        fx.event(1, 4, QDate(2024, 1, 31), {{"KWOTA1", 11.0}});
        fx.event(1, 4, QDate(2024, 2, 29), {{"KWOTA1", 12.0}});
        fx.event(1, 4, QDate(2024, 3, 31), {{"KWOTA1", 13.0}});
        fx.event(1, 4, QDate(2025, 1, 31), {{"KWOTA1", 77.0}});
        fx.event(1, 5, QDate(2024, 1, 31), {{"KWOTA1", 21.0}});
        fx.event(1, 5, QDate(2024, 3, 31), {{"KWOTA1", 23.0}});
        // Plan rows are numbered across both kinds: 2024 takes identifiers 1 to 24, alternating
        // book and tax, and the 2023 row takes 25.
        qint64 row = 1;
        for (int m = 1; m <= 12; ++m) {
            planRow(row++, 2024, m, 10.0 * m, "B");
            planRow(row++, 2024, m, 1.0 * m, "P");
        }
        planRow(row, 2023, 12, 500.0, "B");
    }

    // Every plan row belongs to asset 1 and has UMORZENIE "U".
    void planRow(qint64 id, int rok, int miesiac, double kwota, const char* kind)
    {
        InsertRow(*fx.db, QStringLiteral("F00006ST"),
                  {{"ID", id},
                   {"ID_SRODKA", 1},
                   {"ROK", rok},
                   {"MIESIAC", miesiac},
                   {"KWOTA", kwota},
                   {"RODZAJ_AMORT", kind},
                   {"UMORZENIE", "U"}});
    }

    // The default identifiers are 2, 1, yet lines[0] is the lathe, so the lines come back in
    // identifier order.
    PeriodDepreciationData build(bool made, const DepreciationPeriod& period,
                                 const QList<qint64>& ids = {2, 1})
    {
        Workplace w = fx.workplace();
        return BuildPeriodDepreciation(w, made, period, ids);
    }

    test::ReportFixture fx;
};

struct SumsCase
{
    const char* name;
    bool made;
    DepreciationPeriod period;
    double book;
    double tax;
};

TEST_F(PeriodDepreciationTest, SumsTheDatesOfTheWorkingYear)
{
    // Made sums: all of 2024 gives book 11 + 12 + 13 = 36 and tax 21 + 23 = 44, leaving out 99
    // (2023) and 77 (2025). Both bounds are inclusive: 31 January to 29 February gives 11 + 12 =
    // 23 and tax 21. 15 to 30 January misses the write-off of the 31st, giving 0. Planned sums
    // take each whole month the range touches: 10 February to 20 February gives period 2, so 20
    // and 2. November to December gives 110 + 120 = 230 and 11 + 12 = 23.
    const SumsCase cases[] = {
        // "Wszystkie": the write-offs of 2024 only, every planned period of 2024.
        {"made, all", true, {true, {}, {}}, 36.0, 44.0},
        {"planned, all", false, {true, {}, {}}, 780.0, 78.0},
        {"made, February and March",
         true,
         {false, QDate(2024, 2, 1), QDate(2024, 3, 31)},
         25.0,
         23.0},
        {"made, both bounds on a write-off",
         true,
         {false, QDate(2024, 1, 31), QDate(2024, 2, 29)},
         23.0,
         21.0},
        {"made, the first month from its middle",
         true,
         {false, QDate(2024, 1, 15), QDate(2024, 1, 30)},
         0.0,
         0.0},
        // 20 January .. 5 March: periods 1 to 3.
        {"planned, from the first month",
         false,
         {false, QDate(2024, 1, 20), QDate(2024, 3, 5)},
         60.0,
         6.0},
        {"planned, one month", false, {false, QDate(2024, 2, 10), QDate(2024, 2, 20)}, 20.0, 2.0},
        {"planned, the last months",
         false,
         {false, QDate(2024, 11, 1), QDate(2024, 12, 31)},
         230.0,
         23.0},
    };
    for (const SumsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PeriodDepreciationData data = build(c.made, c.period);
        // Two lines each time: the drill gets a zero line rather than none.
        ASSERT_EQ(data.lines.size(), 2);
        EXPECT_EQ(data.lines[0].id, 1);
        EXPECT_EQ(data.lines[0].numerEwid, QStringLiteral("ST/1"));
        EXPECT_EQ(data.lines[0].srodek, QStringLiteral("Tokarka"));
        EXPECT_DOUBLE_EQ(data.lines[0].ksiegowe, c.book);
        EXPECT_DOUBLE_EQ(data.lines[0].podatkowe, c.tax);
        // The drill has nothing, and still its line.
        EXPECT_EQ(data.lines[1].srodek, QStringLiteral("Wiertarka"));
        EXPECT_DOUBLE_EQ(data.lines[1].ksiegowe, 0.0);
        EXPECT_DOUBLE_EQ(data.lines[1].podatkowe, 0.0);
    }
}

TEST_F(PeriodDepreciationTest, AnAssetMissingFromTheRegisterHasNoLine)
{
    // Asset 7 is not in the register, so only the drill's line is left.
    const PeriodDepreciationData data = build(true, {}, {7, 2});
    ASSERT_EQ(data.lines.size(), 1);
    EXPECT_EQ(data.lines[0].id, 2);
}

TEST_F(PeriodDepreciationTest, TableTitlesTheDatesAndPrintsZeroAmounts)
{
    const ReportTable all = PeriodDepreciationTable(build(true, {}));
    EXPECT_EQ(all.title, QStringLiteral("ZESTAWIENIE UMORZEŃ"));
    EXPECT_EQ(all.subtitles, QStringList{QStringLiteral("UMORZENIA DOKONANE")});
    const ReportTable range =
        PeriodDepreciationTable(build(false, {false, QDate(2024, 2, 1), QDate(2024, 3, 31)}));
    // With a range the dates join the title as dd-MM-yyyy; with all dates the title is bare.
    EXPECT_EQ(range.title,
              QStringLiteral("ZESTAWIENIE UMORZEŃ ZA OKRES OD 01-02-2024 DO 31-03-2024"));
    EXPECT_EQ(range.subtitles, QStringList{QStringLiteral("UMORZENIA PLANOWANE")});
    ASSERT_EQ(range.rowCount(), 2);
    const QVariantList drill = range.blocks[0].rows[1];
    EXPECT_EQ(drill.value(0).toInt(), 2);
    // Zero sums print as "0,00", not as blank cells.
    EXPECT_EQ(CellText(range.columns[3], drill.value(3)), QStringLiteral("0,00"));
    EXPECT_EQ(CellText(range.columns[4], drill.value(4)), QStringLiteral("0,00"));
}

TEST_F(PeriodDepreciationTest, PagesCarryTheTwoSums)
{
    // 70 drills and the lathe: more than one page; the sums of the last footer are the
    // lathe's, the drills adding nothing.
    for (qint64 id = 10; id < 80; ++id)
        fx.asset(id, QStringLiteral("Wiertarka %1").arg(id));
    QList<qint64> ids{1};
    for (qint64 id = 10; id < 80; ++id)
        ids << id;
    const Report report = PeriodDepreciationReport(build(true, {}, ids), {});
    Paginator pages(report);
    // After rest() the paginator has made every page, and totals() holds the sums of all lines:
    // the lathe's 36 and 44, since the drills add nothing.
    pages.rest();
    EXPECT_GE(pages.pagesMade(), 2);
    EXPECT_EQ(pages.totals(), (QList<double>{36.0, 44.0}));
}

struct DateCase
{
    const char* name;
    DepreciationPeriod period;
    QString refusal; // empty: accepted
    bool atEnd;
};

TEST(DepreciationPeriodCheck, RefusesInItsOrder)
{
    // Fiscal year 1 April 2024 to 31 March 2025.
    const FiscalYearContext year =
        FiscalYearContext::fromRow({2024, QDate(2024, 4, 1), QDate(2025, 3, 31), {}});
    // The order of refusals: a missing date first, then a start after the end, then dates outside
    // the year. "reversed before the year" lies outside the year, yet it gets the range refusal,
    // so the range is checked before the year. atEnd is true only where the end date is at fault
    // ("no end", "end after the year").
    const DateCase cases[] = {
        {"all dates", {true, {}, {}}, {}, false},
        {"whole year", {false, QDate(2024, 4, 1), QDate(2025, 3, 31)}, {}, false},
        {"one day", {false, QDate(2024, 6, 5), QDate(2024, 6, 5)}, {}, false},
        {"no start", {false, {}, QDate(2024, 6, 5)}, kBadPeriodDateText, false},
        {"no end", {false, QDate(2024, 6, 5), {}}, kBadPeriodDateText, true},
        {"start after end",
         {false, QDate(2024, 6, 6), QDate(2024, 6, 5)},
         kBadPeriodRangeText,
         false},
        {"reversed before the year",
         {false, QDate(2024, 3, 2), QDate(2024, 3, 1)},
         kBadPeriodRangeText,
         false},
        {"start before the year",
         {false, QDate(2024, 3, 31), QDate(2024, 6, 5)},
         kPeriodOutsideYearText,
         false},
        {"end after the year",
         {false, QDate(2024, 6, 5), QDate(2025, 4, 1)},
         kPeriodOutsideYearText,
         true},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PeriodRefusal> refusal = CheckDepreciationPeriod(year, c.period);
        // An accepted period compares as an empty QString against the case's empty refusal.
        EXPECT_EQ(refusal ? refusal->text : QString(), c.refusal);
        if (refusal) {
            EXPECT_EQ(refusal->atEnd, c.atEnd);
        }
    }
}

TEST(DepreciationPeriodCheck, PeriodsCountFromTheYearsFirstMonth)
{
    // April 2024 .. March 2025: April is period 1, May 2, March 12.
    const FiscalYearContext year =
        FiscalYearContext::fromRow({2024, QDate(2024, 4, 1), QDate(2025, 3, 31), {}});
    const struct
    {
        QDate from, to;
        int first, last;
    } cases[] = {{QDate(2024, 4, 1), QDate(2024, 4, 30), 1, 1},
                 {QDate(2024, 4, 15), QDate(2024, 5, 1), 1, 2},
                 {QDate(2024, 5, 31), QDate(2025, 3, 31), 2, 12},
                 {QDate(2025, 1, 1), QDate(2025, 2, 28), 10, 11}};
    for (const auto& c : cases) {
        // Period numbers count from April: 15 April to 1 May touches periods 1 and 2. 1 January
        // 2025 is the tenth month from April (April 1 ... December 9, January 10), so January and
        // February give 10 and 11.
        const PeriodSpan span = PlanPeriodsOf(year, {false, c.from, c.to});
        EXPECT_EQ(span.first, c.first) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(span.last, c.last) << c.to.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
} // namespace vorn
