/*
 * Tests the sums taken over an asset's event rows. YearWriteOffs adds up the write-offs of one
 * kind that fall in a fiscal year, rounding the running sum to grosz at each revaluation of that
 * year. OneOffInPlanYear decides whether an operation date still lies in the year of the kind's
 * first plan. Both read their events through AssetEvents::fromRows and the years through
 * CalendarYears().
 */
#include "PlanFixture.h"

#include "depreciation/EventSums.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The book index goes in KWOTA5 and the tax index in KWOTA11. The tests below scale Kind::Book by
// the first and Kind::Tax by the second.
Row Revaluation(qint64 id, const QDate& date, double bookIndex, double taxIndex)
{
    Row e = EventRow(id, EventType::Revaluation, date);
    e.set(QStringLiteral("KWOTA5"), bookIndex);
    e.set(QStringLiteral("KWOTA11"), taxIndex);
    return e;
}

AssetEvents Events(QList<Row> rows)
{
    return AssetEvents::fromRows(rows);
}

TEST(YearWriteOffs, SumsTheKindsWriteOffsOfTheYear)
{
    // The write-off of 31 December 2023 stays out of 2024, the BookPlan row's 999,00 counts for
    // neither kind, and a year with no events sums to 0.
    const AssetEvents events = Events({
        EventRow(1, EventType::BookWriteOff, QDate(2023, 12, 31), 50.0),
        EventRow(2, EventType::BookWriteOff, QDate(2024, 1, 1), 100.0),
        EventRow(3, EventType::TaxWriteOff, QDate(2024, 2, 29), 80.0),
        EventRow(4, EventType::BookWriteOff, QDate(2024, 12, 31), 0.01),
        EventRow(5, EventType::BookPlan, QDate(2024, 3, 1), 999.0),
    });
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Book, events, CalendarYears(), 2024), 100.01);
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Tax, events, CalendarYears(), 2024), 80.0);
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Book, events, CalendarYears(), 2023), 50.0);
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Book, events, CalendarYears(), 2031), 0.0);
}

TEST(YearWriteOffs, EachRevaluationOfTheYearScalesAndRounds)
{
    // 100,01 x 1,5 = 150,015 -> 150,02; x 1,5 = 225,03 (unrounded in between: 225,02).
    const AssetEvents events = Events({
        EventRow(1, EventType::BookWriteOff, QDate(2024, 1, 31), 100.01),
        EventRow(2, EventType::TaxWriteOff, QDate(2024, 1, 31), 10.0),
        Revaluation(3, QDate(2024, 2, 1), 1.5, 2.0),
        Revaluation(4, QDate(2024, 3, 1), 1.5, 1.25),
        Revaluation(5, QDate(2023, 6, 1), 10.0, 10.0),
    });
    // The 2023 revaluation by 10 does not reach 2024.
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Book, events, CalendarYears(), 2024), 225.03);
    // Tax goes 10,00 x 2 = 20,00, then x 1,25 = 25,00.
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Tax, events, CalendarYears(), 2024), 25.0);
}

// January-June written off at 100,00, revalued on 10 July by 1,25, July-December written off
// at the new 125,00: the year's write-offs in today's values are 600 x 1,25 + 6 x 125
// = 1 500,00, not the whole 1 350,00 scaled (1 687,50) nor 1 656,25.
TEST(YearWriteOffs, WriteOffsAfterARevaluationAreNotScaledByIt)
{
    QList<Row> rows;
    qint64 id = 1;
    // QDate(2024, m, 1).addMonths(1).addDays(-1) is the month's last day, for example 29 February
    // 2024.
    for (int m = 1; m <= 6; ++m)
        rows << EventRow(id++, EventType::BookWriteOff, QDate(2024, m, 1).addMonths(1).addDays(-1),
                         100.0);
    rows << Revaluation(id++, QDate(2024, 7, 10), 1.25, 1.25);
    for (int m = 7; m <= 12; ++m)
        rows << EventRow(id++, EventType::BookWriteOff, QDate(2024, m, 1).addMonths(1).addDays(-1),
                         125.0);
    EXPECT_DOUBLE_EQ(YearWriteOffs(Kind::Book, Events(rows), CalendarYears(), 2024), 1500.0);
}

// One named case for OneOffInPlanYear: the event rows, the operation date and the expected answer.
struct OneOffCase
{
    const char* name;
    QList<Row> events;
    QDate operationDate;
    bool expected;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const OneOffCase& c, std::ostream* os)
{
    *os << c.name;
}

class OneOffYear : public ::testing::TestWithParam<OneOffCase>
{
};

TEST_P(OneOffYear, BelongsToTheFirstPlanYear)
{
    const OneOffCase& c = GetParam();
    // Only Kind::Book is asked, so a TaxPlan row counts as no plan at all.
    EXPECT_EQ(OneOffInPlanYear(Kind::Book, Events(c.events), CalendarYears(), c.operationDate),
              c.expected);
}

// The first plan is the BookPlan with the lowest identifier, not the first listed. In the last
// case event 4 (2023) beats event 9 (2024), so 2024 is a later year. A book write-off dated before
// the plan's year also moves the first year back, as the case
// "first_write_off_before_the_plan_year" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneOffYear,
    ::testing::Values(OneOffCase{"no_plan_yet", {}, QDate(2024, 5, 1), true},
                      OneOffCase{"tax_plan_only",
                                 {EventRow(1, EventType::TaxPlan, QDate(2023, 5, 1))},
                                 QDate(2024, 5, 1),
                                 true},
                      OneOffCase{"replanned_in_first_year",
                                 {EventRow(1, EventType::BookPlan, QDate(2024, 2, 1))},
                                 QDate(2024, 5, 1),
                                 true},
                      OneOffCase{"later_year",
                                 {EventRow(1, EventType::BookPlan, QDate(2023, 2, 1))},
                                 QDate(2024, 5, 1),
                                 false},
                      OneOffCase{"write_off_in_first_year",
                                 {EventRow(1, EventType::BookPlan, QDate(2024, 2, 1)),
                                  EventRow(2, EventType::BookWriteOff, QDate(2024, 2, 29), 10.0)},
                                 QDate(2024, 5, 1),
                                 true},
                      OneOffCase{"first_write_off_before_the_plan_year",
                                 {EventRow(2, EventType::BookWriteOff, QDate(2023, 12, 31), 10.0),
                                  EventRow(3, EventType::BookPlan, QDate(2024, 2, 1))},
                                 QDate(2024, 5, 1),
                                 false},
                      OneOffCase{"first_plan_by_identifier",
                                 {EventRow(9, EventType::BookPlan, QDate(2024, 2, 1)),
                                  EventRow(4, EventType::BookPlan, QDate(2023, 2, 1))},
                                 QDate(2024, 5, 1),
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
