#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "operations/ValueChange.h"
#include "operations/ValueChangeChecks.h"
#include "support/StoreTestEnv.h"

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

// What the dialog counts as typed, for the question on leaving it: the fixture's asset opens
// on 1 January 2010 with book "L", "10,00", "1,00", monthly, all months.
struct TypedCase
{
    const char* name;
    QVariantMap asset;
    std::function<void(ValueChangeInput&)> input;
    bool typed;
};

std::vector<TypedCase> TypedCases()
{
    const QVariantMap noTax{{"POD_METODA_AMORT", QString()}};
    const QVariantMap noRate{{"STAWKA", 0.0}};
    const QVariantMap oneOff{{"METODA_AMORT", "J"}};
    return {
        {"AsOpened", {}, [](ValueChangeInput&) {}, false},
        {"AnotherDate", {}, [](ValueChangeInput& in) { in.date = QDate(2010, 2, 1); }, true},
        {"OneGroszOff", {}, [](ValueChangeInput& in) { in.book.amount = -0.01; }, true},
        {"TaxRate", {}, [](ValueChangeInput& in) { in.tax.rate = QStringLiteral("15,00"); }, true},
        {"Method", {}, [](ValueChangeInput& in) { in.book.method = QStringLiteral("D"); }, true},
        {"NextMonth", {}, [](ValueChangeInput& in) { in.book.fromNextMonth = true; }, true},
        {"Quarterly", {}, [](ValueChangeInput& in) { in.tax.frequency = QLatin1Char('K'); }, true},
        {"JanuaryLeftOut", {}, [](ValueChangeInput& in) { in.book.months = 4094; }, true},
        // Fields the dialog does not let the user change count for nothing.
        {"TaxOfAnAssetWithoutTax", noTax, [](ValueChangeInput& in) { in.tax.amount = 100; }, false},
        {"RateOfAKindWithoutRate", noRate,
         [](ValueChangeInput& in) { in.book.rate = QStringLiteral("5,00"); }, false},
        {"MonthsOfAOneOffWriteOff", oneOff, [](ValueChangeInput& in) { in.book.months = 4094; },
         false},
    };
}

