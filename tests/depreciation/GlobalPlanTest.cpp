#include "PlanFixture.h"

#include "depreciation/GlobalPlan.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

struct MonthAmount
{
    int rok;
    int miesiac;
    double kwota;
};

struct ProjectionCase
{
    const char* name;
    AssetBuilder asset;
    int rowCount;
    MonthAmount last;                          // the month the plan ends in
    std::vector<MonthAmount> months;           // selected months
    std::vector<std::pair<int, double>> years; // selected fiscal-year totals
};

void PrintTo(const ProjectionCase& c, std::ostream* os)
{
    *os << c.name;
}

GlobalPlanInput InputOf(const AssetBuilder& asset)
{
    GlobalPlanInput in;
    in.parameters = KindParameters::fromRow(asset.row(), Kind::Book);
    in.fiscalYears = CalendarYears(); // 2022 .. 2026, later years are projected
    return in;
}

const GlobalPlanMonth* MonthOf(const GlobalPlan& plan, int rok, int miesiac)
{
    for (const GlobalPlanMonth& m : plan.months)
        if (m.rok == rok && m.miesiac == miesiac)
            return &m;
    return nullptr;
}

double FiscalTotal(const GlobalPlan& plan, int rok)
{
    for (const GlobalPlanTotal& t : plan.fiscalYears)
        if (t.rok == rok)
            return t.kwota;
    return -1;
}

std::vector<ProjectionCase> ProjectionCases()
{
    return {
        // 12 345,67 at 1,5 %: A = 185,18505; monthly 15,43, remainder 185,19 - 185,16 = 0,03
        // given in December (12 x 0,03 / 12). 66 years take 66 x 185,19 = 12 222,54, leaving
        // 123,13 for 2090: seven months of 15,43 (108,01) leave 15,12, and in August
        // 15,43 + 0,1 (+ 0,02) reaches it, so August takes 15,12 and the plan ends at the gross
        // value. 66 x 12 + 8 = 800 months.
        {"BuildingAtOneAndAHalfPercent",
         AssetBuilder().gross(12345.67).rate(1.5),
         800,
         {2090, 8, 15.12},
         {{2024, 1, 15.43}, {2024, 12, 15.46}, {2027, 12, 15.46}, {2090, 7, 15.43}},
         {{2024, 185.19}, {2027, 185.19}, {2089, 185.19}, {2090, 123.13}}},
        // 10 000,00 at 20 % x 2 from January 2024:
        // 2024 degressive 10 000 x 0,4 = 4 000 (linear 2 000): 333,33 a month, December
        //      333,33 + 0,04 = 333,37;
        // 2025 degressive 6 000 x 0,4 = 2 400 > 2 000: 200,00 a month;
        // 2026 degressive 3 600 x 0,4 = 1 440 <= 2 000: linear from now on, 166,67 a month,
        //      remainder 2 000 - 2 000,04 = -0,04, December 166,63;
        // 2027 (projected year) 1 600 left: nine months of 166,67 leave 99,97, taken in
        //      October. 36 + 10 = 46 months.
        {"DegressiveSwitchingToLinear",
         AssetBuilder().gross(10000.0).method("D").rate(20.0).coefficient(2.0),
         46,
         {2027, 10, 99.97},
         {{2024, 1, 333.33},
          {2024, 12, 333.37},
          {2025, 6, 200.0},
          {2026, 1, 166.67},
          {2026, 12, 166.63},
          {2027, 9, 166.67}},
         {{2024, 4000.0}, {2025, 2400.0}, {2026, 2000.0}, {2027, 1600.0}}},
        // 10 000,00 at 10 % quarterly from February 2024: 2024 has n = 11 months,
        // A = 916,67; monthly 83,33, remainder 916,6667 - 916,63 = 0,04. March takes two
        // months (166,66), June and September three (249,99), December 249,99 + 0,04.
        // Later years 249,99 a quarter and 250,03 in December = 1 000,00. After 2033
        // 9 083,33 - 9 000,00 = 83,33 is left and goes in March 2034. 11 + 108 + 3 months.
        {"LinearQuarterly",
         AssetBuilder().gross(10000.0).frequency("K").start(QDate(2024, 2, 1)),
         122,
         {2034, 3, 83.33},
         {{2024, 2, 0.0},
          {2024, 3, 166.66},
          {2024, 5, 0.0},
          {2024, 6, 249.99},
          {2024, 12, 250.03},
          {2025, 3, 249.99},
          {2034, 2, 0.0}},
         {{2024, 916.67}, {2025, 1000.0}, {2033, 1000.0}, {2034, 83.33}}},
        // 5 000,00 at 30 % yearly from July 2024: 2024 six months 750,00, then 1 500,00,
        // 1 500,00 and the 1 250,00 left in December 2027. 6 + 36 months.
        {"LinearYearly",
         AssetBuilder().gross(5000.0).rate(30.0).frequency("R").start(QDate(2024, 7, 1)),
         42,
         {2027, 12, 1250.0},
         {{2024, 7, 0.0}, {2024, 12, 750.0}, {2025, 11, 0.0}, {2025, 12, 1500.0}},
         {{2024, 750.0}, {2025, 1500.0}, {2026, 1500.0}, {2027, 1250.0}}},
        // One-off 3 000,00 spread over the first year (mode 2): 250,00 a month in 2024, then
        // 1 200,00 a year for the 9 000,00 left: 2025 .. 2031 take 8 400,00, the 600,00 left
        // goes in six months of 2032. 12 + 84 + 6 months.
        {"OneOffSpreadOverFirstYear",
         AssetBuilder().oneOff(3000.0, 2),
         102,
         {2032, 6, 100.0},
         {{2024, 1, 250.0}, {2024, 12, 250.0}, {2025, 1, 100.0}},
         {{2024, 3000.0}, {2025, 1200.0}, {2032, 600.0}}},
        // One-off 3 000,00 in one period (mode 1): all of it in January 2024, nothing in the
        // other months of 2024, then as above.
        {"OneOffInFirstMonth",
         AssetBuilder().oneOff(3000.0, 1),
         102,
         {2032, 6, 100.0},
         {{2024, 1, 3000.0}, {2024, 2, 0.0}, {2024, 12, 0.0}, {2025, 1, 100.0}},
         {{2024, 3000.0}, {2025, 1200.0}, {2032, 600.0}}},
    };
}

