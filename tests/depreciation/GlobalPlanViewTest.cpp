/*
 * Tests the display layer over a computed GlobalPlan. GlobalPlanLines turns its months, calendar
 * years or fiscal years into labelled lines. GlobalPlanSeries picks write-offs or net values from
 * those lines, and GlobalPlanScaleTop chooses the chart's top either per kind or shared by both
 * kinds. GlobalPlanAxisLabels places year names along the line positions, and GlobalPlanTexts
 * supplies the control captions.
 */
#include "depreciation/GlobalPlanView.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The value left after the month goes in kwotaDoUmorz. A check of 0 is a month with no stored
// state.
GlobalPlanMonth Month(int rok, int miesiac, double kwota, double left, char check = 0)
{
    GlobalPlanMonth m;
    m.rok = rok;
    m.miesiac = miesiac;
    m.kwota = kwota;
    m.kwotaDoUmorz = left;
    m.check = check;
    return m;
}

GlobalPlanTotal Total(int rok, double kwota, double left)
{
    GlobalPlanTotal t;
    t.rok = rok;
    t.kwota = kwota;
    t.kwotaDoUmorz = left;
    return t;
}

// 3 600,00 written off over three years from January 2024, 1 200,00 a year, with a fiscal
// year running from July: the fiscal year 2024 (July 2023 .. June 2024) holds 600,00, 2025
// 1 200,00, 2026 1 200,00 and 2027 the last 600,00.
GlobalPlan BookOverThreeYears()
{
    GlobalPlan plan;
    // Each year's left value is the previous one less its 1 200,00: 3 600 - 1 200 = 2 400, then 1
    // 200, then 0.
    plan.calendarYears = {Total(2024, 1200, 2400), Total(2025, 1200, 1200), Total(2026, 1200, 0)};
    plan.fiscalYears = {Total(2024, 600, 3000), Total(2025, 1200, 1800), Total(2026, 1200, 600),
                        Total(2027, 600, 0)};
    return plan;
}

// The same 3 600,00 for tax over two years: 1 800,00 a year.
GlobalPlan TaxOverTwoYears()
{
    GlobalPlan plan;
    // Only calendar years are filled; the tests below never ask this plan for its fiscal years.
    plan.calendarYears = {Total(2024, 1800, 1800), Total(2025, 1800, 0)};
    return plan;
}

} // namespace

TEST(GlobalPlanViewTest, MonthsCarryTheirDateAndOnlyWrittenOffOrPostedStates)
{
    GlobalPlan plan;
    // The last month keeps check 0 to show that a month without any state also gives an empty
    // text.
    plan.months = {Month(2024, 11, 100, 1100, 'T'), Month(2024, 12, 100, 1000, 'Z'),
                   Month(2025, 1, 100, 900, 'U'),   Month(2025, 2, 0, 900, 'D'),
                   Month(2025, 3, 100, 800, 'N'),   Month(2025, 4, 100, 700)};
    const QList<GlobalPlanLine> lines = GlobalPlanLines(plan, GlobalPlanPeriods::Months);
    ASSERT_EQ(lines.size(), 6);
    const struct
    {
        const char* date;
        const char* state;
        int year;
    } expected[] = {{"11/2024", "T", 2024}, {"12/2024", "Z", 2024}, {"1/2025", "", 2025},
                    {"2/2025", "", 2025},   {"3/2025", "", 2025},   {"4/2025", "", 2025}};
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].date);
        EXPECT_EQ(lines[i].date, expected[i].date);
        EXPECT_EQ(lines[i].state, expected[i].state);
        EXPECT_EQ(lines[i].year, expected[i].year);
    }
    // A line's amount comes from kwota and its left value from kwotaDoUmorz.
    EXPECT_DOUBLE_EQ(lines[1].amount, 100);
    EXPECT_DOUBLE_EQ(lines[1].left, 1000);
}

