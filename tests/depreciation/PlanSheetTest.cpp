#include "depreciation/PlanSheet.h"

#include "common/Errors.h"
#include "common/Money.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A stored plan of three periods: the first written off, the second planned, the third not a
// write-off month.
YearPlan storedPlan(qint64 asset, double amount)
{
    YearPlan p;
    p.assetId = asset;
    p.name = QStringLiteral("Środek %1").arg(asset);
    p.monthCount = 3;
    p.grossValue = 1200;
    p.startAccumulated = 100;
    p.remaining = 1100;
    p.stored.fill('0');
    p.marks.fill(PeriodMark::None);
    for (int i : {0, 1, 2})
        p.amounts[size_t(i)] = i == 2 ? 0 : amount;
    p.stored[0] = 'T';
    p.stored[1] = 'U';
    p.stored[2] = 'N';
    p.marks[0] = PeriodMark::WriteOff;
    p.marks[1] = PeriodMark::WriteOff;
    return p;
}

PlanSheet sheetOfTwo()
{
    PlanSheet s(Kind::Book, 3);
    // Out of order on purpose: the sheet keeps identifier order.
    s.append(storedPlan(7, 30.0));
    s.append(storedPlan(3, 10.0));
    return s;
}

TEST(PlanSheet, RowsInIdentifierOrderWithColumnTotals)
{
    PlanSheet s = sheetOfTwo();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.at(0).assetId, 3);
    EXPECT_EQ(s.indexOf(7), 1);
    EXPECT_EQ(s.totals().name, QStringLiteral("SUMA:"));
    // 10 + 30 per written period, 1200 + 1200 value, 100 + 100 accumulated, 1100 + 1100 left.
    EXPECT_DOUBLE_EQ(s.totals().amount(1), 40.0);
    EXPECT_DOUBLE_EQ(s.totals().amount(2), 40.0);
    EXPECT_DOUBLE_EQ(s.totals().grossValue, 2400.0);
    EXPECT_DOUBLE_EQ(s.totals().startAccumulated, 200.0);
    EXPECT_DOUBLE_EQ(s.totals().remaining, 2200.0);
    s.remove({3});
    EXPECT_EQ(s.size(), 1);
    EXPECT_EQ(s.indexOf(7), 0);
    EXPECT_DOUBLE_EQ(s.totals().amount(2), 30.0);
}

TEST(PlanSheet, EditorRefusals)
{
    PlanSheet s = sheetOfTwo();
    PlanSheet posted = sheetOfTwo();
    const struct
    {
        const char* name;
        int row;
        const char* field;
        std::optional<QString> refusal;
    } cases[] = {
        {"totals row", 2, "KWOTA2", kTotalsRowNotEditable},
        {"name column", 0, "OKRESLENIE", kFieldNotEditable},
        {"sum column", 0, "SUMA", kFieldNotEditable},
        {"period beyond the year", 0, "KWOTA4", kFieldNotEditable},
        {"no write-off month", 0, "KWOTA3", kNoWriteOffInMonth},
        {"written off", 0, "KWOTA1", kMonthWrittenOff},
        {"planned", 0, "KWOTA2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.EditRefusal(c.row, QString::fromLatin1(c.field)), c.refusal) << c.name;

    // A write-off posted by an approved order is written off too: its amount stays.
    YearPlan p = storedPlan(9, 5.0);
    p.stored[0] = 'Z';
    posted.append(p);
    EXPECT_EQ(posted.EditRefusal(posted.indexOf(9), QStringLiteral("KWOTA1")), kMonthWrittenOff);
    // A period without a stored row has nothing to take the amount.
    p = storedPlan(11, 5.0);
    p.stored[1] = '0';
    posted.append(p);
    EXPECT_EQ(posted.EditRefusal(posted.indexOf(11), QStringLiteral("KWOTA2")), kNoWriteOffInMonth);
}

TEST(PlanSheet, TypedAmountsMoveTheTotalsAndTheState)
{
    PlanSheet s = sheetOfTwo();
    // 10,00 -> 0: the period is planned at nothing ("D"); the totals lose 10 (40 -> 30).
    s.EnterAmount(0, 2, QStringLiteral("0"));
    EXPECT_EQ(s.at(0).stored[1], 'D');
    EXPECT_DOUBLE_EQ(s.totals().amount(2), 30.0);
    // And back: 12,50 planned again ("U"), totals 30 + 12.50.
    s.EnterAmount(0, 2, QStringLiteral("12,50"));
    EXPECT_EQ(s.at(0).stored[1], 'U');
    EXPECT_DOUBLE_EQ(s.at(0).amount(2), 12.5);
    EXPECT_DOUBLE_EQ(s.totals().amount(2), 42.5);
    for (const auto& [text, message] : {std::pair{"abc", kBadValue}, std::pair{"", kBadValue},
                                        std::pair{"-0,01", kNegativeValue}}) {
        try {
            s.EnterAmount(0, 2, QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.message(), message) << text;
        }
    }
    EXPECT_DOUBLE_EQ(s.at(0).amount(2), 12.5);
    EXPECT_DOUBLE_EQ(s.totals().amount(2), 42.5);
    EXPECT_EQ(s.at(0).stored[1], 'U');
}

} // namespace