class GlobalPlanProjection : public ::testing::TestWithParam<ProjectionCase>
{
};

TEST_P(GlobalPlanProjection, HandWorkedPlan)
{
    const ProjectionCase& c = GetParam();
    const GlobalPlanInput in = InputOf(c.asset);
    const GlobalPlan plan = ComputeGlobalPlan(in);

    ASSERT_EQ(plan.months.size(), c.rowCount);
    const GlobalPlanMonth& last = plan.months.back();
    EXPECT_EQ(std::tie(last.rok, last.miesiac), std::tie(c.last.rok, c.last.miesiac));
    EXPECT_DOUBLE_EQ(last.kwota, c.last.kwota);
    EXPECT_DOUBLE_EQ(last.kwotaDoUmorz, 0.0);
    EXPECT_DOUBLE_EQ(plan.sum(), in.parameters.grossValue);
    for (const MonthAmount& m : c.months) {
        const GlobalPlanMonth* row = MonthOf(plan, m.rok, m.miesiac);
        ASSERT_NE(row, nullptr) << m.rok << "/" << m.miesiac;
        EXPECT_DOUBLE_EQ(row->kwota, m.kwota) << m.rok << "/" << m.miesiac;
        EXPECT_EQ(row->check, 0);
    }
    for (const auto& [rok, kwota] : c.years)
        EXPECT_DOUBLE_EQ(FiscalTotal(plan, rok), kwota) << rok;
    EXPECT_EQ(plan.fiscalYears.back().rok, c.last.rok);
    EXPECT_DOUBLE_EQ(plan.fiscalYears.back().kwotaDoUmorz, 0.0);
    EXPECT_EQ(plan.calendarYears.size(), c.last.rok - plan.months.front().rok + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalPlanProjection, ::testing::ValuesIn(ProjectionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalPlan, DegressiveYearsCarryTheirMethodUntilTheSwitch)
{
    const GlobalPlan plan = ComputeGlobalPlan(
        InputOf(AssetBuilder().gross(10000.0).method("D").rate(20.0).coefficient(2.0)));
    EXPECT_EQ(MonthOf(plan, 2025, 12)->metoda, 1);
    EXPECT_EQ(MonthOf(plan, 2026, 1)->metoda, 0);
    EXPECT_EQ(MonthOf(plan, 2027, 10)->metoda, 0);
}

TEST(GlobalPlan, OneOffAssetHasNoProjection)
{
    const GlobalPlan plan = ComputeGlobalPlan(InputOf(AssetBuilder().method("J")));
    EXPECT_TRUE(plan.months.isEmpty());
    EXPECT_TRUE(plan.fiscalYears.isEmpty());
}

TEST(GlobalPlan, AssetWithoutAStartOfDepreciationHasNoProjection)
{
    const GlobalPlan plan =
        ComputeGlobalPlan(InputOf(AssetBuilder().gross(1200.0).rate(10.0).start(QDate())));
    EXPECT_TRUE(plan.months.isEmpty());
    EXPECT_TRUE(plan.fiscalYears.isEmpty());
}

TEST(GlobalPlan, ProjectedYearsContinueTheLastDefinedYear)
{
    // A fiscal year from July to June: 2026 is the last defined one, July 2026 .. June 2027;
    // the next ones keep its months and are numbered upwards.
    const QList<FiscalYearRow> table{{2026, QDate(2025, 7, 1), QDate(2026, 6, 30), {}}};
    const FiscalYearRow next = ProjectedFiscalYear(table, 2026, 7);
    EXPECT_EQ(next.rok, 2027);
    EXPECT_EQ(next.dataPocz, QDate(2026, 7, 1));
    EXPECT_EQ(next.dataKonca, QDate(2027, 6, 30));
    const FiscalYearRow later = ProjectedFiscalYear(table, 2029, 6);
    EXPECT_EQ(later.rok, 2029);
    EXPECT_EQ(later.dataPocz, QDate(2028, 7, 1));
    EXPECT_EQ(ProjectedFiscalYear(table, 2026, 6).rok, 2026);
}

// 12 000,00 at 10 % with a stored plan of 2024 (100,00 a month), written off in periods
// 1 - 3 and 5: period 4 was passed over. The projection goes on from January 2025 with
// 10 800,00: 1 200,00 a year, 2025 .. 2033.
GlobalPlanInput PlanOf2024WithPeriodFourPassedOver()
{
    GlobalPlanInput in = InputOf(AssetBuilder());
    in.planDetermined = true;
    in.firstYearNet = 12000.0;
    StoredPlanYear year{2024, 0, 10.0, 1.0, 5, {}};
    const QByteArray states = "TTTUTUUUUUUU";
    for (int p = 1; p <= 12; ++p)
        year.rows.append({p, 100.0, states[p - 1]});
    in.past = {year};
    return in;
}

TEST(GlobalPlan, StoredMonthsKeepTheirStatesAndTheRestIsProjected)
{
    const GlobalPlanInput in = PlanOf2024WithPeriodFourPassedOver();
    const GlobalPlan plan = ComputeGlobalPlan(in);

    ASSERT_EQ(plan.months.size(), 12 + 9 * 12);
    QByteArray checks;
    for (int i = 0; i < 12; ++i)
        checks.append(plan.months[i].check);
    EXPECT_EQ(checks, QByteArray("TTTDTUUUUUUU"));
    EXPECT_EQ(plan.months[12].check, 0);
    EXPECT_DOUBLE_EQ(plan.months[11].kwotaDoUmorz, 10800.0);
    EXPECT_DOUBLE_EQ(plan.months[12].kwota, 100.0);
    EXPECT_DOUBLE_EQ(plan.fiscalYears[0].kwota, 1200.0);
    EXPECT_DOUBLE_EQ(plan.fiscalYears[0].umorz, 400.0);
    EXPECT_EQ(plan.months.back().rok, 2033);
    EXPECT_DOUBLE_EQ(plan.sum(), 12000.0);

    EXPECT_EQ(ComputeGlobalPlan(in, true).months.size(), 12);
}

// A degressive asset (10 000,00 at 20 % x 2) whose one-off amount of 1 000,00 was planned in
// 2024 with the rest of that year (4 000,00 in all): once a plan exists the one-off amount is
// spent, so the projection starts from 4 000,00 depreciated: 2025 takes
// (10 000 - 4 000) x 0,4 = 2 400,00, not (10 000 - 3 000) x 0,4.
TEST(GlobalPlan, OneOffAmountIsNotDeductedOnceAPlanExists)
{
    GlobalPlanInput in = InputOf(
        AssetBuilder().gross(10000.0).method("D").rate(20.0).coefficient(2.0).oneOff(1000.0, 1));
    in.planDetermined = true;
    in.firstYearNet = 10000.0;
    StoredPlanYear year{2024, 1, 20.0, 2.0, 0, {}};
    // 1 000,00 + 10 x 272,73 + 272,70 = 4 000,00
    for (int p = 1; p <= 12; ++p)
        year.rows.append({p, p == 1 ? 1000.0 : p == 12 ? 272.70 : 272.73, 'U'});
    in.past = {year};
    const GlobalPlan plan = ComputeGlobalPlan(in);
    ASSERT_GE(plan.fiscalYears.size(), 2);
    EXPECT_EQ(plan.fiscalYears[1].rok, 2025);
    EXPECT_DOUBLE_EQ(plan.fiscalYears[1].kwota, 2400.0);
}

// The same plan (written off in periods 1 - 3 and 5, 100,00 a month): an operation adds to its
// recomputed plan what the months of its year before its own month planned and did not write.
TEST(GlobalPlan, OpeningAdjustmentTakesTheYearsEarlierMonthsNotWrittenOff)
{
    const GlobalPlan plan = ComputeGlobalPlan(PlanOf2024WithPeriodFourPassedOver());
    const struct
    {
        int rokob;
        QDate date;
        double adjustment;
    } cases[] = {
        {2024, QDate(2024, 1, 15), 0.0},   // no month before January
        {2024, QDate(2024, 4, 30), 0.0},   // periods 1 - 3 written; April is the operation's
        {2024, QDate(2024, 5, 10), 100.0}, // April, passed over
        {2024, QDate(2024, 8, 31), 300.0}, // April, June, July
        {2025, QDate(2025, 3, 1), 200.0},  // projected January and February of 2025
        {2025, QDate(2024, 8, 31), 0.0},   // months of another year do not count
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OpeningAdjustment(plan, c.rokob, c.date), c.adjustment)
            << c.rokob << " " << c.date.toString(Qt::ISODate).toStdString();
}

} // namespace
