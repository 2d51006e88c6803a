#include "PlanFixture.h"

#include "common/Errors.h"
#include "depreciation/PlanRespread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Rows of a year, one letter per period ("TTTUUU..."), each with the amount at the same place.
QList<RespreadRow> Rows(const char* states, std::initializer_list<double> amounts)
{
    QList<RespreadRow> rows;
    auto amount = amounts.begin();
    for (const char* s = states; *s; ++s, ++amount)
        rows.append({*amount, *s});
    return rows;
}

QString States(const QList<RespreadRow>& rows)
{
    QString out;
    for (const RespreadRow& r : rows)
        out += QLatin1Char(r.state);
    return out;
}

std::vector<double> AmountsOf(const QList<RespreadRow>& rows)
{
    std::vector<double> out;
    for (const RespreadRow& r : rows)
        out.push_back(r.amount);
    return out;
}

// 12 000,00 at 10 % before (1 200,00 a year), 18 000,00 after (1 800,00 a year), linear,
// monthly, every month in use, depreciated since 2020; 3 000,00 of earlier years and
// January to June 2024 written off at 100,00 each.
struct WorkedExample
{
    AssetBuilder before = AssetBuilder().start(QDate(2020, 1, 1)).accumulated(3600.0);
    AssetBuilder after = AssetBuilder().start(QDate(2020, 1, 1)).accumulated(3600.0).gross(18000.0);
    QList<Row> events;

    WorkedExample()
    {
        for (int m = 1; m <= 6; ++m)
            events.append(EventRow(m, EventType::BookWriteOff,
                                   QDate(2024, m, 1).addMonths(1).addDays(-1), 100.0));
    }
    AssetKindInput input() const
    {
        return AssetKindInput::fromRows(after.row(), before.row(), events, Kind::Book);
    }
};