TEST(GlobalPlanViewTest, YearlySeriesOfWriteOffsAndNetValues)
{
    struct Case
    {
        const char* name;
        GlobalPlanPeriods periods;
        GlobalPlanQuantity quantity;
        QStringList dates;
        QList<double> values;
    };
    // The write-offs series reads each line's amount and the net value series its left value.
    // Yearly lines are named by the year alone and never carry a state.
    const Case cases[] = {
        {"calendar years, write-offs",
         GlobalPlanPeriods::CalendarYears,
         GlobalPlanQuantity::WriteOffs,
         {"2024", "2025", "2026"},
         {1200, 1200, 1200}},
        {"calendar years, net value",
         GlobalPlanPeriods::CalendarYears,
         GlobalPlanQuantity::NetValue,
         {"2024", "2025", "2026"},
         {2400, 1200, 0}},
        {"fiscal years, write-offs",
         GlobalPlanPeriods::FiscalYears,
         GlobalPlanQuantity::WriteOffs,
         {"2024", "2025", "2026", "2027"},
         {600, 1200, 1200, 600}},
        {"fiscal years, net value",
         GlobalPlanPeriods::FiscalYears,
         GlobalPlanQuantity::NetValue,
         {"2024", "2025", "2026", "2027"},
         {3000, 1800, 600, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<GlobalPlanLine> lines = GlobalPlanLines(BookOverThreeYears(), c.periods);
        QStringList dates;
        for (const GlobalPlanLine& l : lines) {
            dates << l.date;
            EXPECT_TRUE(l.state.isEmpty());
        }
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(GlobalPlanSeries(lines, c.quantity), c.values);
    }
}

// The book plan of 1 200,00 a year against the tax plan of 1 800,00 a year (calendar years).
TEST(GlobalPlanViewTest, AlignedScaleIsTheHigherTopOfBothKinds)
{
    const QList<GlobalPlanLine> book =
        GlobalPlanLines(BookOverThreeYears(), GlobalPlanPeriods::CalendarYears);
    const QList<GlobalPlanLine> tax =
        GlobalPlanLines(TaxOverTwoYears(), GlobalPlanPeriods::CalendarYears);
    struct Case
    {
        const char* name;
        GlobalPlanQuantity quantity;
        bool aligned;
        double bookTop, taxTop;
    };
    // The automatic top is each kind's own highest value. The aligned top is the higher of the two
    // kinds, for example net value book 2 400 against tax 1 800, giving 2 400 for both.
    const Case cases[] = {
        {"write-offs, automatic", GlobalPlanQuantity::WriteOffs, false, 1200, 1800},
        {"write-offs, aligned", GlobalPlanQuantity::WriteOffs, true, 1800, 1800},
        {"net value, automatic", GlobalPlanQuantity::NetValue, false, 2400, 1800},
        {"net value, aligned", GlobalPlanQuantity::NetValue, true, 2400, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<double> b = GlobalPlanSeries(book, c.quantity);
        const QList<double> t = GlobalPlanSeries(tax, c.quantity);
        EXPECT_DOUBLE_EQ(GlobalPlanScaleTop(b, t, c.aligned), c.bookTop);
        EXPECT_DOUBLE_EQ(GlobalPlanScaleTop(t, b, c.aligned), c.taxTop);
    }
    // With no values on either side the top is 0.
    EXPECT_DOUBLE_EQ(GlobalPlanScaleTop({}, {}, true), 0);
}

// Months 10/2024 .. 12/2025 plotted at 0 .. 14: "2024" (three months, a quarter of the twelve
// of 2025) at 1, "2025" at 3 + 5,5 = 8,5. A single month of 2026 after them is not named, nor
// are two months of 2024 before a full 2025. Five yearly totals with room for two labels:
// every third year.
TEST(GlobalPlanViewTest, AxisNamesTheYearsAtTheMiddleOfTheirLines)
{
    GlobalPlan months;
    // Positions are line indexes, so the fifteen months run 0 .. 14. 2024 fills 0 .. 2 (middle 1)
    // and 2025 fills 3 .. 14 (middle 3 + 5,5).
    months.months = {Month(2024, 10, 100, 1400), Month(2024, 11, 100, 1300),
                     Month(2024, 12, 100, 1200)};
    for (int m = 1; m <= 12; ++m)
        months.months.append(Month(2025, m, 100, 1200 - 100 * m));
    GlobalPlan longer = months;
    longer.months.append(Month(2026, 1, 0, 0));
    GlobalPlan shorter = months;
    // Without October, 2024 keeps only positions 0 and 1. 2025 then fills 2 .. 13 with its middle
    // at 7,5, and the two 2024 months get no label.
    shorter.months.removeFirst();
    GlobalPlan years;
    years.calendarYears = {Total(2024, 1, 4), Total(2025, 1, 3), Total(2026, 1, 2),
                           Total(2027, 1, 1), Total(2028, 1, 0)};
    struct Case
    {
        const char* name;
        QList<GlobalPlanLine> lines;
        int maxLabels;
        QStringList texts;
        QList<double> positions;
    };
    // Five yearly lines with room for five labels name every year. With room for two they name
    // 2024 and 2027, one in three. No lines give no labels.
    const Case cases[] = {
        {"months",
         GlobalPlanLines(months, GlobalPlanPeriods::Months),
         10,
         {"2024", "2025"},
         {1.0, 8.5}},
        {"a last single month",
         GlobalPlanLines(longer, GlobalPlanPeriods::Months),
         10,
         {"2024", "2025"},
         {1.0, 8.5}},
        {"two first months",
         GlobalPlanLines(shorter, GlobalPlanPeriods::Months),
         10,
         {"2025"},
         {7.5}},
        {"years, all",
         GlobalPlanLines(years, GlobalPlanPeriods::CalendarYears),
         5,
         {"2024", "2025", "2026", "2027", "2028"},
         {0, 1, 2, 3, 4}},
        {"years, every third",
         GlobalPlanLines(years, GlobalPlanPeriods::CalendarYears),
         2,
         {"2024", "2027"},
         {0, 3}},
        {"no lines", {}, 10, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        QList<double> positions;
        for (const GlobalPlanAxisLabel& l : GlobalPlanAxisLabels(c.lines, c.maxLabels)) {
            texts << l.text;
            positions << l.position;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(positions, c.positions);
    }
}

TEST(GlobalPlanViewTest, TextsOfTheControls)
{
    // The texts are compared as exact Polish captions, so any change to a caption must be made
    // here as well.
    EXPECT_EQ(GlobalPlanTexts::yearsButton(false), "Pokaż lata kalendarzowe");
    EXPECT_EQ(GlobalPlanTexts::yearsButton(true), "Pokaż lata obrachunkowe");
    EXPECT_EQ(GlobalPlanTexts::quantity(GlobalPlanQuantity::WriteOffs),
              "KWOTY ODPISÓW AMORTYZACYJNYCH");
    EXPECT_EQ(GlobalPlanTexts::quantity(GlobalPlanQuantity::NetValue), "WARTOŚĆ NETTO");
    // The aligned-scale caption of one kind names the other kind, and the export file name differs
    // by kind.
    EXPECT_EQ(GlobalPlanTexts::alignedScale(Kind::Book), "WYRÓWNANA DO PODATKOWEJ");
    EXPECT_EQ(GlobalPlanTexts::alignedScale(Kind::Tax), "WYRÓWNANA DO KSIĘGOWEJ");
    EXPECT_EQ(GlobalPlanTexts::exportFileName(Kind::Book), "PlanGlobalKs.txt");
    EXPECT_EQ(GlobalPlanTexts::exportFileName(Kind::Tax), "PlanGlobalPod.txt");
}
