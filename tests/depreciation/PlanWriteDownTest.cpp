#include "PlanFixture.h"

#include "depreciation/PlanWriteDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;

namespace {

// Rows of periods first, first+1, ... one state letter each, with the amounts in order.
QList<WriteDownRow> Rows(int first, const std::string& states, const std::vector<double>& amounts)
{
    QList<WriteDownRow> rows;
    for (size_t i = 0; i < states.size(); ++i)
        rows.append({first + static_cast<int>(i), amounts.at(i), states.at(i)});
    return rows;
}

std::string States(const QList<WriteDownRow>& rows)
{
    std::string out;
    for (const WriteDownRow& r : rows)
        out += r.state;
    return out;
}

std::vector<double> Amounts(const QList<WriteDownRow>& rows)
{
    std::vector<double> out;
    for (const WriteDownRow& r : rows)
        out.push_back(r.amount);
    return out;
}

const std::vector<double> Monthly100(12, 100.0);
// A quarterly plan: 300,00 on each quarter's last month, nothing on the others.
const std::vector<double> Quarterly300{0, 0, 300, 0, 0, 300, 0, 0, 300, 0, 0, 300};

std::vector<double> TwelveZeros()
{
    return std::vector<double>(12, 0.0);
}

struct CapCase
{
    const char* name;
    QList<WriteDownRow> rows;
    double valueLeft;
    WriteDownFrame frame;
    std::string states;
    std::vector<double> amounts;
    double sum;
    int changeMonth;
};

class CapPlanCases : public ::testing::TestWithParam<CapCase>
{
};

TEST_P(CapPlanCases, CutsTheYearWhereTheValueLeftIsUsedUp)
{
    const CapCase& c = GetParam();
    const CappedPlan out = CapPlanAfterWriteDown(c.rows, c.valueLeft, c.frame);
    EXPECT_EQ(States(out.rows), c.states);
    EXPECT_EQ(Amounts(out.rows), c.amounts);
    EXPECT_DOUBLE_EQ(out.sum, c.sum);
    EXPECT_EQ(out.snapshot.changeMonth, c.changeMonth);
    // The snapshot always keeps the rows as they were.
    EXPECT_EQ(out.snapshot.firstPeriod, c.rows.first().period);
    const std::vector<double> before = Amounts(c.rows);
    EXPECT_EQ(out.snapshot.amounts, QList<double>(before.begin(), before.end()));
}

INSTANTIATE_TEST_SUITE_P(
    WriteDown, CapPlanCases,
    ::testing::Values(
        // 450,00 left, January to March written: 100 + 100 + 100 + 100 = 400 leave 50,00
        // for May, which is cut to it; June on 0 and no longer planned; 400 + 50 = 450.
        CapCase{"CutMidYear",
                Rows(1, "TTTUUUUUUUUU", Monthly100),
                450.0,
                {'M', 0, 12},
                "TTTUUDDDDDDD",
                {100, 100, 100, 100, 50, 0, 0, 0, 0, 0, 0, 0},
                450.0,
                5},
        // Nothing left: every row not written goes to 0; the written ones keep 100,00.
        // The change begins at the start month (0: depreciation began before the year).
        CapCase{"NothingLeft",
                Rows(1, "TTTUUUUUUUUU", Monthly100),
                0.0,
                {'M', 0, 12},
                "TTTDDDDDDDDD",
                {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                0.0,
                0},
        CapCase{"BelowNothing",
                Rows(1, "UUUUUUUUUUUU", Monthly100),
                -20.0,
                {'M', 0, 12},
                "DDDDDDDDDDDD",
                std::vector<double>(12, 0.0),
                0.0,
                0},
        // 1 300,00 left covers the year's 10 x 100,00 = 1 000,00: no row changes, the sum is the
        // whole year; depreciation began in March of the year, so the change month is 3.
        CapCase{"PlanFits",
                Rows(1, "NNUUUUUUUUUU", {0, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
                1300.0,
                {'M', 3, 12},
                "NNUUUUUUUUUU",
                {0, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
                1000.0,
                3},
        // 400,08 left: after March 100,08 remain and April's 100,00 + 0,10 reaches them, so
        // April is the cut row with 100,08 and May on 0.
        CapCase{"WithinATenth",
                Rows(1, "UUUUUUUUUUUU", Monthly100),
                400.08,
                {'M', 0, 12},
                "UUUUDDDDDDDD",
                {100, 100, 100, 100.08, 0, 0, 0, 0, 0, 0, 0, 0},
                400.08,
                4},
        // Quarterly: 300,00 of March leaves 200,00 for June; September and December 0 and no
        // longer planned, the months between stay as they were.
        CapCase{"Quarterly",
                Rows(1, "NNUNNUNNUNNU", Quarterly300),
                500.0,
                {'K', 0, 12},
                "NNUNNUNNDNND",
                {0, 0, 300, 0, 0, 200, 0, 0, 0, 0, 0, 0},
                500.0,
                6},
        // Yearly, fiscal year July to June: the one row (period 12) takes the 700,00 left of
        // its 1 200,00 and the change month is the year's last calendar month, June.
        CapCase{"Yearly", Rows(12, "U", {1200}), 700.0, {'R', 0, 6}, "U", {700}, 700.0, 6},
        // A fiscal year whose rows begin at period 4: the snapshot counts from 4 and the
        // change month is the cut row's period: 100,00 of period 4 and 100,00 of period 5 leave
        // 50,00 for period 6.
        CapCase{"RowsFromPeriodFour",
                Rows(4, "UUUU", {100, 100, 100, 100}),
                250.0,
                {'M', 0, 12},
                "UUUD",
                {100, 100, 50, 0},
                250.0,
                6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteDownSnapshot, NoRowsNothingToCut)
{
    const CappedPlan out = CapPlanAfterWriteDown({}, 100.0, {'M', 5, 12});
    EXPECT_TRUE(out.rows.isEmpty());
    EXPECT_DOUBLE_EQ(out.sum, 0.0);
    EXPECT_TRUE(out.snapshot.amounts.isEmpty());
}

TEST(WriteDownSnapshot, KeepsTheAmountsFromTheFirstPeriod)
{
    const WriteDownSnapshot s = TakeWriteDownSnapshot(Rows(3, "TUU", {10, 20, 30}));
    EXPECT_EQ(s.firstPeriod, 3);
    EXPECT_EQ(s.lastPeriod(), 5);
    EXPECT_EQ(s.amounts, (QList<double>{10, 20, 30}));
}

struct RestoreCase
{
    const char* name;
    QList<WriteDownRow> rows;
    double valueLeft;
    WriteDownFrame frame;
};

class RestoreCases : public ::testing::TestWithParam<RestoreCase>
{
};

// Undoing a write-down puts back exactly the rows the cut changed.
TEST_P(RestoreCases, UndoGivesBackThePlan)
{
    const RestoreCase& c = GetParam();
    const CappedPlan cut = CapPlanAfterWriteDown(c.rows, c.valueLeft, c.frame);
    const char frequency = c.frame.frequency;
    const auto writeOff = [frequency](int period) { return frequency == 'M' || period % 3 == 0; };
    EXPECT_EQ(RestoreWriteDownSnapshot(cut.rows, cut.snapshot, writeOff), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    WriteDown, RestoreCases,
    ::testing::Values(
        RestoreCase{"CutMidYear", Rows(1, "TTTUUUUUUUUU", Monthly100), 450.0, {'M', 0, 12}},
        RestoreCase{"Quarterly", Rows(1, "NNUNNUNNUNNU", Quarterly300), 500.0, {'K', 0, 12}},
        RestoreCase{
            "NothingLeftFromStartMonth",
            Rows(1, "NNUUUUUUUUUU", {0, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
            0.0,
            {'M', 3, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows written off after the snapshot keep what they took; rows before the change month get
// their amounts back without their state being touched.
TEST(WriteDownSnapshot, RestoreLeavesWrittenRowsFromTheChangeMonth)
{
    WriteDownSnapshot s{1, {100, 100, 100, 100}, 3, true};
    const QList<WriteDownRow> now = Rows(1, "TDTD", {100, 0, 40, 0});
    const auto monthly = [](int) { return true; };
    EXPECT_EQ(RestoreWriteDownSnapshot(now, s, monthly), Rows(1, "TDTU", {100, 100, 40, 100}));
}

// The undo of a reversal: the rows its write-down had cut to 0 come back at 0 and done, also
// before the snapshot's change month, while a written row stays as it is.
TEST(WriteDownSnapshot, RestoreMarksRowsComingBackAtZeroDone)
{
    WriteDownSnapshot s{1, {100, 40, 0, 0}, 4, true};
    const QList<WriteDownRow> now = Rows(1, "TUUU", {100, 100, 100, 100});
    const auto monthly = [](int) { return true; };
    EXPECT_EQ(RestoreWriteDownSnapshot(now, s, monthly), Rows(1, "TUDD", {100, 40, 0, 0}));
}

constexpr int AllMonths = 0xFFF;

struct ReversalCase
{
    const char* name;
    QList<WriteDownRow> rows;
    ReversalInputs in;
    RewriteFrame frame;
    std::string states;
    std::vector<double> amounts;
    double sum;
    int endRow;
};

class ReversalCases : public ::testing::TestWithParam<ReversalCase>
{
};

TEST_P(ReversalCases, RewritesWithTheRegularAmounts)
{
    const ReversalCase& c = GetParam();
    const ReversedPlan out = RewriteAfterReversal(c.rows, c.in, c.frame);
    EXPECT_EQ(States(out.rows), c.states);
    EXPECT_EQ(Amounts(out.rows), c.amounts);
    EXPECT_DOUBLE_EQ(out.sum, c.sum);
    EXPECT_EQ(out.endRow, c.endRow);
}

INSTANTIATE_TEST_SUITE_P(
    Reversal, ReversalCases,
    ::testing::Values(
        // Written 100,00 in January to March, written down to 0 in April; reversed in July
        // (P0 = 6) with 5 000,00 left. July to December get 100,00 each and are planned again
        // (S = 600,00); April to June, before the reversal, stay 0. July then takes what the
        // year still owes: 1 200 + 100 - 300 written - 600 = 400,00, so S = 600 + 300 = 900,00
        // and 300 + 900 = 1 200,00, the year's amount.
        ReversalCase{"AfterWriteDownToZero",
                     Rows(1, "TTTDDDDDDDDD", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                     {1200, 100, 0, 5000, 6, 7},
                     {'M', AllMonths, 12, 0},
                     "TTTDDDUUUUUU",
                     {100, 100, 100, 0, 0, 0, 400, 100, 100, 100, 100, 100},
                     900,
                     11},
        // Cut in May to 50,00 by a write-down; reversed in June (P0 = 5) with 700,00 left
        // for the year: 700 - 4 x 100 - 50 = 250,00 remain, June and July take 100,00, August
        // the last 50,00 and the rewrite stops there; September on stay 0. S = 250,00.
        ReversalCase{"StopsWhereTheValueIsUsedUp",
                     Rows(1, "UUUUUDDDDDDD", {100, 100, 100, 100, 50, 0, 0, 0, 0, 0, 0, 0}),
                     {1200, 100, 0, 700, 5, 6},
                     {'M', AllMonths, 12, 0},
                     "UUUUUUUUDDDD",
                     {100, 100, 100, 100, 50, 100, 100, 50, 0, 0, 0, 0},
                     250,
                     7},
        // Reversed in October (P0 = 9) with 1 000,00 left: 1 000 - 9 x 100 = 100,00 remain,
        // October takes them and the rewrite ends there; November and December keep their rows.
        ReversalCase{"LaterRowsUntouchedOnceTheValueIsUsedUp",
                     Rows(1, "UUUUUUUUUUUU", Monthly100),
                     {1200, 100, 0, 1000, 9, 10},
                     {'M', AllMonths, 12, 0},
                     "UUUUUUUUUUUU",
                     Monthly100,
                     100,
                     9},
        // Quarterly, written down to 0 in February, reversed in May (P0 = 4): June, September
        // and December 3 x 100 = 300,00 each (S = 900,00); March, zeroed before May, makes
        // June take 1 200 + 300 - 0 - 900 = 600,00, S = 1 200,00.
        ReversalCase{"QuarterlyAfterWriteDownToZero",
                     Rows(1, "NNDNNDNNDNND", TwelveZeros()),
                     {1200, 100, 0, 2000, 4, 5},
                     {'K', 0, 12, 0},
                     "NNDNNUNNUNNU",
                     {0, 0, 0, 0, 0, 600, 0, 0, 300, 0, 0, 300},
                     1200,
                     11},
        // Reversed in May (P0 = 4) after a write-down to 0 in April, 350,00 left: May to July
        // 100,00, August 50,00 (S = 350,00). May would owe 1 200 + 100 - 300 - 350 = 650,00,
        // more than the 350,00 left, so May takes all of it and June to December 0 again;
        // S = 350,00.
        ReversalCase{"FirstRowTakesAllThatIsLeft",
                     Rows(1, "TTTDDDDDDDDD", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                     {1200, 100, 0, 350, 4, 5},
                     {'M', AllMonths, 12, 0},
                     "TTTDUDDDDDDD",
                     {100, 100, 100, 0, 350, 0, 0, 0, 0, 0, 0, 0},
                     350,
                     7},
        // 1 000,00 a year over 12 months: u = 83,33, t = 1 000 - 12 x 83,33 = 0,04. Reversed in
        // October (P0 = 9) with an opening adjustment of 10,00: October 83,33 + 10 = 93,33,
        // November 83,33, December 83,33 + 0,04 = 83,37; S = 93,33 + 83,33 + 83,37 = 260,03.
        ReversalCase{
            "RemainderAndOpeningAdjustment",
            Rows(1, "UUUUUUUUUUUU",
                 {83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33,
                  83.37}),
            {1000, 83.33, 0.04, 5000, 9, 10},
            {'M', AllMonths, 12, 10},
            "UUUUUUUUUUUU",
            {83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 83.33, 93.33, 83.33, 83.37},
            260.03,
            11},
        // Yearly: 1 200,00 a year but only 800,00 left, so the one row takes 800,00.
        ReversalCase{"YearlyCappedByTheValueLeft",
                     Rows(12, "D", {0}),
                     {1200, 100, 0, 800, 11, 12},
                     {'R', 0, 12, 0},
                     "U",
                     {800},
                     800,
                     0},
        // Yearly with an opening adjustment of -200,00: 1 200 - 200 = 1 000,00.
        ReversalCase{"YearlyWithOpeningAdjustment",
                     Rows(12, "D", {0}),
                     {1200, 100, 0, 5000, 11, 12},
                     {'R', 0, 12, -200},
                     "U",
                     {1000},
                     1000,
                     0},
        // A yearly row already written off is left as it is.
        ReversalCase{"YearlyWritten",
                     Rows(12, "T", {300}),
                     {1200, 100, 0, 5000, 11, 12},
                     {'R', 0, 12, 0},
                     "T",
                     {300},
                     0,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PeriodsBeforeCase
{
    int monthCount;
    int periodsToEnd;
    bool writeOffInMonth;
    int expected;
};

class PeriodsBeforeCases : public ::testing::TestWithParam<PeriodsBeforeCase>
{
};

// July of a calendar year is 6 months from the end: 6 periods before it, 7 when July's
// write-off is made; a span of 0 or -1 (the last month) counts as 1.
TEST_P(PeriodsBeforeCases, CountsThePeriodsAlreadyPast)
{
    const PeriodsBeforeCase& c = GetParam();
    EXPECT_EQ(PeriodsBeforeReversal(c.monthCount, c.periodsToEnd, c.writeOffInMonth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Reversal, PeriodsBeforeCases,
                         ::testing::Values(PeriodsBeforeCase{12, 6, false, 6},
                                           PeriodsBeforeCase{12, 6, true, 7},
                                           PeriodsBeforeCase{12, 0, false, 11},
                                           PeriodsBeforeCase{12, -1, false, 11},
                                           PeriodsBeforeCase{15, 3, false, 12}));

struct ReversalAmountsCase
{
    const char* name;
    vorn::test::AssetBuilder asset;
    QDate x;
    bool writeOffInMonth;
    double annual;     // A
    double monthly;    // u
    double remainder;  // t
    double remaining;  // N
    int periodsBefore; // P0
    int firstMonth;
    int useMonths; // e
};

void PrintTo(const ReversalAmountsCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReversalAmountsCases : public ::testing::TestWithParam<ReversalAmountsCase>
{
};

TEST_P(ReversalAmountsCases, RegularAmountsOfTheYear)
{
    const ReversalAmountsCase& c = GetParam();
    const ReversalPlanInputs r = ReversalAmounts(vorn::test::CalendarYear(2024, c.x),
                                                 c.asset.input(), c.x, c.writeOffInMonth);
    EXPECT_DOUBLE_EQ(r.inputs.annual, c.annual);
    EXPECT_DOUBLE_EQ(r.inputs.monthly, c.monthly);
    EXPECT_DOUBLE_EQ(r.inputs.remainder, c.remainder);
    EXPECT_DOUBLE_EQ(r.inputs.remaining, c.remaining);
    EXPECT_EQ(r.inputs.periodsBefore, c.periodsBefore);
    EXPECT_EQ(r.inputs.firstMonth, c.firstMonth);
    EXPECT_EQ(r.months.count, c.useMonths);
}

INSTANTIATE_TEST_SUITE_P(
    Reversal, ReversalAmountsCases,
    ::testing::Values(
        // 12 000,00 at 10 % from January 2024: A = 1 200,00 over 12 months, u = 100,00;
        // N = 12 000 - 600 accumulated - 0 written down = 11 400,00; July is 6 months from
        // the end, so P0 = 6 and the rewrite begins in July.
        ReversalAmountsCase{"July", vorn::test::AssetBuilder().accumulated(600.0),
                            QDate(2024, 7, 10), false, 1200, 100, 0, 11400, 6, 7, 12},
        // July's write-off already made: P0 = 7, from August.
        ReversalAmountsCase{"JulyWrittenOff", vorn::test::AssetBuilder().accumulated(600.0),
                            QDate(2024, 7, 10), true, 1200, 100, 0, 11400, 7, 8, 12},
        // 10 000,00 at 10 %: A = 1 000,00, u = 83,33, t = 1 000 - 12 x 83,33 = 0,04; a
        // write-down of 2 000,00 still standing after the reversal: N = 10 000 - 900 - 2 000
        // = 7 100,00; December is its own last month: P0 = 12 - 1 = 11.
        ReversalAmountsCase{
            "DecemberWithRemainder",
            vorn::test::AssetBuilder().gross(10000.0).accumulated(900.0).writeDowns(2000.0),
            QDate(2024, 12, 5), false, 1000, 83.33, 0.04, 7100, 11, 12, 12}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
