#include "PlanFixture.h"

#include "common/Money.h"
#include "depreciation/AssetEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using ::testing::DoubleNear;
using ::testing::Pointwise;

namespace {

const auto Grosz = DoubleNear(1e-9);

TEST(YearPlan, WorkedExampleWithCoefficientFromMarch)
{
    const YearPlan plan =
        AssetBuilder().coefficient(1.2).start(QDate(2024, 3, 1)).plan(CalendarYear(2024));
    std::vector<double> expected(12, 120.0);
    expected[0] = expected[1] = 0.0;
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, expected));
    EXPECT_EQ(Marks(plan, 24), QStringLiteral("NNTTTTTTTTTTNNNNNNNNNNNN"));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 1200.0);
    EXPECT_DOUBLE_EQ(plan.startAccumulated, 0.0);
    EXPECT_DOUBLE_EQ(plan.endAccumulated, 1200.0);
    EXPECT_DOUBLE_EQ(plan.sum(), 1200.0);
    EXPECT_DOUBLE_EQ(plan.remaining, 12000.0);
    EXPECT_EQ(plan.storedText(), QString(24, QLatin1Char('N')));
}

TEST(YearPlan, WholeYearMonthlyAmountsAndDecemberRemainder)
{
    const YearPlan even = AssetBuilder().rate(7.0).plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(even), Pointwise(Grosz, std::vector<double>(12, 70.0)));
    EXPECT_DOUBLE_EQ(even.yearTotal, 840.0);

    const YearPlan odd = AssetBuilder().gross(10000.0).rate(7.0).plan(CalendarYear(2024));
    std::vector<double> expected(12, 58.33);
    expected[11] = 58.37;
    EXPECT_THAT(Amounts(odd), Pointwise(Grosz, expected));
    EXPECT_DOUBLE_EQ(odd.yearTotal, 700.0);
    EXPECT_NEAR(odd.sum(), 700.0, 1e-9);
}

TEST(YearPlan, StartOnLastDayOfYearPlansOneMonthInLastPeriod)
{
    const YearPlan plan = AssetBuilder().start(QDate(2024, 12, 31)).plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, Periods(12, {{12, 100.0}})));
    EXPECT_EQ(Marks(plan), QStringLiteral("NNNNNNNNNNNT"));
}

TEST(YearPlan, StartInMidJuneCountsSevenMonthsFromPeriodSix)
{
    const YearPlan plan = AssetBuilder().start(QDate(2024, 6, 15)).plan(CalendarYear(2024));
    std::vector<double> expected(12, 100.0);
    for (int i = 0; i < 5; ++i)
        expected[static_cast<size_t>(i)] = 0.0;
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, expected));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 700.0);
}

struct NearlyDoneCase
{
    const char* name;
    double accumulated;
    std::vector<double> amounts;
    const char* marks;
};

void PrintTo(const NearlyDoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class NearlyDepreciated : public ::testing::TestWithParam<NearlyDoneCase>
{
};

// Monthly amount 100,00: what is left within 0,10 of it goes to the first month.
TEST_P(NearlyDepreciated, LastWriteOffTakesWhatIsLeft)
{
    const NearlyDoneCase& c = GetParam();
    const YearPlan plan = AssetBuilder().accumulated(c.accumulated).plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, c.amounts));
    EXPECT_EQ(Marks(plan), QString::fromLatin1(c.marks));
    EXPECT_DOUBLE_EQ(plan.endAccumulated, 12000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearlyDepreciated,
    ::testing::Values(
        NearlyDoneCase{"less_than_a_month", 11900.05, Periods(12, {{1, 99.95}}), "TDDDDDDDDDDD"},
        NearlyDoneCase{"within_tolerance", 11899.95, Periods(12, {{1, 100.05}}), "TDDDDDDDDDDD"},
        NearlyDoneCase{"beyond_tolerance", 11899.85, Periods(12, {{1, 100.0}, {2, 0.15}}),
                       "TTDDDDDDDDDD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YearPlan, OpeningAdjustmentGoesToFirstWrittenPeriodOnly)
{
    const YearPlan plan =
        AssetBuilder().start(QDate(2024, 3, 1)).opening(35.5).plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, Periods(12, {{3, 135.5},
                                                             {4, 100},
                                                             {5, 100},
                                                             {6, 100},
                                                             {7, 100},
                                                             {8, 100},
                                                             {9, 100},
                                                             {10, 100},
                                                             {11, 100},
                                                             {12, 100}})));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 1035.5);
}

