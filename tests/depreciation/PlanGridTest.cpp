/*
 * Tests the editing rules of a plan grid. Each row holds amounts in columns KWOTA1, KWOTA2 and so
 * on and a state string MIESIACEUMORZ with one letter per period, and the row labelled "SUMA:"
 * holds the column totals. EnterAmount parses typed text and keeps the totals row in step, and
 * MarkPeriod sets a period's letter from its amount. MonthYearText and CheckMark format rows of
 * the global plan.
 */
#include "depreciation/PlanGrid.h"

#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

QList<Row> planGrid()
{
    // The totals row is recognised by its OKRESLENIE "SUMA:", and here it starts equal to the sums
    // of the rows above.
    return {Row({{"OKRESLENIE", "Tokarka"}, {"KWOTA1", 10.0}, {"KWOTA2", 20.0}}),
            Row({{"OKRESLENIE", "Frezarka"}, {"KWOTA1", 5.0}, {"KWOTA2", 5.0}}),
            Row({{"OKRESLENIE", "SUMA:"}, {"KWOTA1", 15.0}, {"KWOTA2", 25.0}})};
}

TEST(PlanGrid, TypedAmountMovesTheTotals)
{
    QList<Row> rows = planGrid();
    // The decimal comma is accepted. The total moves by the difference, 25 - 20 + 32,5 = 37,5.
    PlanGrid::EnterAmount(rows, 0, 2, "32,5");
    EXPECT_DOUBLE_EQ(rows[0].num("KWOTA2"), 32.5);
    EXPECT_DOUBLE_EQ(rows[2].num("KWOTA2"), 37.5);
    // KWOTA3 is missing everywhere, so both the cell and the total start from 0.
    PlanGrid::EnterAmount(rows, 1, 3, "1"); // an empty period counts as 0
    EXPECT_DOUBLE_EQ(rows[2].num("KWOTA3"), 1.0);
    // Sum adds the first n amount columns of a row: 10 + 32,5 = 42,5.
    EXPECT_DOUBLE_EQ(PlanGrid::Sum(rows[0], 2), 42.5);
    EXPECT_DOUBLE_EQ(PlanGrid::Sum(rows[2], 1), 15.0);

    // Unparseable text and negative values throw ValidationError with these exact messages. The
    // checks after the loop show the cell and the total stay unchanged.
    for (const auto& [text, message] :
         {std::pair{"x", "Błędna wartość."}, std::pair{"-1", "Ujemna wartość."}}) {
        try {
            PlanGrid::EnterAmount(rows, 0, 1, QString::fromLatin1(text));
            FAIL() << text;
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    EXPECT_DOUBLE_EQ(rows[0].num("KWOTA1"), 10.0);
    EXPECT_DOUBLE_EQ(rows[2].num("KWOTA1"), 15.0);

    // Typing into the totals row sets it directly, without adding the change to itself a second
    // time.
    PlanGrid::EnterAmount(rows, 2, 1, "100"); // the totals row itself: no double change
    EXPECT_DOUBLE_EQ(rows[2].num("KWOTA1"), 100.0);
}

TEST(PlanGrid, PeriodMarksAndGlobalPlanTexts)
{
    Row row(
        {{"OKRESLENIE", "Tokarka"}, {"KWOTA1", 10.0}, {"KWOTA3", 0.0}, {"MIESIACEUMORZ", "NNNN"}});
    // Period 1 holds 10 and becomes "U", while period 3 holds 0 and becomes "D". Letters of
    // periods not marked keep their value.
    PlanGrid::MarkPeriod(row, 1);
    PlanGrid::MarkPeriod(row, 3);
    EXPECT_EQ(row.str("MIESIACEUMORZ"), "UNDN");
    PlanGrid::MarkPeriod(row, 0); // no period column selected
    EXPECT_EQ(row.str("MIESIACEUMORZ"), "UNDN");
    // Marking a period in the totals row leaves its letter alone.
    Row totals({{"OKRESLENIE", "SUMA:"}, {"KWOTA1", 10.0}, {"MIESIACEUMORZ", "N"}});
    PlanGrid::MarkPeriod(totals, 1);
    EXPECT_EQ(totals.str("MIESIACEUMORZ"), "N");

    const Row g({{"MIESIAC", 3}, {"ROK", 2024}});
    EXPECT_EQ(PlanGrid::MonthYearText(g, false), "3/2024");
    // With true only the year is shown.
    EXPECT_EQ(PlanGrid::MonthYearText(g, true), "2024");
    // Only the letters "T" and "Z" count as a check; "U" does not.
    EXPECT_TRUE(PlanGrid::CheckMark("T"));
    EXPECT_TRUE(PlanGrid::CheckMark("Z"));
    EXPECT_FALSE(PlanGrid::CheckMark("U"));
}

} // namespace