TEST(RespreadPlan, WorkedExampleSpreadsTheIncreaseOverJulyToDecember)
{
    const WorkedExample ex;
    const PlanYear year = CalendarYear(2024, QDate(2024, 7, 10));
    const RespreadPlanInputs r = RespreadAmounts(year, ex.input(), QDate(2024, 7, 1), {});
    // e = G = 12, H = 6, P0 = 6, m = 6, b = 6; h = 1 200 / 12 = 100, then 0 (monthly);
    // D0 = 600 written; Sold = 6/12 x 1 200 = 600; g = 1 800 / 12 = 150; Snew = 6/12 x 1 800
    // = 900; T = 600 + 900 - 600 = 900; N = 18 000 - 3 600 = 14 400.
    EXPECT_EQ(r.inputs.firstMonth, 7);
    EXPECT_EQ(r.inputs.periodsBefore, 6);
    EXPECT_DOUBLE_EQ(r.inputs.remaining, 14400.0);
    EXPECT_DOUBLE_EQ(r.inputs.newMonthly, 150.0);
    EXPECT_DOUBLE_EQ(r.inputs.oldMonthly, 0.0);
    EXPECT_EQ(r.inputs.quarterShare, 1);
    EXPECT_DOUBLE_EQ(r.inputs.toSpread, 900.0);
    EXPECT_DOUBLE_EQ(r.inputs.remainderPart, 0.0);
    EXPECT_DOUBLE_EQ(r.inputs.yearShare, 0.0);
    EXPECT_EQ(r.months.count, 6);

    const QList<RespreadRow> stored =
        Rows("TTTTTTUUUUUU", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    const RewrittenPlan out = RewritePlanRows(stored, r.inputs, {'M', r.months.set, 12, 0});
    EXPECT_EQ(States(out.rows), QStringLiteral("TTTTTTUUUUUU"));
    EXPECT_EQ(AmountsOf(out.rows),
              (std::vector<double>{100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150, 150}));
    EXPECT_DOUBLE_EQ(out.planned, 900.0); // 6 x 150
}

struct AmountsCase
{
    const char* name;
    void (*change)(WorkedExample&);
    QDate x;
    int periodsBefore;
    double newMonthly; // g
    double oldMonthly; // h
    int quarterShare;  // q
    double toSpread;   // T
    double remainder;  // Rm
    double oneOff;     // J
};

void PrintTo(const AmountsCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<AmountsCase> AmountsCases()
{
    return {
        // Quarterly from August: H = 5, P0 = 7, m = 5, b = 7; h = 100 kept (not full,
        // G != H); D0 = 7 x 100 = 700; Sold = 7/12 x 1 200 = 700; g = 150; Snew = 5/12 x
        // 1 800 = 750; T = 700 + 750 - 700 = 750; q = 2 for August.
        {"QuarterlyKeepsTheOldMonthlyOfTheQuarter",
         [](WorkedExample& ex) {
             ex.before.frequency("K");
             ex.after.frequency("K");
         },
         QDate(2024, 8, 1), 7, 150, 100, 2, 750, 0, 0},
        // August not in use: e = 11, G = 12, m = 5 (July, September to December).
        // h = 1 200 / 11 = 109,09, r0 = (1 200 - 1 199,99) x 6 / 11 = 0,00545; Sold = 600;
        // g = 1 800 / 11 = 163,64, r1 = 1 800 - 1 800,04 = -0,04; T = 600 + 900 - 600 = 900;
        // e != G: g = 900 / 5 = 180; Rm = 5 x -0,04 / 11 + 0,00545 = -0,0127 -> -0,01.
        {"MonthsOutOfUseSpreadTheRestOverTheMonthsLeft",
         [](WorkedExample& ex) {
             ex.before.useMonths(4095 & ~(1 << 7));
             ex.after.useMonths(4095 & ~(1 << 7));
         },
         QDate(2024, 7, 1), 6, 180, 0, 1, 900, -0.01, 0},
        // Degressive 10 % x 2: the degressive amount on 18 000 - 3 000 (3 000 = 3 600 less
        // the year's 600) is 3 000 > 1 800 linear, so both years are degressive from 3 000:
        // Aold = 9 000 x 0,2 = 1 800, Anew = 15 000 x 0,2 = 3 000; Sold = 900; g = 250;
        // Snew = 1 500; T = 900 + 1 500 - 600 = 1 800.
        {"DegressiveFromTheAccumulatedAtTheYearsStart",
         [](WorkedExample& ex) {
             ex.before.method("D").coefficient(2.0);
             ex.after.method("D").coefficient(2.0);
         },
         QDate(2024, 7, 1), 6, 250, 0, 1, 1800, 0, 0},
        // One-off spread over the first year (mode 2), 2 000 before, 3 000 after: h = 166,67,
        // r0 = (2 000 - 2 000,04) x 6 / 12 = -0,02; Sold = 1 000; g = 250; Snew = 1 500;
        // T = 1 000 + 1 500 - 600 = 1 900; Rm = -0,02.
        {"OneOffOverTheFirstYear",
         [](WorkedExample& ex) {
             ex.before.oneOff(2000.0, 2);
             ex.after.oneOff(3000.0, 2);
         },
         QDate(2024, 7, 1), 6, 250, 0, 1, 1900, -0.02, 0},
        // One-off in one period (mode 1): J = 3 000 to place and to spread, nothing monthly.
        {"OneOffInOnePeriod", [](WorkedExample& ex) { ex.after.oneOff(3000.0, 1); },
         QDate(2024, 7, 1), 6, 0, 0, 1, 3000, 0, 3000},
    };
}

class AmountsTable : public ::testing::TestWithParam<AmountsCase>
{
};

TEST_P(AmountsTable, GivesTheInputsOfTheRewrite)
{
    const AmountsCase& c = GetParam();
    WorkedExample ex;
    c.change(ex);
    const PlanYear year = CalendarYear(2024, c.x.addDays(9));
    const RespreadInputs r = RespreadAmounts(year, ex.input(), c.x, {}).inputs;
    EXPECT_EQ(r.firstMonth, c.x.month());
    EXPECT_EQ(r.periodsBefore, c.periodsBefore);
    EXPECT_DOUBLE_EQ(r.remaining, 14400.0);
    EXPECT_DOUBLE_EQ(r.newMonthly, c.newMonthly);
    EXPECT_DOUBLE_EQ(r.oldMonthly, c.oldMonthly);
    EXPECT_EQ(r.quarterShare, c.quarterShare);
    EXPECT_NEAR(r.toSpread, c.toSpread, 1e-9);
    EXPECT_DOUBLE_EQ(r.remainderPart, c.remainder);
    EXPECT_DOUBLE_EQ(r.oneOff, c.oneOff);
}

INSTANTIATE_TEST_SUITE_P(RespreadAmounts, AmountsTable, ::testing::ValuesIn(AmountsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RespreadPlan, WriteDownToZeroInTheYearGivesTheYearShare)
{
    const WorkedExample ex;
    RespreadFacts facts;
    facts.writeDownToZero = true;
    const RespreadPlanInputs r = RespreadAmounts(CalendarYear(2024, QDate(2024, 7, 10)), ex.input(),
                                                 QDate(2024, 7, 1), facts);
    EXPECT_DOUBLE_EQ(r.inputs.yearShare, 1500.0); // Sold 600 + Snew 900
}

TEST(RespreadPlan, KindWithoutMonthsOfUseIsRefusedWithAMessage)
{
    WorkedExample ex;
    ex.after.useMonths(0);
    try {
        RespreadAmounts(CalendarYear(2024, QDate(2024, 7, 10)), ex.input(), QDate(2024, 7, 1), {});
        FAIL() << "no refusal";
    } catch (const ValidationError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Nie można rozłożyć planu amortyzacji księgowej środka "
                                 "\"Tokarka\": w roku obrotowym nie ma miesięcy użytkowania."));
    }
}

struct RewriteCase
{
    const char* name;
    RewriteFrame frame;
    RespreadInputs in;
    QList<RespreadRow> rows;
    std::vector<double> amounts;
    const char* states;
    double planned;
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

RespreadInputs Inputs(int firstMonth, int before, double n, double g)
{
    RespreadInputs in;
    in.firstMonth = firstMonth;
    in.periodsBefore = before;
    in.remaining = n;
    in.newMonthly = g;
    return in;
}

RespreadInputs With(RespreadInputs in, void (*change)(RespreadInputs&))
{
    change(in);
    return in;
}

const RewriteFrame Monthly{'M', 4095, 12, 0};

std::vector<RewriteCase> RewriteCases()
{
    const QList<RespreadRow> sixWritten =
        Rows("TTTTTTUUUUUU", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    return {
        // N 400: July 150 (N 250), August 150 (N 100), September takes the 100 left,
        // October to December 0 and "D".
        {"RemainingValueCapsTheLastRowReached",
         Monthly,
         Inputs(7, 6, 400, 150),
         sixWritten,
         {100, 100, 100, 100, 100, 100, 150, 150, 100, 0, 0, 0},
         "TTTTTTUUUDDD",
         400},
        // Planned rows before the change count in S and come off N: 1 000 - 600 = 400 left.
        {"PlannedRowsBeforeComeOffTheRemainingValue",
         Monthly,
         Inputs(7, 6, 1000, 150),
         Rows("UUUUUUUUUUUU", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
         {100, 100, 100, 100, 100, 100, 150, 150, 100, 0, 0, 0},
         "UUUUUUUUUDDD",
         1000},
        // July already written keeps its 100, which comes off N: 900, then 5 x 150 = 750.
        {"WrittenRowAfterTheChangeIsUntouched",
         Monthly,
         Inputs(7, 6, 1000, 150),
         Rows("TTTTTTTUUUUU", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
         {100, 100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150},
         "TTTTTTTUUUUU",
         750},
        // A plan completed before ("D") reopens: 6 x 150 = 900 = N.
        {"CompletedRowsBecomePlannedAgain",
         Monthly,
         Inputs(7, 6, 900, 150),
         Rows("TTTTTTDDDDDD", {100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0}),
         {100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150, 150},
         "TTTTTTUUUUUU",
         900},
        // The remainder 0,04 goes to December, S = 900,04.
        {"RemainderGoesToTheLastRow",
         Monthly,
         With(Inputs(7, 6, 10000, 150), [](RespreadInputs& i) { i.remainderPart = 0.04; }),
         sixWritten,
         {100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150, 150.04},
         "TTTTTTUUUUUU",
         900.04},
        // Nothing written yet: January takes the opening adjustment 5 once.
        {"OpeningAdjustmentGoesToTheFirstRow",
         RewriteFrame{'M', 4095, 12, 5},
         Inputs(1, 0, 10000, 100),
         Rows("UUUUUUUUUUUU", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
         {105, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
         "UUUUUUUUUUUU",
         1205},
        // From August, q = 2: September 2 x 150 + 1 x 100 = 400, December 3 x 150 = 450.
        {"QuarterlySharesOfTheFirstQuarter",
         RewriteFrame{'K', 0, 12, 0},
         With(Inputs(8, 7, 10000, 150),
              [](RespreadInputs& i) {
                  i.oldMonthly = 100;
                  i.quarterShare = 2;
              }),
         Rows("NNTNNTNNUNNU", {0, 0, 300, 0, 0, 300, 0, 0, 300, 0, 0, 300}),
         {0, 0, 300, 0, 0, 300, 0, 0, 400, 0, 0, 450},
         "NNTNNTNNUNNU",
         850},
        // Yearly: December takes T + a = 900 + 10.
        {"YearlyLastRowTakesTheAmountToSpread",
         RewriteFrame{'R', 0, 12, 10},
         With(Inputs(7, 6, 14400, 0), [](RespreadInputs& i) { i.toSpread = 900; }),
         Rows("NNNNNNNNNNND", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 910},
         "NNNNNNNNNNNU",
         910},
        // Yearly with 500 left: December takes 500.
        {"YearlyLastRowNeverBeyondTheRemainingValue",
         RewriteFrame{'R', 0, 12, 0},
         With(Inputs(7, 6, 500, 0), [](RespreadInputs& i) { i.toSpread = 900; }),
         Rows("NNNNNNNNNNNU", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1200}),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500},
         "NNNNNNNNNNNU",
         500},
        // One-off 3 000 in the first write-off month from July: July is not in use
        // (mask without bit 7), August takes it whole and becomes "U"; the rest stays.
        {"OneOffGoesWholeToTheFirstWriteOffMonth",
         RewriteFrame{'M', 4095 & ~(1 << 6), 12, 0},
         With(Inputs(7, 6, 5000, 0), [](RespreadInputs& i) { i.oneOff = 3000; }),
         Rows("NNNNNNNDDDDD", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 0, 0, 0, 0, 0, 0, 3000, 0, 0, 0, 0},
         "NNNNNNNUDDDD",
         3000},
        // One-off above what is left: August takes the 2 000 left.
        {"OneOffNeverBeyondTheRemainingValue",
         RewriteFrame{'M', 4095 & ~(1 << 6), 12, 0},
         With(Inputs(7, 6, 2000, 0), [](RespreadInputs& i) { i.oneOff = 3000; }),
         Rows("NNNNNNNDDDDD", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 0, 0, 0, 0, 0, 0, 2000, 0, 0, 0, 0},
         "NNNNNNNUDDDD",
         2000},
        // March written off before the change: the one-off rewrites nothing.
        {"OneOffStopsWhenSomethingWasWritten",
         Monthly,
         With(Inputs(7, 6, 5000, 0), [](RespreadInputs& i) { i.oneOff = 3000; }),
         Rows("NNTNNNUUUUUU", {0, 0, 100, 0, 0, 0, 100, 100, 100, 100, 100, 100}),
         {0, 0, 100, 0, 0, 0, 100, 100, 100, 100, 100, 100},
         "NNTNNNUUUUUU",
         0},
        // After a write-down to 0 in March (April to June "D"), N0 = 1 000, w = 300: the walk
        // gives 6 x 150 = 900 (S 900, 100 left). Y 1 400: July 1 400 + 150 - 300 - 900 = 350
        // (S + 200 = 1 100), r = 1 000 - 350 = 650; August to November keep 150 (each below
        // r: 500, 350, 200, 50 left), December's 150 is not below 50 and takes it.
        {"RebuildAfterWriteDownCapsTheLastRows",
         Monthly,
         With(Inputs(7, 6, 1000, 150), [](RespreadInputs& i) { i.yearShare = 1400; }),
         Rows("TTTDDDDDDDDD", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {100, 100, 100, 0, 0, 0, 350, 150, 150, 150, 150, 50},
         "TTTDDDUUUUUU",
         1100},
        // Y 2 000: July 2 000 + 150 - 300 - 900 = 950 (S + 800 = 1 700), r = 50; August
        // takes 50, r = 0; September to December 0 and "D".
        {"RebuildAfterWriteDownFrontLoadsTheYearShare",
         Monthly,
         With(Inputs(7, 6, 1000, 150), [](RespreadInputs& i) { i.yearShare = 2000; }),
         Rows("TTTDDDDDDDDD", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {100, 100, 100, 0, 0, 0, 950, 50, 0, 0, 0, 0},
         "TTTDDDUUDDDD",
         1700},
        // Y 2 100: 1 050 is not below N0, so July takes 1 000 and every later row 0.
        {"RebuildAfterWriteDownGivesAllToTheFirstRow",
         Monthly,
         With(Inputs(7, 6, 1000, 150), [](RespreadInputs& i) { i.yearShare = 2100; }),
         Rows("TTTDDDDDDDDD", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {100, 100, 100, 0, 0, 0, 1000, 0, 0, 0, 0, 0},
         "TTTDDDUDDDDD",
         900},
    };
}

class RewriteTable : public ::testing::TestWithParam<RewriteCase>
{
};

TEST_P(RewriteTable, RewritesTheRows)
{
    const RewriteCase& c = GetParam();
    const RewrittenPlan out = RewritePlanRows(c.rows, c.in, c.frame);
    EXPECT_THAT(AmountsOf(out.rows), ::testing::Pointwise(::testing::DoubleNear(1e-9), c.amounts));
    EXPECT_EQ(States(out.rows), QString::fromLatin1(c.states));
    EXPECT_NEAR(out.planned, c.planned, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(RewritePlanRows, RewriteTable, ::testing::ValuesIn(RewriteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RewritePlanRows, NoRowsNoPlan)
{
    const RewrittenPlan out = RewritePlanRows({}, Inputs(7, 6, 1000, 150), Monthly);
    EXPECT_TRUE(out.rows.isEmpty());
    EXPECT_DOUBLE_EQ(out.planned, 0.0);
}

struct EarlierCase
{
    const char* name;
    QDate start;
    QList<EarlierChange> changes;
    char frequency;
    std::optional<QDate> writeOff;
    double monthly;
    double share;
};

void PrintTo(const EarlierCase& c, std::ostream* os)
{
    *os << c.name;
}

// Plan event 10 planned 1 200 for 2024 (R = 12, 100 a month). The new change acts from
// July (one earlier change) or from August (two).
const EarlierChange FromApril{12, QDate(2024, 4, 1), 6000, 10, 1}; // + 600: 1 800, 150 a month
const EarlierChange FromJune{13, QDate(2024, 6, 1), 1200, 10, 1};  // + 120: 1 920, 160 a month

std::vector<EarlierCase> EarlierCases()
{
    const QDate before(2020, 1, 1);
    const QDate january(2024, 1, 1);
    return {
        // One change from April, 3 months before it and 3 from it to July:
        // Sold = 3 x 100 + 3 x 150 = 750; monthly: h = (150 + 100) / 2 = 125.
        {"MonthlyAveragesOldAndNewMonthly", before, {FromApril}, 'M', QDate(2024, 1, 31), 125, 750},
        // Quarterly with n = 3: h = 150.
        {"QuarterlyTakesTheNewMonthly", before, {FromApril}, 'K', QDate(2024, 1, 31), 150, 750},
        // The change acted before the first write-off (May): h = 150.
        {"ChangeBeforeTheFirstWriteOff", before, {FromApril}, 'M', QDate(2024, 5, 31), 150, 750},
        // A change older than the plan event: h and Sold as given (77, 88).
        {"ChangeBeforeThePlanIsIgnored",
         before,
         {{9, QDate(2024, 4, 1), 6000, 10, 1}},
         'M',
         QDate(2024, 1, 31),
         77,
         88},
        // Two changes, steps January 100, April 150, June 160, August 160: Sold = 3 x 100
        // + 2 x 150 + 2 x 160 = 920; written in January only, each step is after it:
        // h = (100 + 150 + 160) / 3 = 136,666...
        {"SeveralChangesAverageTheStepsAfterTheWriteOff",
         january,
         {FromApril, FromJune},
         'M',
         QDate(2024, 1, 31),
         410.0 / 3,
         920},
        // Written off in July, after the last change: h = 1 920 / 12 = 160, Sold as above.
        {"SeveralChangesBeforeTheWriteOffMonthly",
         january,
         {FromApril, FromJune},
         'M',
         QDate(2024, 7, 31),
         160,
         920},
        // The same quarterly: Sold 0.
        {"SeveralChangesBeforeTheWriteOffQuarterly",
         january,
         {FromApril, FromJune},
         'K',
         QDate(2024, 7, 31),
         160,
         0},
    };
}

class EarlierTable : public ::testing::TestWithParam<EarlierCase>
{
};

TEST_P(EarlierTable, ReplacesTheOldMonthlyAndShare)
{
    const EarlierCase& c = GetParam();
    EarlierChangesContext in;
    in.planEvent = 10;
    in.planned = 1200;
    in.start = c.start;
    in.writeOff = c.writeOff;
    in.changes = c.changes;
    const QDate x = c.changes.size() > 1 ? QDate(2024, 8, 1) : QDate(2024, 7, 1);
    const OldShare out =
        EarlierChangesInYear(CalendarYear(2024).context, in, {77, 88}, x, c.frequency);
    EXPECT_DOUBLE_EQ(out.monthly, c.monthly);
    EXPECT_DOUBLE_EQ(out.share, c.share);
}

INSTANTIATE_TEST_SUITE_P(EarlierChangesInYear, EarlierTable, ::testing::ValuesIn(EarlierCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReapplyCorrections, AddsScaledCorrectionsFromThePosition)
{
    std::array<double, MaxPeriods> k{};
    k[2] = 10;  // March: before July, not added
    k[6] = -20; // July: 100 + 1,5 x -20 = 70
    k[7] = 5;   // August: 100 + 1,5 x 5 = 107,50
    const QList<double> out = ReapplyCorrections(QList<double>(12, 100.0), k, 1.5, 7);
    EXPECT_EQ(std::vector<double>(out.begin(), out.end()),
              (std::vector<double>{100, 100, 100, 100, 100, 100, 70, 107.5, 100, 100, 100, 100}));
    // Position 1 or less: from the first row, March 100 + 10.
    EXPECT_DOUBLE_EQ(ReapplyCorrections(QList<double>(12, 100.0), k, 1, 0)[2], 110.0);
    // A revaluation by 1,25 of a correction of 0,01: 0,0125 puts back one grosz, not a part
    // of one (125,01, never 125,0125).
    std::array<double, MaxPeriods> grosz{};
    grosz[6] = 0.01;
    EXPECT_DOUBLE_EQ(ReapplyCorrections(QList<double>(12, 125.0), grosz, 1.25, 7)[6], 125.01);
}

TEST(PlanSnapshot, KeepsAmountsByPeriodAndPutsThemBack)
{
    const QList<PeriodAmount> before{{1, 100}, {2, 100}, {3, 125.5}};
    const PlanSnapshot s = TakeSnapshot(before);
    EXPECT_DOUBLE_EQ(s[2], 125.5);
    EXPECT_DOUBLE_EQ(s[3], 0.0);
    const QList<PeriodAmount> rewritten{{3, 150}, {1, 150}, {2, 150}};
    const QList<PeriodAmount> back = RestoreSnapshot(rewritten, s);
    EXPECT_DOUBLE_EQ(back[0].amount, 125.5); // period 3
    EXPECT_DOUBLE_EQ(back[1].amount, 100.0);
    EXPECT_DOUBLE_EQ(back[2].amount, 100.0);
}

} // namespace