TEST(YearPlan, MonthsOfUseAprilToSeptemberCarryTheRemainderInSeptember)
{
    const YearPlan plan =
        AssetBuilder().gross(10000.0).rate(7.0).useMonths(504).plan(CalendarYear(2024));
    EXPECT_THAT(
        Amounts(plan),
        Pointwise(
            Grosz,
            Periods(
                12,
                {{4, 116.67}, {5, 116.67}, {6, 116.67}, {7, 116.67}, {8, 116.67}, {9, 116.65}})));
    EXPECT_EQ(Marks(plan), QStringLiteral("NNNTTTTTTNNN"));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 700.0);
}

TEST(YearPlan, QuarterlyFromFebruaryWritesQuarterEnds)
{
    // 10 000,00 x 7 % x 11/12 = 641,67; 58,33 a month and 0,04 left over.
    const YearPlan plan = AssetBuilder()
                              .gross(10000.0)
                              .rate(7.0)
                              .frequency("K")
                              .start(QDate(2024, 2, 1))
                              .plan(CalendarYear(2024));
    EXPECT_THAT(
        Amounts(plan),
        Pointwise(Grosz, Periods(12, {{3, 116.66}, {6, 174.99}, {9, 174.99}, {12, 175.03}})));
    EXPECT_EQ(Marks(plan), QStringLiteral("NNTNNTNNTNNT"));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 641.67);
    EXPECT_NEAR(plan.sum(), plan.yearTotal, 1e-9);
}

TEST(YearPlan, QuarterlyYearEndingOffQuarterClosesWithItsOpenMonths)
{
    // Eleven months January to November: October and November close the year.
    const YearPlan plan = AssetBuilder()
                              .gross(11000.0)
                              .rate(12.0)
                              .frequency("K")
                              .start(QDate(2023, 5, 1))
                              .plan(YearOf(QDate(2024, 1, 1), QDate(2024, 11, 30)));
    EXPECT_THAT(Amounts(plan),
                Pointwise(Grosz, Periods(11, {{3, 330}, {6, 330}, {9, 330}, {11, 220}})));
    EXPECT_EQ(Marks(plan, 11), QStringLiteral("NNTNNTNNTNT"));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 1210.0);
}

TEST(YearPlan, YearlyFrequencyWritesTheLastPeriod)
{
    const YearPlan plan = AssetBuilder().frequency("R").plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, Periods(12, {{12, 1200.0}})));
    EXPECT_EQ(Marks(plan), QStringLiteral("NNNNNNNNNNNT"));

    const YearPlan capped =
        AssetBuilder().frequency("R").accumulated(11500.004).plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(capped), Pointwise(Grosz, Periods(12, {{12, 500.0}})));
    EXPECT_DOUBLE_EQ(capped.startAccumulated, 11500.0);
    EXPECT_DOUBLE_EQ(capped.endAccumulated, 12000.0);
}

struct DegressiveCase
{
    const char* name;
    double coefficient;
    double accumulated;
    double monthly;
};

void PrintTo(const DegressiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class Degressive : public ::testing::TestWithParam<DegressiveCase>
{
};

// 10 000,00 at 20 %: the degressive amount on the net value until it no longer exceeds the
// linear 2 000,00 a year.
TEST_P(Degressive, PlansTheLargerOfDegressiveAndLinear)
{
    const DegressiveCase& c = GetParam();
    const YearPlan plan = AssetBuilder()
                              .gross(10000.0)
                              .method("D")
                              .rate(20.0)
                              .coefficient(c.coefficient)
                              .accumulated(c.accumulated)
                              .start(QDate(2022, 1, 1))
                              .plan(CalendarYear(2024));
    EXPECT_NEAR(plan.amount(1), c.monthly, 1e-9);
    EXPECT_NEAR(plan.yearTotal, c.monthly * 12, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Degressive,
    ::testing::Values(DegressiveCase{"first_year", 2.0, 0.0, 333.33},
                      DegressiveCase{"second_year", 2.0, 4000.0, 200.0},
                      DegressiveCase{"net_still_above_linear", 2.0, 4900.0, 170.0},
                      DegressiveCase{"switch_to_linear", 2.0, 6400.0, 166.67},
                      DegressiveCase{"coefficient_one_is_linear", 1.0, 5000.0, 166.67}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YearPlan, OneOffInOnePeriodOfTheFirstYear)
{
    const YearPlan plan = AssetBuilder()
                              .start(QDate(2024, 3, 10))
                              .useMonths(4095 & ~(1 << 2))
                              .oneOff(3000.0, 1)
                              .plan(CalendarYear(2024));
    // March is not a month of use: April carries the write-off, later months are done.
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, Periods(12, {{4, 3000.0}})));
    EXPECT_EQ(Marks(plan), QStringLiteral("NNNTDDDDDDDD"));
    EXPECT_DOUBLE_EQ(plan.yearTotal, 3000.0);
    EXPECT_DOUBLE_EQ(plan.endAccumulated, 3000.0);

    const YearPlan yearly =
        AssetBuilder().frequency("R").oneOff(3000.0, 1).plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(yearly), Pointwise(Grosz, Periods(12, {{12, 3000.0}})));
    EXPECT_EQ(Marks(yearly), QStringLiteral("NNNNNNNNNNNT"));
}