class ValueChangeTypedTest : public ValueChangeTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(ValueChangeTypedTest, CountsOnlyWhatTheDialogLetsChange)
{
    const TypedCase& c = GetParam();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(accepted(c.asset)));
    ValueChangeInput in = typed(change, QDate(2010, 1, 1), 0.0);
    c.input(in);
    EXPECT_EQ(ValueChangeTyped(change.form(), in), c.typed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueChangeTypedTest, ::testing::ValuesIn(TypedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the dialog asks only when something was typed, and No keeps it open.
TEST_F(ValueChangeTest, CancelAsksOnlyAfterTyping)
{
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(accepted()));
    const ValueChangeInput opened = typed(change, QDate(2010, 1, 1), 0.0);
    EXPECT_TRUE(change.Cancel(opened));
    EXPECT_TRUE(messages.texts().isEmpty());
    const ValueChangeInput amount = typed(change, QDate(2010, 1, 1), 250.0);
    messages.answers({false, true});
    EXPECT_FALSE(change.Cancel(amount));
    EXPECT_TRUE(change.Cancel(amount));
    EXPECT_EQ(messages.texts(),
              QStringList(2, QStringLiteral("Niezapisane dane. Czy chcesz kontynuować wyjście?")));
}

// Whether a change takes all the value left: only a decrease can, by the whole remaining value
// (yearly plans) or by what is left after the months before the change (monthly, quarterly).
TEST(UsesUpRemaining, OnlyADecreaseOfTheValueLeft)
{
    const struct
    {
        double remaining;
        double plannedBefore;
        char frequency;
        double amount;
        bool usesUp;
    } cases[] = {
        {1000.0, 0.0, 'M', -1000.0, true},   {1000.0, 0.0, 'M', -999.99, false},
        {1000.0, 100.0, 'M', -900.0, true},  {1000.0, 100.0, 'K', -899.99, false},
        {1000.0, 0.0, 'M', 1000.0, false}, // an improvement never does
        {1000.0, 0.0, 'M', 5000.0, false},   {1000.0, 100.0, 'R', -900.0, false},
        {1000.0, 100.0, 'R', -1000.0, true}, {0.0, 0.0, 'M', -10.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsesUpRemaining(c.remaining, c.plannedBefore, c.frequency, c.amount), c.usesUp)
            << c.remaining << " " << c.plannedBefore << " " << c.frequency << " " << c.amount;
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

// The change confirmed: 12 000,00 at 10 % (100,00 a month) depreciated since 2007, January
// to June 2010 written off; 6 000,00 more on both sides from 10 July. The asset takes the new
// values, event 7 records the change, and the plans' July to December rows take
// 18 000,00 x 10 % / 12 = 150,00 each (the written months stay at 100,00); each plan event
// ends the year at 3 600,00 accumulated + 900,00 = 4 500,00 against 18 000,00.
class ValueChangeConfirmTest : public ValueChangeTest
{
protected:
    std::vector<double> planAmounts(qint64 a, const char* kind)
    {
        std::vector<double> out;
        for (const Row& r :
             db->rows(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID_SRODKA = :a AND "
                                     "RODZAJ_AMORT = :k AND ROK = 2010 ORDER BY MIESIAC"),
                      {{QStringLiteral("a"), a}, {QStringLiteral("k"), QString::fromLatin1(kind)}}))
            out.push_back(r.num(QStringLiteral("KWOTA")));
        return out;
    }
    Row assetRow(qint64 a)
    {
        return *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                             {{QStringLiteral("a"), a}});
    }
};

TEST_F(ValueChangeConfirmTest, StoredPlansFollowTheNewValueFromTheMonthOfTheChange)
{
    const qint64 a = plannedAndHalfWrittenOff();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    const ValueChangeOutcome out =
        change.Confirm(typed(change, QDate(2010, 7, 10), 6000.0, 6000.0));
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();

    const Row asset = assetRow(a);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("WART_ZAKT")), 18000.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("WARTOSC_POCZ")), 18000.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("POD_WARTOSC_ZAKT")), 18000.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("POD_WARTOSC_POCZ")), 18000.0);
    EXPECT_DOUBLE_EQ(asset.num(QStringLiteral("ZAKTUAL_UMORZ")), 3600.0);

    const std::vector<double> expected{100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150, 150};
    EXPECT_EQ(planAmounts(a, "B"), expected);
    EXPECT_EQ(planAmounts(a, "P"), expected);

    const QList<Row> events =
        db->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :a AND TYP IN (2, 7) "
                                "ORDER BY TYP"),
                 {{QStringLiteral("a"), a}});
    ASSERT_EQ(events.size(), 2);
    EXPECT_DOUBLE_EQ(events[0].num(QStringLiteral("KWOTA11")), 18000.0);
    EXPECT_DOUBLE_EQ(events[0].num(QStringLiteral("KWOTA12")), 4500.0);
    EXPECT_DOUBLE_EQ(events[0].num(QStringLiteral("KWOTA14")), 13500.0);
    EXPECT_EQ(events[1].integer(QStringLiteral("ID")), out.event);
    EXPECT_DOUBLE_EQ(events[1].num(QStringLiteral("KWOTA3")), 6000.0);
    EXPECT_DOUBLE_EQ(events[1].num(QStringLiteral("KWOTA10")), 6000.0);
    // The amounts before the change are kept for its undo, one snapshot per kind.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00022ST WHERE ID_WYD = :e"),
                         {{QStringLiteral("e"), out.event}})
                  .toInt(),
              2);
}

// No plan of the year yet: the change determines both plans from the new values, in the same
// save. 2 400,00 from February: book 10 % gives 220,00 over February to December (20,00 a
// month), tax 20 % gives 440,00 (40,00 a month).
TEST_F(ValueChangeConfirmTest, YearWithoutPlansGetsThemDeterminedFromTheNewValues)
{
    const qint64 a = accepted();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    const ValueChangeOutcome out = change.Confirm(typed(change, QDate(2010, 2, 1), 1200.0, 1200.0));
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    std::vector<double> book(12, 20.0), tax(12, 40.0);
    book[0] = tax[0] = 0.0; // January, before the start
    EXPECT_EQ(planAmounts(a, "B"), book);
    EXPECT_EQ(planAmounts(a, "P"), tax);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE ID_SRODKA = :a AND "
                                        "TYP IN (2, 3, 7)"),
                         {{QStringLiteral("a"), a}})
                  .toInt(),
              3);
}

// A refused change writes nothing.
TEST_F(ValueChangeConfirmTest, RefusedChangeWritesNothing)
{
    const qint64 a = plannedAndHalfWrittenOff();
    ValueChange change(place);
    ASSERT_TRUE(change.Begin(a));
    const ValueChangeOutcome out =
        change.Confirm(typed(change, QDate(2010, 8, 20), 6000.0, 6000.0)); // after July's write-off
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.focus, ValueChangeField::Date);
    EXPECT_DOUBLE_EQ(assetRow(a).num(QStringLiteral("WART_ZAKT")), 12000.0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP = 7")).toInt(), 0);
}

} // namespace
