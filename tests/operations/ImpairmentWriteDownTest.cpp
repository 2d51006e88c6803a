/*
 * Tests ImpairmentWriteDown in its write-down and reversal modes. Begin checks and locks the asset
 * and fills the form's limits and proposals. Confirm checks the date and the amounts and then
 * either saves or refuses with one message and a field to focus. A table of cases drives the
 * refusals through one parameterized test. The other tests follow what a save changes: the plan
 * rows that are cut or laid out again, the plan events' KWOTA12 totals, the new event's references
 * and totals, the asset's ODPISY_AKT, the undo snapshots in F00022ST and the release of locks. The
 * helpers plan the asset from February and write February off through PlanDetermination and
 * MonthlyWriteOff, so most tests start from the same state.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "operations/WriteDown.h"
#include "support/StoreTestEnv.h"

#include <ostream>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset: 1 200,00, book 10 % (10,00 a month), tax 20 % (20,00 a month), from
// February 2010, accepted on 1 February; the year 2010 closed up to 31 January.
class ImpairmentWriteDownTest : public OperationFixture
{
protected:
    // The plan date is confirmed as 1 February, the fixture's start of depreciation, before
    // Prepare and SaveAll. Each step is asserted, so a refusal here fails the test rather than
    // leaving a half-planned asset.
    void determine(qint64 asset)
    {
        PlanDetermination d(place);
        ASSERT_FALSE(d.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    // Begin has to return the asset alone before the date is confirmed and the write-off is
    // written.
    void writeOff(qint64 asset, const QDate& date)
    {
        MonthlyWriteOff w(place);
        ASSERT_EQ(w.Begin(asset, {}), QList<qint64>{asset});
        ASSERT_TRUE(w.ConfirmDate(date));
        w.WriteAll();
    }
    // Planned from February and February written off on the 28th: book 10,00 and tax 20,00
    // depreciated, 1 190,00 and 1 180,00 left.
    qint64 plannedFebruaryWrittenOff(const QVariantMap& values = {})
    {
        // The given values replace the fixture's asset values before planning, as the case table's
        // asset column does.
        const qint64 a = accepted(values);
        determine(a);
        writeOff(a, QDate(2010, 2, 28));
        // The messages from planning and writing off are cleared, so each test sees only those of
        // the operation it checks.
        messages.clear();
        return a;
    }
    // Reads the asset's stored row. value(0) gives an empty Row when the query finds nothing.
    Row stored(qint64 asset)
    {
        return db
            ->rows(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                   {{QStringLiteral("a"), asset}})
            .value(0);
    }
    Row eventRow(qint64 id)
    {
        return db
            ->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID = :e"),
                   {{QStringLiteral("e"), id}})
            .value(0);
    }
    // The first plan event of the given type for the asset, which holds the plan's total in
    // KWOTA12.
    Row planEvent(qint64 asset, int type)
    {
        return db
            ->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :a AND TYP = :t"),
                   {{QStringLiteral("a"), asset}, {QStringLiteral("t"), type}})
            .value(0);
    }
    // The plan of the year as "month:amount:state" from February on.
    QStringList plan(qint64 asset, QChar kind)
    {
        // Each 2010 row from February on becomes, for example, "3:10.00:U", with the amount
        // formatted to two decimals.
        QStringList out;
        for (const Row& r :
             db->rows(QStringLiteral("SELECT MIESIAC, KWOTA, UMORZENIE FROM "
                                     "F00006ST WHERE ID_SRODKA = :a AND "
                                     "RODZAJ_AMORT = :k AND ROK = 2010 AND "
                                     "MIESIAC >= 2 ORDER BY MIESIAC"),
                      {{QStringLiteral("a"), asset}, {QStringLiteral("k"), QString(kind)}}))
            out << QStringLiteral("%1:%2:%3")
                       .arg(r.integer(QStringLiteral("MIESIAC")))
                       .arg(r.num(QStringLiteral("KWOTA")), 0, 'f', 2)
                       .arg(r.str(QStringLiteral("UMORZENIE")));
        return out;
    }
    // Builds the expected rows in the same format. For example, months(3, 6, 10, "U") gives four
    // entries, "3:10.00:U" to "6:10.00:U".
    static QStringList months(int from, int to, double amount, const QString& state)
    {
        QStringList out;
        for (int m = from; m <= to; ++m)
            out << QStringLiteral("%1:%2:%3").arg(m).arg(amount, 0, 'f', 2).arg(state);
        return out;
    }
    // Returns a default-constructed outcome when Begin refuses, so a caller checking saved sees a
    // failure.
    WriteDownOutcome run(qint64 asset, WriteDownMode mode, const WriteDownInput& input)
    {
        ImpairmentWriteDown op(place, mode);
        if (!op.Begin(asset))
            return {};
        return op.Confirm(input);
    }
};

// Falls after February's write-off on the 28th and before the next planned write-off on 31 March,
// so the date checks pass and the cases using it test only the amounts.
const QDate kMarch10(2010, 3, 10);

struct WriteDownCase
{
    const char* name;
    // Picks which ImpairmentWriteDown mode the case constructs.
    WriteDownMode mode;
    QVariantMap asset; // the fixture's values replaced
    bool planned;      // planned from February, February written off
    // The date, the book amount and the tax amount, in that order, as passed to Confirm.
    WriteDownInput input;
    QString refusal; // empty: saved
    // The field Confirm points to on a refusal; it is None when the case is saved.
    WriteDownField focus;
    bool planIn2009 = false; // plan events of both kinds in 2009 only
};

// Lets gtest show a failing case by its name rather than by its bytes.
void PrintTo(const WriteDownCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<WriteDownCase> WriteDownCases()
{
    using F = WriteDownField;
    const auto W = WriteDownMode::WriteDown;
    const auto R = WriteDownMode::Reversal;
    const QString outside = QStringLiteral("Data spoza bieżącego roku obrachunkowego.");
    const QString zero = QStringLiteral("Kwota odpisu nie może być zerowa.");
    const QString overRemaining =
        QStringLiteral("Kwota odpisu nie może przekraczać wartości pozostałej do umorzenia "
                       "środka.\r\nWartość pozostała do umorzenia środka dla amortyzacji ");
    // Clears the tax method and rate, so the asset has no tax depreciation. A zero book amount is
    // then refused as zero even with 500 given for tax.
    const QVariantMap noTax{{"POD_METODA_AMORT", QVariant()}, {"POD_STAWKA", QVariant()}};
    // After February the book value left is 1 200 - 10 = 1 190,00 and the tax value left is 1 200
    // - 20 = 1 180,00. So 1190.01 and 1180.01 are each refused by one grosz, while 1190 and 1180
    // are saved. With no write-down stored, the reversal's difference is 0,00, so even 0.01 is
    // refused.
    return {
        {"AfterTheYear", W, {}, true, {QDate(2011, 1, 3), 10, 10}, outside, F::Date},
        {"OnTheLastClosedDay",
         W,
         {},
         true,
         {QDate(2010, 1, 31), 10, 10},
         QStringLiteral("Data z zamkniętego miesiąca."),
         F::Date},
        {"BeforeTheLastEvent",
         W,
         {},
         true,
         {QDate(2010, 2, 20), 10, 10},
         QStringLiteral("Data poprzedza daty kolejnych wydarzeń.\r\nData ostatniej operacji : "
                        "28-02-2010"),
         F::Date},
        {"AfterTheNextWriteOff",
         W,
         {},
         true,
         {QDate(2010, 4, 1), 10, 10},
         QStringLiteral("Data przekracza datę kolejnego planowanego umorzenia.\r\nData "
                        "kolejnego umorzenia : 31-03-2010"),
         F::Date},
        {"BeforeTheStart",
         W,
         {{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}},
         false,
         {QDate(2010, 2, 15), 10, 10},
         QStringLiteral("Data poprzedza datę rozpoczęcia amortyzacji księgowej."),
         F::Date},
        {"AfterTheStartWithoutPlan",
         W,
         {},
         false,
         {QDate(2010, 2, 15), 10, 10},
         QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji księgowej."),
         F::Date},
        {"AfterFirstMonthWithoutPlanOfYear",
         W,
         {{"POCZ_AMORTYZACJI", QDate(2009, 6, 1)}, {"POD_POCZ_AMORT", QDate(2009, 6, 1)}},
         false,
         {kMarch10, 10, 10},
         QStringLiteral(
             "Data przekracza datę końca\r\npierwszego miesiąca wybranego roku obrachunkowego."),
         F::Date,
         true},
        {"BothAmountsZero", W, {}, true, {kMarch10, 0, 0}, zero, F::BookAmount},
        {"BookZeroWithoutTax", W, noTax, true, {kMarch10, 0, 500}, zero, F::BookAmount},
        {"BookOneGroszOver",
         W,
         {},
         true,
         {kMarch10, 1190.01, 10},
         overRemaining + QStringLiteral("księgowej wynosi1 190,00 PLN"),
         F::BookAmount},
        {"TaxOneGroszOver",
         W,
         {},
         true,
         {kMarch10, 10, 1180.01},
         overRemaining + QStringLiteral("podatkowej wynosi 1 180,00 PLN"),
         F::TaxAmount},
        {"AllThatIsLeft", W, {}, true, {kMarch10, 1190, 1180}, {}, F::None},
        {"TaxOnly", W, {}, true, {kMarch10, 0, 5}, {}, F::None},
        {"ReversalOfNothing",
         R,
         {},
         true,
         {kMarch10, 0.01, 0},
         QStringLiteral("Kwota storna odpisu nie może przekraczać różnicy między\r\nwartością "
                        "początkową a zaktualizowaną wartością początkową środka.\r\nRóżnica "
                        "wynosi 0,00 PLN"),
         F::BookAmount},
        {"ReversalOfZero", R, {}, true, {kMarch10, 0, 0}, zero, F::BookAmount},
    };
}

class WriteDownChecks : public ImpairmentWriteDownTest,
                        public ::testing::WithParamInterface<WriteDownCase>
{
};

TEST_P(WriteDownChecks, RefusesOrSaves)
{
    const WriteDownCase& c = GetParam();
    // Planned cases start with February written off, and the others from a merely accepted asset
    // with the case's values.
    const qint64 a = c.planned ? plannedFebruaryWrittenOff(c.asset) : accepted(c.asset);
    // Adds book and tax plan events dated 1 June 2009 only, so the asset has no plan for the
    // working year.
    if (c.planIn2009) {
        event(a, EventType::BookPlan, QDate(2009, 6, 1));
        event(a, EventType::TaxPlan, QDate(2009, 6, 1));
    }
    messages.clear();
    ImpairmentWriteDown op(place, c.mode);
    // Begin has to pass in every case, because all the refusals in the table come from Confirm;
    // the messages are printed if it does not.
    ASSERT_TRUE(op.Begin(a)) << messages.texts().join(QLatin1Char('|')).toStdString();
    const WriteDownOutcome out = op.Confirm(c.input);
    // All messages are joined by '|', so a case expecting one message fails if any other message
    // also appears.
    const QString told = messages.texts().join(QLatin1Char('|'));
    EXPECT_EQ(out.saved, c.refusal.isEmpty()) << told.toStdString();
    EXPECT_EQ(told, c.refusal);
    EXPECT_EQ(out.focus, c.focus);
    // A refusal writes nothing and keeps the asset locked while the dialog stays open.
    EXPECT_EQ(stored(a).num(QStringLiteral("ODPISY_AKT")), c.refusal.isEmpty() ? c.input.book : 0);
    // The lock is released exactly when the write-down is saved; a refusal keeps the dialog's
    // lock.
    EXPECT_EQ(locksOf(a).isEmpty(), c.refusal.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteDownChecks, ::testing::ValuesIn(WriteDownCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The form proposes what is left, and after a write-down and its full reversal nothing.
TEST_F(ImpairmentWriteDownTest, FormProposesTheLastWriteDownUntilReversed)
{
    const qint64 a = plannedFebruaryWrittenOff();
    {
        ImpairmentWriteDown op(place, WriteDownMode::WriteDown);
        ASSERT_TRUE(op.Begin(a));
        EXPECT_TRUE(op.form().bookEnabled);
        EXPECT_TRUE(op.form().taxEnabled);
        // The limits are the values left after February: 1 200 - 10 for book and 1 200 - 20 for
        // tax.
        EXPECT_EQ(op.form().bookLimit, 1190.0);
        EXPECT_EQ(op.form().taxLimit, 1180.0);
        EXPECT_EQ(op.form().bookProposed, 1190.0);
        EXPECT_EQ(op.form().taxProposed, 1180.0);
        // The inner scope ends the operation before the lock check that follows.
        ASSERT_TRUE(op.Confirm({kMarch10, 300, 200}).saved);
    }
    EXPECT_TRUE(locksOf(a).isEmpty());
    {
        ImpairmentWriteDown op(place, WriteDownMode::Reversal);
        ASSERT_TRUE(op.Begin(a));
        // 1 200 - (1 200 - 300) and 1 200 - (1 200 - 200).
        EXPECT_EQ(op.form().bookLimit, 300.0);
        EXPECT_EQ(op.form().taxLimit, 200.0);
        // A reversal proposes the whole write-down still stored, which is its limit.
        EXPECT_EQ(op.form().bookProposed, 300.0);
        EXPECT_EQ(op.form().taxProposed, 200.0);
        ASSERT_TRUE(op.Confirm({kMarch10, 300, 200}).saved);
    }
    const Row s = stored(a);
    // The full reversal brings both stored write-downs back to 0.
    EXPECT_EQ(s.num(QStringLiteral("ODPISY_AKT")), 0.0);
    EXPECT_EQ(s.num(QStringLiteral("POD_ODPISY_AKT")), 0.0);
    ImpairmentWriteDown op(place, WriteDownMode::Reversal);
    ASSERT_TRUE(op.Begin(a));
    EXPECT_EQ(op.form().bookProposed, 0.0);
    EXPECT_EQ(op.form().taxProposed, 0.0);
    // With nothing left to reverse, both the proposal and the limit are 0.
    EXPECT_EQ(op.form().bookLimit, 0.0);
}

// Book: 1 200 - 10 written off - 1 150 leaves 40, with February's 10 the year's value left is
// 50: February to May take 40, June the last 10, July on nothing. Tax: 1 200 - 20 - 1 150
// leaves 30, with February's 20 the year gets 50: February and March 40, April the last 10.
// The plan events' end totals: the sum up to the cut + the accumulated depreciation - the
// year's write-offs, 50 + 10 - 10 and 50 + 20 - 20.
TEST_F(ImpairmentWriteDownTest, WriteDownCutsThePlansAndTheirTotals)
{
    const qint64 a = plannedFebruaryWrittenOff();
    // These are the totals before the write-down; the saved event has to keep them in KWOTA6 and
    // KWOTA18.
    const double bookTotal = planEvent(a, EventType::BookPlan).num(QStringLiteral("KWOTA12"));
    const double taxTotal = planEvent(a, EventType::TaxPlan).num(QStringLiteral("KWOTA12"));
    const WriteDownOutcome out = run(a, WriteDownMode::WriteDown, {kMarch10, 1150, 1150});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();

    // February keeps its written-off state and 10,00. March to June stay at 10,00, and July on
    // drop to 0 with state "D".
    EXPECT_EQ(plan(a, 'B'), months(2, 2, 10, "T") + months(3, 6, 10, "U") + months(7, 12, 0, "D"));
    // Tax keeps 20,00 for March, gets the last 10,00 in April, and has 0 from May on.
    EXPECT_EQ(plan(a, 'P'), months(2, 2, 20, "T") + months(3, 3, 20, "U") + months(4, 4, 10, "U") +
                                months(5, 12, 0, "D"));
    const Row book = planEvent(a, EventType::BookPlan);
    const Row tax = planEvent(a, EventType::TaxPlan);
    EXPECT_EQ(book.num(QStringLiteral("KWOTA12")), 50.0);
    EXPECT_EQ(tax.num(QStringLiteral("KWOTA12")), 50.0);

    const Row e = eventRow(out.event);
    EXPECT_EQ(e.integer(QStringLiteral("TYP")), EventType::WriteDown);
    // The event links to the two plan events it changed, through LONG3 for book and LONG4 for tax.
    EXPECT_EQ(e.integer(QStringLiteral("LONG3")), book.integer(QStringLiteral("ID")));
    EXPECT_EQ(e.integer(QStringLiteral("LONG4")), tax.integer(QStringLiteral("ID")));
    EXPECT_EQ(e.num(QStringLiteral("KWOTA6")), bookTotal);
    EXPECT_EQ(e.num(QStringLiteral("KWOTA18")), taxTotal);
    // KWOTA3 and KWOTA15 hold the new totals, which equal the plan events' KWOTA12 after the cut.
    EXPECT_EQ(e.num(QStringLiteral("KWOTA3")), 50.0);
    EXPECT_EQ(e.num(QStringLiteral("KWOTA15")), 50.0);
    const Row s = stored(a);
    EXPECT_EQ(s.num(QStringLiteral("ODPISY_AKT")), 1150.0);
    EXPECT_EQ(s.num(QStringLiteral("POD_ODPISY_AKT")), 1150.0);
    // One snapshot per kind for the undo.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT ID FROM F00022ST WHERE ID_WYD = :e"),
                       {{QStringLiteral("e"), out.event}})
                  .size(),
              2);
}

// The snapshots a change of value keeps for its undo share the table with those of write-downs
// and are numbered above the highest stored one: a write-down after them still gets numbers of
// its own.
TEST_F(ImpairmentWriteDownTest, WriteDownSnapshotsNumberedAboveThoseOfValueChanges)
{
    const qint64 a = plannedFebruaryWrittenOff();
    // Rows 1 to 3 stand for snapshots of other events (ID_WYD 9001 to 9003), with LONG1
    // alternating 1, 0 and 1.
    for (qint64 id : {1, 2, 3})
        InsertRow(*db, QStringLiteral("F00022ST"),
                  {{"ID", id}, {"ID_WYD", 9000 + id}, {"LONG1", id % 2}, {"KWOTA1", 10.0}});
    const WriteDownOutcome out = run(a, WriteDownMode::WriteDown, {kMarch10, 1150, 1150});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    QList<qint64> ids;
    for (const Row& r : db->rows(QStringLiteral("SELECT ID FROM F00022ST ORDER BY ID")))
        ids << r.integer(QStringLiteral("ID"));
    // The write-down's two snapshots take 4 and 5, above the highest stored ID.
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4, 5}));
}

// The reversal lays the regular 10,00 and 20,00 out again from March, and the plan events
// end at the accumulated depreciation + what is laid out: 10 + 10 x 10 and 20 + 10 x 20.
TEST_F(ImpairmentWriteDownTest, ReversalRestoresTheRegularAmountsFromItsMonth)
{
    const qint64 a = plannedFebruaryWrittenOff();
    ASSERT_TRUE(run(a, WriteDownMode::WriteDown, {kMarch10, 1150, 1150}).saved);
    // The reversal is dated after the write-down and takes back the full 1 150,00 on both sides.
    const WriteDownOutcome out = run(a, WriteDownMode::Reversal, {QDate(2010, 3, 20), 1150, 1150});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(plan(a, 'B'), months(2, 2, 10, "T") + months(3, 12, 10, "U"));
    EXPECT_EQ(plan(a, 'P'), months(2, 2, 20, "T") + months(3, 12, 20, "U"));
    // 110 = 10 already depreciated + 10 months × 10, and 220 = 20 + 10 × 20.
    EXPECT_EQ(planEvent(a, EventType::BookPlan).num(QStringLiteral("KWOTA12")), 110.0);
    EXPECT_EQ(planEvent(a, EventType::TaxPlan).num(QStringLiteral("KWOTA12")), 220.0);
    const Row e = eventRow(out.event);
    EXPECT_EQ(e.integer(QStringLiteral("TYP")), EventType::WriteDownReversal);
    // The totals the write-down left, before the reversal changed them.
    EXPECT_EQ(e.num(QStringLiteral("KWOTA6")), 50.0);
    EXPECT_EQ(e.num(QStringLiteral("KWOTA18")), 50.0);
    // The book write-down is back to 0, and the reversal released its lock.
    EXPECT_EQ(stored(a).num(QStringLiteral("ODPISY_AKT")), 0.0);
    EXPECT_TRUE(locksOf(a).isEmpty());
}

// Book and tax planned and written off for December 2009 only (1 200,00 from 1 December
// 2009), nothing planned for 2010, whose January is left open: a book write-down of 100,00
// in January cuts nothing; its reversal has the book plan of 2010 determined (the regular
// 10,00 a month, nothing planned before January to make up), while the tax side, reversed by
// 0, stays without a plan.
TEST_F(ImpairmentWriteDownTest, ReversalDeterminesThePlanOfAYearWithoutOne)
{
    // Sets the closed-to date of one fiscal year row only.
    const auto closeUpTo = [&](int rok, const QDate& day) {
        db->exec(QStringLiteral("UPDATE F00001ST SET ZAMKNIETYDO = :d WHERE ROK = :r"),
                 {{QStringLiteral("d"), day}, {QStringLiteral("r"), rok}});
    };
    closeUpTo(2009, QDate(2009, 11, 30));
    // The 2010 row is closed to the end of 2009, so January 2010 stays open.
    closeUpTo(2010, QDate(2009, 12, 31));
    // The asset and its December plan are made while working in 2009.
    setYear(2009);
    const qint64 a = asset({{"KOD", "P"},
                            {"DATA_NABYCIA", QDate(2009, 11, 10)},
                            {"DATA_PRZYJ", QDate(2009, 11, 15)},
                            {"POCZ_AMORTYZACJI", QDate(2009, 12, 1)},
                            {"POD_POCZ_AMORT", QDate(2009, 12, 1)}});
    // The acceptance event dated 15 November precedes the plan from 1 December.
    event(a, EventType::Acceptance, QDate(2009, 11, 15));
    {
        PlanDetermination d(place);
        ASSERT_FALSE(d.Begin(a, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2009, 12, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    // December 2009 is written off, and the month is then closed before switching to 2010.
    writeOff(a, QDate(2009, 12, 31));
    closeUpTo(2009, QDate(2009, 12, 31));
    setYear(2010);
    messages.clear();

    // A book-only write-down of 100,00 in January, with tax at 0.
    ASSERT_TRUE(run(a, WriteDownMode::WriteDown, {QDate(2010, 1, 15), 100, 0}).saved)
        << messages.texts().join(QLatin1Char('|')).toStdString();
    // With no 2010 plan there is nothing to cut, so no book rows exist after the write-down.
    EXPECT_TRUE(plan(a, 'B').isEmpty());
    const WriteDownOutcome out = run(a, WriteDownMode::Reversal, {QDate(2010, 1, 20), 100, 0});
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();

    // The reversal determines the 2010 book plan: 10,00 a month in state "U" from February on.
    EXPECT_EQ(plan(a, 'B'), months(2, 12, 10, "U"));
    // January gets the regular 10,00 as well, since nothing planned before it needs making up.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID_SRODKA = :a AND "
                                      "RODZAJ_AMORT = 'B' AND ROK = 2010 AND MIESIAC = 1"),
                       {{QStringLiteral("a"), a}})
                  .value(0)
                  .num(QStringLiteral("KWOTA")),
              10.0);
    // The tax side, reversed by 0, still has no 2010 plan.
    EXPECT_TRUE(plan(a, 'P').isEmpty());
    EXPECT_EQ(stored(a).num(QStringLiteral("ODPISY_AKT")), 0.0);
}

// A refused write-down test lets no lock stay behind.
TEST_F(ImpairmentWriteDownTest, RefusedTestReleasesTheLock)
{
    // Accumulated and updated depreciation both equal the 1 200,00 value on each side, so both
    // kinds are finished.
    const qint64 a = accepted({{"ZAKTUAL_UMORZ", 1200.0},
                               {"POD_ZAKTUAL_UMORZ", 1200.0},
                               {"DOTYCHCZAS_UMORZ", 1200.0},
                               {"POD_DOT_UMORZ", 1200.0}});
    ImpairmentWriteDown op(place, WriteDownMode::WriteDown);
    // Begin refuses with one message per kind, and the check after it requires that no lock
    // remains.
    EXPECT_FALSE(op.Begin(a));
    EXPECT_EQ(messages.texts().join(QLatin1Char('|')),
              QStringLiteral("Amortyzacja księgowa środka została zakończona.|Amortyzacja "
                             "podatkowa środka została zakończona."));
    EXPECT_TRUE(locksOf(a).isEmpty());
}

} // namespace