TEST(YearPlan, OneOffSpreadMonthlyInTheFirstYearOnly)
{
    AssetBuilder asset;
    asset.start(QDate(2024, 3, 1)).oneOff(3000.0, 2);
    const YearPlan first = asset.plan(CalendarYear(2024));
    EXPECT_THAT(Amounts(first), Pointwise(Grosz, Periods(12, {{3, 300},
                                                              {4, 300},
                                                              {5, 300},
                                                              {6, 300},
                                                              {7, 300},
                                                              {8, 300},
                                                              {9, 300},
                                                              {10, 300},
                                                              {11, 300},
                                                              {12, 300}})));

    // A plan determined in 2024 and a new year: the regular linear method.
    asset.accumulated(3000.0).event(EventRow(1, EventType::BookPlan, QDate(2024, 3, 1)));
    const YearPlan later = asset.plan(CalendarYear(2025, QDate(2025, 1, 10)));
    EXPECT_THAT(Amounts(later), Pointwise(Grosz, std::vector<double>(12, 100.0)));
    EXPECT_DOUBLE_EQ(later.startAccumulated, 3000.0);
}

TEST(YearPlan, FiscalYearFromJulyFollowsItsPeriods)
{
    const PlanYear year = YearOf(QDate(2024, 7, 1), QDate(2025, 6, 30), 2024);
    // Months of use January to June: periods 7 to 12, the last one in June 2025.
    const YearPlan plan = AssetBuilder().gross(10000.0).rate(7.0).useMonths(63).plan(year);
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, Periods(12, {{7, 116.67},
                                                             {8, 116.67},
                                                             {9, 116.67},
                                                             {10, 116.67},
                                                             {11, 116.67},
                                                             {12, 116.65}})));
    EXPECT_EQ(Marks(plan), QStringLiteral("NNNNNNTTTTTT"));
}

TEST(YearPlan, ShortFiscalYearCountsItsOwnMonths)
{
    // A first fiscal year from July to December with months of use July to December.
    const YearPlan plan = AssetBuilder()
                              .useMonths(4032)
                              .start(QDate(2023, 1, 1))
                              .plan(YearOf(QDate(2024, 7, 1), QDate(2024, 12, 31)));
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, std::vector<double>(6, 100.0)));
}

struct MarkedPlanCase
{
    const char* name;
    AssetBuilder asset;
    PlanYear year;
    std::vector<double> amounts;
    const char* marks;
    double total;
};

void PrintTo(const MarkedPlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarkedPlan : public ::testing::TestWithParam<MarkedPlanCase>
{
};

// The marks follow the month in which the year's depreciation ends: an amount to write off
// is always "T"; a write-off month after the depreciation is complete is "D", a write-off
// month before it stays "T" even when its amount rounds to nothing; any other period is "N"
// with nothing in it.
TEST_P(MarkedPlan, AmountsAndMarksAgree)
{
    const MarkedPlanCase& c = GetParam();
    const YearPlan plan = c.asset.plan(c.year);
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, c.amounts));
    EXPECT_EQ(Marks(plan, plan.monthCount), QString::fromLatin1(c.marks));
    EXPECT_DOUBLE_EQ(plan.yearTotal, c.total);
    EXPECT_DOUBLE_EQ(plan.endAccumulated, plan.startAccumulated + c.total);
    for (int i = 1; i <= plan.monthCount; ++i) {
        if (RoundAmount(2, plan.amount(i)) != 0.0) {
            EXPECT_EQ(plan.mark(i), PeriodMark::WriteOff) << "period " << i;
        }
    }
}

