#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "operations/ValueChange.h"
#include "operations/ValueChangeChecks.h"

#include <functional>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset: 1 200,00, book 10 % (10,00 a month), tax 20 % (20,00 a month), from
// February 2010, accepted on 1 February; the year 2010 closed up to 31 January.
class ValueChangeTest : public OperationFixture
{
protected:
    void determine(qint64 asset)
    {
        PlanDetermination d(place);
        ASSERT_FALSE(d.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    void writeOff(qint64 asset, const QDate& date)
    {
        MonthlyWriteOff w(place);
        ASSERT_EQ(w.Begin(asset, {}), QList<qint64>{asset});
        ASSERT_TRUE(w.ConfirmDate(date));
        w.WriteAll();
    }
    // The dialog as it opens for the asset, with the date and the book amount typed.
    ValueChangeInput typed(ValueChange& change, const QDate& date, double book, double tax = 0)
    {
        ValueChangeInput in;
        in.date = date;
        in.book = change.form().book.initial;
        in.tax = change.form().tax.initial;
        in.book.amount = book;
        in.tax.amount = tax;
        return in;
    }
};

struct CheckCase
{
    const char* name;
    QVariantMap asset;            // values of the fixture's asset replaced
    bool planned;                 // plans determined from February
    std::vector<QDate> writeOffs; // made before the change
    std::function<void(ValueChangeInput&)> input;
    std::vector<bool> answers; // to the questions asked
    QString refusal;           // empty: the checks pass
    ValueChangeField focus;
};

const QDate kFeb15(2010, 2, 15);

ValueChangeInput At(ValueChangeInput in, const QDate& date)
{
    in.date = date;
    return in;
}

std::vector<CheckCase> CheckCases()
{
    using F = ValueChangeField;
    return {
        {"NothingChanged",
         {},
         true,
         {},
         [](ValueChangeInput& in) { in.book.amount = 0; },
         {},
         valuechange::kNothingChanged,
         F::BookAmount},
        {"OnlyTheCoefficientChanged",
         {},
         true,
         {},
         [](ValueChangeInput& in) {
             in.book.amount = 0;
             in.book.coefficient = QStringLiteral("1,50");
         },
         {},
         {},
         F::None},
        {"DateBeforeTheYear",
         {},
         true,
         {},
         [](ValueChangeInput& in) { in = At(in, QDate(2009, 12, 31)); },
         {},
         QStringLiteral("Data spoza bieżącego roku obrachunkowego."),
         F::Date},
        {"DateOnTheLastClosedDay",
         {},
         true,
         {},
         [](ValueChangeInput& in) { in = At(in, QDate(2010, 1, 31)); },
         {},
         QStringLiteral("Data z zamkniętego miesiąca."),
         F::Date},
        // Tax changed before the month the asset was put into use (March).
        {"TaxBeforeTheMonthOfUse",
         {{"DATA_PRZYJ", QDate(2010, 3, 5)}},
         true,
         {},
         [](ValueChangeInput& in) { in.tax.amount = 100.0; },
         {},
         valuechange::kBeforeAcceptanceMonth,
         F::Date},
        {"EventAfterTheDate",
         {},
         true,
         {QDate(2010, 2, 28)},
         [](ValueChangeInput& in) { in = At(in, QDate(2010, 2, 20)); },
         {},
         valuechange::kLaterEvents + QStringLiteral("\r\nData ostatniej operacji : 28-02-2010"),
         F::Date},
        // A decrease equal to the net value passes; one grosz more is refused.
        {"DecreaseOfTheWholeNetValue",
         {},
         true,
         {},
         [](ValueChangeInput& in) { in.book.amount = -1200.0; },
         {},
         {},
         F::None},
        {"DecreaseOneGroszOverTheNetValue",
         {},
         true,
         {},
         [](ValueChangeInput& in) { in.book.amount = -1200.01; },
         {},
         QStringLiteral("Kwota zmiany wartości dla amortyzacji księgowej przekracza wartość "
                        "netto środka.\r\nWartość netto środka wynosi 1 200,00 PLN"),
         F::BookAmount},
        // February written off: net 1 190,00. Changed from April on, March's 10,00 is still
        // to be written: 1 190,00 - 10,00 = 1 180,00 is less than 1 185,00.
        {"NextMonthDecreaseOverTheNetValueLessTheMonthBefore",
         {},
         true,
         {QDate(2010, 2, 28)},
         [](ValueChangeInput& in) {
             in = At(in, QDate(2010, 3, 10));
             in.book.amount = -1185.0;
             in.book.fromNextMonth = true;
         },
         {},
         NextMonthOverNetText(Kind::Book),
         F::BookAmount},
        {"ChangeMonthDecreaseOfTheNetValue",
         {},
         true,
         {QDate(2010, 2, 28)},
         [](ValueChangeInput& in) {
             in = At(in, QDate(2010, 3, 10));
             in.book.amount = -1185.0;
         },
         {},
         {},
         F::None},
        // The same as a quarterly plan asks instead: 1 190,00 less the quarter's share of the
        // year (February and March: 2 x 10,00) is 1 170,00, less than 1 185,00.
        {"QuarterlyDecreaseAsked",
         {{"CZESTOTL_ODPISOW", "K"}},
         true,
         {},
         [](ValueChangeInput& in) {
             in = At(in, QDate(2010, 4, 10));
             in.book.amount = -1185.0;
         },
         {false},
         {},
         F::BookAmount},
        {"QuarterlyDecreaseConfirmed",
         {{"CZESTOTL_ODPISOW", "K"}, {"POD_CZEST_ODPISOW", "K"}},
         true,
         {},
         [](ValueChangeInput& in) {
             in = At(in, QDate(2010, 3, 10));
             in.book.amount = -1195.0;
         },
         {true},
         {},
         F::None},
        // Without a plan of the year, changing one kind of two leaves the other unplanned.
        {"OneKindChangedWithoutPlans",
         {},
         false,
         {},
         [](ValueChangeInput& in) { in = At(in, QDate(2010, 2, 1)); },
         {},
         valuechange::kBothKindsWithoutPlans,
         F::BookAmount},
        {"DateAfterTheNextPlannedWriteOff",
         {},
         true,
         {},
         [](ValueChangeInput& in) { in = At(in, QDate(2010, 3, 15)); },
         {},
         valuechange::kAfterNextWriteOff +
             QStringLiteral("\r\nData kolejnego umorzenia : 28-02-2010"),
         F::Date},
        // February written off in February: the first write-off after the change is March's.
        {"WriteOffInTheMonthAsked",
         {},
         true,
         {QDate(2010, 2, 28)},
         [](ValueChangeInput& in) { in = At(in, QDate(2010, 2, 28)); },
         {false},
         {},
         F::Date},
    };
}

class ValueChangeChecks : public ValueChangeTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(ValueChangeChecks, RefuseOrPassInTheirOrder)
{
    const CheckCase& c = GetParam();
    const qint64 a = accepted(c.asset);
    if (c.planned)
        determine(a);
    for (const QDate& d : c.writeOffs)
        writeOff(a, d);
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    ValueChangeInput in = typed(change, kFeb15, 100.0);
    c.input(in);
    messages.clear();
    for (bool yes : c.answers)
        messages.answer(yes);
    const ValueChangeCheck check = change.Check(in);
    EXPECT_EQ(check.passed, c.refusal.isEmpty() && c.focus == ValueChangeField::None);
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(messages.texts().value(messages.texts().size() - 1), c.refusal);
    }
    EXPECT_EQ(check.focus, c.focus) << messages.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueChangeChecks, ::testing::ValuesIn(CheckCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A write-off already made in the month of the change: on Yes the first write-off after it
// moves to the next month.
TEST_F(ValueChangeTest, WriteOffInTheMonthMovesTheFirstMonthOnYes)
{
    const qint64 a = accepted();
    determine(a);
    writeOff(a, QDate(2010, 2, 28));
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    messages.answers({true});
    const ValueChangeCheck check = change.Check(typed(change, QDate(2010, 2, 28), 100.0));
    ASSERT_TRUE(check.passed);
    EXPECT_TRUE(check.input.book.fromNextMonth);
    EXPECT_FALSE(check.input.tax.fromNextMonth); // tax not changed
    EXPECT_EQ(messages.texts(), QStringList{WriteOffInMonthQuestion(Kind::Book)});
}

// A start of depreciation after the change's date is moved to it on Yes.
TEST_F(ValueChangeTest, StartAfterTheDateMovesToItOnYes)
{
    const qint64 a = accepted({{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}});
    determine(a);
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    messages.answers({true});
    const ValueChangeCheck check = change.Check(typed(change, kFeb15, 100.0));
    ASSERT_TRUE(check.passed) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(check.startChanges.date(QStringLiteral("POCZ_AMORTYZACJI")), kFeb15);
    EXPECT_FALSE(check.startChanges.has(QStringLiteral("POD_POCZ_AMORT")));
}

TEST_F(ValueChangeTest, NeedsItsRightAndLocksTheAsset)
{
    const qint64 a = accepted();
    rights.missing = {16};
    {
        ValueChange change(place);
        EXPECT_FALSE(change.Begin(a));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
    }
    rights.missing.clear();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:Z")});
    EXPECT_TRUE(change.form().tax.enabled);
    EXPECT_TRUE(change.form().book.nextMonthEnabled);
}

// The months before the change that the plan gives and that were not written off.
TEST(PlannedBeforeChange, MonthlyRowsOrTheQuartersShare)
{
    PlanYearRows plan;
    plan.amounts = {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    plan.states = "DTUUUUUUUUUU";
    plan.firstPeriod = 2;
    plan.lastWrittenPeriod = 2;
    // Monthly: March and April before May.
    EXPECT_DOUBLE_EQ(PlannedBeforeChange(plan, 'M', 5), 20.0);
    // Quarterly (the year's 110,00 over the 11 months from February): March and April,
    // 110 x 2 / 11 = 20,00.
    EXPECT_DOUBLE_EQ(PlannedBeforeChange(plan, 'K', 5), 20.0);
    // Nothing before the first month after the last write-off.
    EXPECT_DOUBLE_EQ(PlannedBeforeChange(plan, 'R', 3), 0.0);
    EXPECT_DOUBLE_EQ(PlannedBeforeChange(PlanYearRows{}, 'M', 5), 0.0);
}

} // namespace