const AssetBuilder Base;

// Base asset: 12 000,00 linear 10 % (100,00 a month), monthly, every month, from 1 January
// 2024, calendar fiscal year 2024.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedPlan,
    ::testing::Values(
        // Depreciated 0,50 beyond the value: R = 12 000,00 - 12 000,50 = -0,50 goes back in
        // the first write-off month; every later write-off month has nothing left.
        MarkedPlanCase{"over_depreciated_monthly", AssetBuilder(Base).accumulated(12000.5),
                       CalendarYear(2024), Periods(12, {{1, -0.5}}), "TDDDDDDDDDDD", -0.5},
        // Months of use April to September: April is the first write-off month.
        MarkedPlanCase{"over_depreciated_months_of_use",
                       AssetBuilder(Base).accumulated(12000.5).useMonths(504), CalendarYear(2024),
                       Periods(12, {{4, -0.5}}), "NNNTDDDDDNNN", -0.5},
        MarkedPlanCase{"over_depreciated_quarterly",
                       AssetBuilder(Base).accumulated(12000.5).frequency("K"), CalendarYear(2024),
                       Periods(12, {{3, -0.5}}), "NNTNNDNNDNND", -0.5},
        MarkedPlanCase{"over_depreciated_yearly",
                       AssetBuilder(Base).accumulated(12000.5).frequency("R"), CalendarYear(2024),
                       Periods(12, {{12, -0.5}}), "NNNNNNNNNNNT", -0.5},
        // 12 000,00 - 11 000,00 - 1 000,25 of write-downs = -0,25.
        MarkedPlanCase{"written_down_beyond_value",
                       AssetBuilder(Base).accumulated(11000.0).writeDowns(1000.25),
                       CalendarYear(2024), Periods(12, {{1, -0.25}}), "TDDDDDDDDDDD", -0.25},
        // The one-off period takes the -0,50 instead of the one-off amount.
        MarkedPlanCase{"over_depreciated_one_off",
                       AssetBuilder(Base).accumulated(12000.5).oneOff(3000.0, 1),
                       CalendarYear(2024), Periods(12, {{1, -0.5}}), "TDDDDDDDDDDD", -0.5},
        // Year January to November, quarterly from October: the closing part-quarter
        // (October and November) is the only write-off period and takes the -0,50.
        MarkedPlanCase{
            "over_depreciated_closing_part_quarter",
            AssetBuilder(Base).accumulated(12000.5).frequency("K").start(QDate(2024, 10, 1)),
            YearOf(QDate(2024, 1, 1), QDate(2024, 11, 30)), Periods(11, {{11, -0.5}}),
            "NNNNNNNNNNT", -0.5},
        // The same year and a one-off write-off of 3 000,00: no quarter end is left, so the
        // year's last period takes it.
        MarkedPlanCase{
            "one_off_in_closing_part_quarter",
            AssetBuilder(Base).frequency("K").start(QDate(2024, 10, 1)).oneOff(3000.0, 1),
            YearOf(QDate(2024, 1, 1), QDate(2024, 11, 30)), Periods(11, {{11, 3000.0}}),
            "NNNNNNNNNNT", 3000.0},
        // Rate 0 %: 0,00 a year, nothing to write off in any month, yet the depreciation is
        // not complete: December, the last month of use, closes the year.
        MarkedPlanCase{"zero_rate", AssetBuilder(Base).rate(0.0), CalendarYear(2024),
                       Periods(12, {}), "TTTTTTTTTTTT", 0.0},
        // 0,40 x 10 % = 0,04 a year: 0,04 / 12 rounds to 0,00 a month, December takes the
        // remainder 0,04; the months before it are write-off months of nothing.
        MarkedPlanCase{"monthly_share_rounds_to_nothing", AssetBuilder(Base).gross(0.40),
                       CalendarYear(2024), Periods(12, {{12, 0.04}}), "TTTTTTTTTTTT", 0.04},
        // Quarterly from 31 December with months of use January to November: no month of use
        // from the start, so nothing is planned, but December closes the year's last quarter
        // and the depreciation is far from complete.
        MarkedPlanCase{"quarterly_start_on_last_day_without_december",
                       AssetBuilder(Base).frequency("K").start(QDate(2024, 12, 31)).useMonths(2047),
                       CalendarYear(2024), Periods(12, {}), "NNNNNNNNNNNT", 0.0},
        // Depreciation from 1 February 2025 has nothing to plan in 2024.
        MarkedPlanCase{"start_after_year_monthly", AssetBuilder(Base).start(QDate(2025, 2, 1)),
                       CalendarYear(2024), Periods(12, {}), "NNNNNNNNNNNN", 0.0},
        MarkedPlanCase{"start_after_year_quarterly",
                       AssetBuilder(Base).start(QDate(2025, 2, 1)).frequency("K"),
                       CalendarYear(2024), Periods(12, {}), "NNNNNNNNNNNN", 0.0},
        MarkedPlanCase{"start_after_year_yearly",
                       AssetBuilder(Base).start(QDate(2025, 2, 1)).frequency("R"),
                       CalendarYear(2024), Periods(12, {}), "NNNNNNNNNNNN", 0.0},
        MarkedPlanCase{"start_after_year_one_off",
                       AssetBuilder(Base).start(QDate(2025, 2, 1)).oneOff(3000.0, 1),
                       CalendarYear(2024), Periods(12, {}), "NNNNNNNNNNNN", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TinyCase
{
    const char* name;
    AssetBuilder asset;
    std::vector<double> amounts; // rounded to grosze, as a write-off takes them
    const char* marks;
    double total;
};

void PrintTo(const TinyCase& c, std::ostream* os)
{
    *os << c.name;
}

class TinyValue : public ::testing::TestWithParam<TinyCase>
{
};

// No period of a plan takes a negative amount, however small the asset: a period whose
// share would be below zero takes nothing.
TEST_P(TinyValue, NoPeriodIsNegative)
{
    const TinyCase& c = GetParam();
    const YearPlan plan = c.asset.plan(CalendarYear(2024));
    std::vector<double> rounded;
    for (double a : Amounts(plan))
        rounded.push_back(RoundAmount(2, a));
    EXPECT_THAT(rounded, Pointwise(Grosz, c.amounts));
    EXPECT_EQ(Marks(plan), QString::fromLatin1(c.marks));
    EXPECT_DOUBLE_EQ(plan.yearTotal, c.total);
    for (int i = 1; i <= plan.monthCount; ++i)
        EXPECT_GE(plan.amount(i), 0.0) << "period " << i;
}

// 1,00 from 1 February 2024: eleven months. At 20 % the year's amount is
// 1,00 x 20 % x 11/12 = 0,1833, 0,02 a month, and 0,1833 - 11 x 0,02 = -0,04 left over; at
// 7 % (or degressive 3,5 % x 2) it is 0,0642, 0,01 a month and -0,05 left over. The month
// of use or the quarter closing the year would take the negative remainder with its own
// share and takes nothing instead.
const AssetBuilder Tiny = AssetBuilder().gross(1.0).start(QDate(2024, 2, 1));
const AssetBuilder TinyDegressive = AssetBuilder(Tiny).method("D").rate(3.5).coefficient(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, TinyValue,
    ::testing::Values(
        // February to November 0,02; December -0,04 + 0,02 = -0,02 takes 0.
        TinyCase{"linear_monthly", AssetBuilder(Tiny).rate(20.0),
                 Periods(12, {{2, 0.02},
                              {3, 0.02},
                              {4, 0.02},
                              {5, 0.02},
                              {6, 0.02},
                              {7, 0.02},
                              {8, 0.02},
                              {9, 0.02},
                              {10, 0.02},
                              {11, 0.02}}),
                 "NTTTTTTTTTTT", 0.20},
        // March 2 x 0,01, June and September 3 x 0,01; December 0,03 - 0,05 takes 0.
        TinyCase{"linear_quarterly", AssetBuilder(Tiny).rate(7.0).frequency("K"),
                 Periods(12, {{3, 0.02}, {6, 0.03}, {9, 0.03}}), "NNTNNTNNTNNT", 0.08},
        TinyCase{"linear_yearly", AssetBuilder(Tiny).rate(20.0).frequency("R"),
                 Periods(12, {{12, 0.18}}), "NNNNNNNNNNNT", 0.18},
        // The degressive 1,00 x 3,5 % x 2 x 11/12 = 0,0642 is above the linear 0,0321.
        TinyCase{"degressive_monthly", AssetBuilder(TinyDegressive),
                 Periods(12, {{2, 0.01},
                              {3, 0.01},
                              {4, 0.01},
                              {5, 0.01},
                              {6, 0.01},
                              {7, 0.01},
                              {8, 0.01},
                              {9, 0.01},
                              {10, 0.01},
                              {11, 0.01}}),
                 "NTTTTTTTTTTT", 0.10},
        TinyCase{"degressive_quarterly", AssetBuilder(TinyDegressive).frequency("K"),
                 Periods(12, {{3, 0.02}, {6, 0.03}, {9, 0.03}}), "NNTNNTNNTNNT", 0.08},
        TinyCase{"degressive_yearly", AssetBuilder(TinyDegressive).frequency("R"),
                 Periods(12, {{12, 0.06}}), "NNNNNNNNNNNT", 0.06},
        // The one-off method is written off whole by the write-off: its plan spreads nothing.
        TinyCase{"one_off_monthly", AssetBuilder(Tiny).method("J").rate(20.0), Periods(12, {}),
                 "NTTTTTTTTTTT", 0.0},
        TinyCase{"one_off_quarterly", AssetBuilder(Tiny).method("J").rate(20.0).frequency("K"),
                 Periods(12, {}), "NNTNNTNNTNNT", 0.0},
        TinyCase{"one_off_yearly", AssetBuilder(Tiny).method("J").rate(20.0).frequency("R"),
                 Periods(12, {}), "NNNNNNNNNNNT", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YearPlan, StartAccumulatedComesFromTheStoredAsset)
{
    AssetBuilder asset;
    AssetKindInput in = asset.input();
    in.stored.accumulated = 1234.125;
    const YearPlan plan = ComputeYearPlan(CalendarYear(2024), in);
    EXPECT_DOUBLE_EQ(plan.startAccumulated, 1234.13);
    EXPECT_DOUBLE_EQ(plan.endAccumulated, 1234.13 + 1200.0);
}

TEST(YearPlan, ChangeOfInitialValueRestartsFromTheRecordedMonth)
{
    AssetBuilder asset;
    Row change = EventRow(3, EventType::InitialValueChange, QDate(2024, 9, 20));
    change.set(QStringLiteral("DATA3"), QDate(2024, 10, 1));
    asset.event(change);
    AssetKindInput in = asset.input();
    in.valueChange = {true, true};
    const YearPlan plan = ComputeYearPlan(CalendarYear(2024), in);
    EXPECT_THAT(Amounts(plan), Pointwise(Grosz, Periods(12, {{10, 100}, {11, 100}, {12, 100}})));

    in.valueChange = {true, false};
    EXPECT_DOUBLE_EQ(ComputeYearPlan(CalendarYear(2024), in).yearTotal, 1200.0);
}

} // namespace

namespace {

TEST(YearPlan, TaxKindReadsTheTaxColumns)
{
    // Book columns that would give a different plan if they were read by mistake.
    Row asset = AssetBuilder().rate(50.0).frequency("R").row();
    const QVariantMap tax{{"POD_WARTOSC_ZAKT", 6000.0},
                          {"POD_ZAKTUAL_UMORZ", 500.0},
                          {"POD_ODPISY_AKT", 100.0},
                          {"POD_METODA_AMORT", "L"},
                          {"POD_STAWKA", 20.0},
                          {"POD_WSPOLCZYNNIK", 1.0},
                          {"POD_CZEST_ODPISOW", "K"},
                          {"POD_MIESIACE_UZYTK", 4095},
                          {"POD_POCZ_AMORT", QDate(2023, 1, 1)},
                          {"POD_ODPIS_JEDN", 0.0},
                          {"POD_ODPIS_JEDN_TRYB", 0}};
    for (auto it = tax.begin(); it != tax.end(); ++it)
        asset.set(it.key(), it.value());
    const AssetKindInput in = AssetKindInput::fromRows(asset, asset, {}, Kind::Tax);
    const YearPlan plan = ComputeYearPlan(CalendarYear(2024), in);
    EXPECT_THAT(Amounts(plan),
                Pointwise(Grosz, Periods(12, {{3, 300}, {6, 300}, {9, 300}, {12, 300}})));
    EXPECT_DOUBLE_EQ(plan.remaining, 5400.0);
    EXPECT_DOUBLE_EQ(plan.grossValue, 6000.0);
    EXPECT_DOUBLE_EQ(plan.startAccumulated, 500.0);
}

} // namespace
