/*
 * Tests the replanning of depreciation plans after a change of an asset's initial value, through
 * ReplanAfterValueChange, RespreadPlan, ReapplyCorrections, RestorePlanSnapshot and
 * ReplanAfterUndo. The fixture stores one asset with book and tax plans for 2010, six months of
 * write-offs and twelve plan rows per side. It also prepares an unsaved change event (id 500) and
 * stored and edited copies of the asset row. Each test builds a RespreadTarget over the fixture's
 * three RowSets and lets the function under test fill them. save() then writes them through
 * SaveOperation, and the tables are read back to compare monthly amounts, plan event totals and
 * snapshots.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "operations/PlanRespread.h"
#include "operations/PlanRespreadRows.h"
#include "operations/PlanRespreadValueChange.h"
#include "store/FirmFiscalYears.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// An asset of 12 000,00 at 10 % a year on both sides (1 200,00 a year, 100,00 a month),
// depreciated since 2007: 3 000,00 of earlier years and January to June 2010 written off at
// 100,00 each, so 3 600,00 accumulated; the 2010 plans (event 2 and 3, 1 200,00 planned)
// have January to June "T" and July to December "U" at 100,00. The change of initial value
// (event 500, not stored yet) raises the gross value by 6 000,00 from 10 July 2010.
class PlanRespreadTest : public OperationFixture
{
protected:
    // Builds the asset and both 2010 plans described above; the PlanYear is made for 2010 with 10
    // July 2010, the date the change acts from.
    PlanRespreadTest()
        : year(PlanYear::make(FirmFiscalYears(*db).fiscalYears(), 2010, QDate(2010, 7, 10)))
    {
        id = accepted({{"WART_ZAKT", 12000.0},
                       {"ZAKTUAL_UMORZ", 3600.0},
                       {"POCZ_AMORTYZACJI", QDate(2007, 1, 1)},
                       {"POD_WARTOSC_ZAKT", 12000.0},
                       {"POD_ZAKTUAL_UMORZ", 3600.0},
                       {"POD_STAWKA", 10.0},
                       {"POD_POCZ_AMORT", QDate(2007, 1, 1)}});
        for (Kind kind : {Kind::Book, Kind::Tax}) {
            const bool book = kind == Kind::Book;
            // planEvent[0] is the book plan event and [1] the tax one; their stored totals are the
            // ones the undo test expects back once 12 000 is restored.
            planEvent[book ? 0 : 1] =
                storedEvent(book ? EventType::BookPlan : EventType::TaxPlan, QDate(2010, 1, 5),
                            {{"LONG3", 2010},
                             {"KWOTA8", 1200.0},
                             {"KWOTA11", 12000.0},
                             {"KWOTA12", 4200.0},
                             {"KWOTA14", 7800.0},
                             {"KWOTA15", 0.0}});
            // One write-off per month, January to June, dated on the month's last day: for m = 2,
            // 1 March minus one day gives 28 February 2010.
            for (int m = 1; m <= 6; ++m)
                storedEvent(book ? EventType::BookWriteOff : EventType::TaxWriteOff,
                            QDate(2010, m, 1).addMonths(1).addDays(-1), {{"KWOTA1", 100.0}});
            // Twelve rows per side at 100, January to June written off and July to December
            // planned, all tied to the side's plan event; ids come from nextRow, shared by both
            // sides.
            for (int m = 1; m <= 12; ++m)
                InsertRow(*db, tables::PlanRows,
                          {{"ID", nextRow++},
                           {"ID_SRODKA", id},
                           {"ROK", 2010},
                           {"MIESIAC", m},
                           {"KWOTA", 100.0},
                           {"RODZAJ_AMORT", QString(book ? kBookKind : kTaxKind)},
                           {"UMORZENIE", QString(m <= 6 ? kPeriodWrittenOff : kPeriodPlanned)},
                           {"ID_WYDARZENIE", planEvent[book ? 0 : 1]}});
        }
        // Reads the asset row back with the Assets table description, so stored holds every column
        // as saved, not only those set above.
        stored = *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :i"),
                               {{QStringLiteral("i"), id}}, FindTable(tables::Assets));
        // edited raises both gross values by the change's 6 000: 12 000 + 6 000 = 18 000.
        edited = stored;
        edited.set(QStringLiteral("WART_ZAKT"), 18000.0);
        edited.set(QStringLiteral("POD_WARTOSC_ZAKT"), 18000.0);
        // The change event is held in memory only and is not inserted here; snapshots point to its
        // id 500 through ID_WYD.
        change.set(QStringLiteral("ID"), 500);
        change.set(QStringLiteral("ID_SRODKA"), id);
        change.set(QStringLiteral("TYP"), EventType::InitialValueChange);
        // All four dates are 10 July 2010, so the change falls in July and rewrites July to
        // December.
        for (const char* d : {"DATA1", "DATA2", "DATA3", "DATA4"})
            change.set(QString::fromLatin1(d), QDate(2010, 7, 10));
        // KWOTA3 and KWOTA10 carry the 6 000 raise, KWOTA10 being the tax side's as
        // UnchangedSideKeepsItsPlan shows. LONG1 and LONG3 at 0 make the change act from its own
        // month; 1 moves it to the next month.
        const QVariantMap values{{"LONG1", 0},      {"LONG3", 0},        {"KWOTA3", 6000.0},
                                 {"KWOTA4", 10.0},  {"KWOTA5", 10.0},    {"KWOTA6", 1.0},
                                 {"KWOTA7", 1.0},   {"KWOTA10", 6000.0}, {"KWOTA11", 10.0},
                                 {"KWOTA12", 10.0}, {"KWOTA13", 1.0},    {"KWOTA14", 1.0}};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            change.set(it.key(), it.value());
    }

    // Inserts an event row for the asset with the next id from 100 on, the given type and DATA1,
    // plus any extra columns in values; values is taken by copy, so the caller's map is unchanged.
    qint64 storedEvent(int type, const QDate& date, QVariantMap values)
    {
        const qint64 e = nextEvent++;
        values.insert("ID", e);
        values.insert("ID_SRODKA", id);
        values.insert("TYP", type);
        values.insert("DATA1", date);
        InsertRow(*db, tables::Events, values);
        return e;
    }

    // Binds the target to the members, so what a function adds to the three RowSets is still there
    // for save().
    RespreadTarget target() { return {*db, year, stored, edited, planRows, events, snapshots}; }

    // Writes the three RowSets through SaveOperation with the scripted messages; the return says
    // whether the save went through.
    bool save()
    {
        return SaveOperation(*db, {&planRows, &events, &snapshots}, true, false, messages);
    }

    // KWOTA of the stored rows of the kind in 2010, January to December.
    std::vector<double> storedAmounts(Kind kind)
    {
        std::vector<double> out;
        // Book maps to kBookKind, otherwise kTaxKind. Rows are ordered by month with index 0 as
        // January, so a side with rows missing gives a shorter vector that fails against the
        // 12-value ones.
        for (const Row& r :
             db->rows(QStringLiteral("SELECT KWOTA FROM F00006ST WHERE ID_SRODKA = :a AND "
                                     "RODZAJ_AMORT = :k AND ROK = 2010 ORDER BY MIESIAC"),
                      {{QStringLiteral("a"), id},
                       {QStringLiteral("k"), QString(kind == Kind::Book ? kBookKind : kTaxKind)}}))
            out.push_back(r.num(QStringLiteral("KWOTA")));
        return out;
    }

    Row storedEventRow(qint64 e)
    {
        // The first row is dereferenced unchecked, so the event id must exist.
        return *db->firstRow(QStringLiteral("SELECT * FROM F00007ST WHERE ID = :i"),
                             {{QStringLiteral("i"), e}});
    }

    QList<Row> storedSnapshots()
    {
        // Ordered by ID, so the snapshot inserted with id 40 in one test comes first.
        return db->rows(QStringLiteral("SELECT * FROM F00022ST ORDER BY ID"), {},
                        FindTable(tables::PlanSnapshots));
    }

    // The book rows of 2010 replaced: `states` one letter per month, each with its amount.
    void bookRows(const char* states, std::initializer_list<double> amounts)
    {
        // Deletes every book row in the table, not just this asset's or this year's.
        db->exec(QStringLiteral("DELETE FROM F00006ST WHERE RODZAJ_AMORT = 'B'"));
        auto amount = amounts.begin();
        // amounts must hold at least 12 values and states at least 12 letters; the iterator moves
        // on with the month.
        for (int m = 1; m <= 12; ++m, ++amount)
            InsertRow(*db, tables::PlanRows,
                      {{"ID", nextRow++},
                       {"ID_SRODKA", id},
                       {"ROK", 2010},
                       {"MIESIAC", m},
                       {"KWOTA", *amount},
                       {"RODZAJ_AMORT", QString(kBookKind)},
                       {"UMORZENIE", QString(QLatin1Char(states[m - 1]))},
                       {"ID_WYDARZENIE", planEvent[0]}});
    }

    // Declared first among the members, so it is built in the initializer list before id and the
    // rows exist; it depends only on the fiscal years.
    PlanYear year;
    qint64 id = 0;
    qint64 nextEvent = 100;
    qint64 nextRow = 1000;
    // Plan event ids, book at 0 and tax at 1.
    qint64 planEvent[2] = {0, 0};
    // stored and edited are the asset row before and after the change; change is the unsaved
    // change event.
    Row stored, edited, change;
    // Collect the rows the functions under test add or alter until save() writes them.
    RowSet planRows{tables::PlanRows}, events{tables::Events}, snapshots{tables::PlanSnapshots};
};

// The stored plan as the fixture sets it up, 100 in every month.
const std::vector<double> Before{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
// July to December: (1 800,00 a year - what the year's first half carried) / 6 = 150,00.
const std::vector<double> After{100, 100, 100, 100, 100, 100, 150, 150, 150, 150, 150, 150};

// The change of 10 July rewrites July to December to 150 on both sides, leaves January to June
// alone and needs no plan determination.
TEST_F(PlanRespreadTest, ChangeOfInitialValueRewritesBothPlansFromItsMonth)
{
    RespreadTarget t = target();
    // The last argument is the ValueChangeSide; left empty, as here, it does not exclude the tax
    // side.
    const ValueChangeReplanOutcome out = ReplanAfterValueChange(t, change, {}, {});
    EXPECT_FALSE(out.needsDetermination());
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book), After);
    EXPECT_EQ(storedAmounts(Kind::Tax), After);
    // KWOTA11 = 18 000; KWOTA12 = 3 600 + 6 x 150 = 4 500; KWOTA14 = 13 500.
    for (qint64 e : planEvent) {
        const Row plan = storedEventRow(e);
        EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA11")), 18000.0);
        EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA12")), 4500.0);
        EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA14")), 13500.0);
    }
}

TEST_F(PlanRespreadTest, TwoSnapshotsOfOneOperationGetDistinctIdentifiers)
{
    // A write-down's snapshot already holds 40: the value changes take 41 (book), 42 (tax).
    InsertRow(*db, tables::PlanSnapshots, {{"ID", 40}, {"ID_WYD", 7}, {"LONG6", 0}});
    RespreadTarget t = target();
    ReplanAfterValueChange(t, change, {}, {});
    // Before saving, the RowSet already holds the two snapshots, each with its own id.
    ASSERT_EQ(snapshots.size(), 2);
    EXPECT_NE(snapshots.at(0).integer(QStringLiteral("ID")),
              snapshots.at(1).integer(QStringLiteral("ID")));
    ASSERT_TRUE(save());
    const QList<Row> rows = storedSnapshots();
    ASSERT_EQ(rows.size(), 3);
    // LONG1 tells the sides apart: 0 on the book snapshot, 1 on the tax one.
    EXPECT_EQ(rows[1].integer(QStringLiteral("ID")), 41);
    EXPECT_EQ(rows[1].integer(QStringLiteral("LONG1")), 0);
    EXPECT_EQ(rows[2].integer(QStringLiteral("ID")), 42);
    EXPECT_EQ(rows[2].integer(QStringLiteral("LONG1")), 1);
    // mid(1) skips the snapshot with id 40.
    for (const Row& r : rows.mid(1)) {
        EXPECT_EQ(r.integer(QStringLiteral("ID_WYD")), 500);
        // The amounts before the change: 100,00 in each of the 12 periods, none after.
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("KWOTA7")), 100.0);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("KWOTA12")), 100.0);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("KWOTA13")), 0.0);
    }
}

// RestorePlanSnapshot puts the book plan back from the snapshot of event 500 and deletes that
// snapshot; the tax plan and its snapshot are left.
TEST_F(PlanRespreadTest, SnapshotPutBackAndDeleted)
{
    {
        RespreadTarget t = target();
        ReplanAfterValueChange(t, change, {}, {});
        // Saved inside its own scope, so the target over the member RowSets is gone before the
        // restore.
        ASSERT_TRUE(save());
    }
    ASSERT_EQ(storedAmounts(Kind::Book), After);
    // Fresh RowSets, so only what the restore adds or removes is saved next.
    RowSet rows{tables::PlanRows}, evs{tables::Events}, snaps{tables::PlanSnapshots};
    RespreadTarget t{*db, year, stored, edited, rows, evs, snaps};
    RestorePlanSnapshot(t, 500, Kind::Book);
    ASSERT_TRUE(SaveOperation(*db, {&rows, &evs, &snaps}, true, false, messages));
    EXPECT_EQ(storedAmounts(Kind::Book), Before);
    EXPECT_EQ(storedAmounts(Kind::Tax), After);
    const QList<Row> left = storedSnapshots();
    ASSERT_EQ(left.size(), 1);
    // The one left has LONG1 1, the tax snapshot.
    EXPECT_EQ(left[0].integer(QStringLiteral("LONG1")), 1);
}

// ReplanAfterUndo reverses the book side: with 12 000 back the book plan returns to 100 a month,
// its plan event totals return and its snapshot is dropped.
TEST_F(PlanRespreadTest, UndoRewritesFromTheRestoredValuesAndDropsTheSnapshot)
{
    {
        RespreadTarget t = target();
        ReplanAfterValueChange(t, change, {}, {});
        ASSERT_TRUE(save());
    }
    // The stored asset is raised to 18 000 in the database, as if the change had been kept.
    db->exec(QStringLiteral("UPDATE F00004ST SET WART_ZAKT = 18000 WHERE ID = :i"),
             {{QStringLiteral("i"), id}});
    // The undo has put 12 000 back: 1 200 a year, 100 a month from July; Z = 3 000.
    Row changed = edited;
    // Swaps the rows: the undo goes from the raised row (now stored) back to the 12 000 one (now
    // edited).
    edited = stored;
    stored = changed;
    RespreadTarget t = target();
    // 3000.0 is the Z of the comment above, and 10 July 2010 is the change's date.
    EXPECT_TRUE(ReplanAfterUndo(t, change, Kind::Book, 3000.0, QDate(2010, 7, 10)));
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book), Before);
    EXPECT_EQ(storedSnapshots().size(), 1); // the tax one is left for the tax side
    // KWOTA12 = 3 600 + 6 x 100 = 4 200; KWOTA14 = 12 000 - 4 200 = 7 800.
    const Row plan = storedEventRow(planEvent[0]);
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA12")), 4200.0);
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA14")), 7800.0);
}

TEST_F(PlanRespreadTest, CorrectionsComeBackFromTheChangesMonth)
{
    // A book correction of the year: March + 5 (before the change, not put back again),
    // August + 20: August becomes 150 + 20 = 170.
    storedEvent(EventType::BookPlanCorrection, QDate(2010, 3, 2),
                {{"KWOTA3", 5.0}, {"KWOTA8", 20.0}});
    RespreadTarget t = target();
    ReplanAfterValueChange(t, change, {}, {});
    ASSERT_TRUE(save());
    std::vector<double> expected = After;
    // Index 7 is August, counting January as 0.
    expected[7] = 170;
    EXPECT_EQ(storedAmounts(Kind::Book), expected);
    // The correction is a book one, so the tax plan is the plain After.
    EXPECT_EQ(storedAmounts(Kind::Tax), After);
}

// RespreadPlan alone, with no change event, rewrites the book plan from July; ReapplyCorrections
// then adds the year's corrections scaled by 1,5.
TEST_F(PlanRespreadTest, RevaluationScalesTheCorrectionsByItsFactor)
{
    storedEvent(EventType::BookPlanCorrection, QDate(2010, 3, 2), {{"KWOTA8", 20.0}});
    RespreadTarget t = target();
    // Works from the edited 18 000, giving 150 a month from July.
    ASSERT_TRUE(RespreadPlan(t, nullptr, Kind::Book, QDate(2010, 7, 1)));
    // Called after RespreadPlan on the same target and month, so the scaled correction lands on
    // the rewritten August.
    ReapplyCorrections(t, Kind::Book, 1.5, QDate(2010, 7, 1));
    ASSERT_TRUE(save());
    std::vector<double> expected = After;
    expected[7] = 180; // 150 + 1,5 x 20
    EXPECT_EQ(storedAmounts(Kind::Book), expected);
    EXPECT_TRUE(storedSnapshots().isEmpty()); // no event, no snapshot
}

// Runs the quarterly case twice, with and without an earlier stored change.
class PlanRespreadEarlierChange : public PlanRespreadTest,
                                  public ::testing::WithParamInterface<bool>
{
};

// Quarterly from August (q = 2: August and September at the new 150, July at the old
// monthly). With a change stored in the year acting from April (+ 600 a year on the 1 200
// planned, 1 800 / 12 = 150 a month), July was at 150 already: September 2 x 150 + 150 =
// 450. Without it July is at 100: September 2 x 150 + 100 = 400. December 3 x 150 = 450.
TEST_P(PlanRespreadEarlierChange, OldMonthlyOfTheQuarterFollowsEarlierChanges)
{
    const bool earlier = GetParam();
    // Quarterly write-offs on both copies of the asset row.
    stored.set(QStringLiteral("CZESTOTL_ODPISOW"), QStringLiteral("K"));
    edited.set(QStringLiteral("CZESTOTL_ODPISOW"), QStringLiteral("K"));
    // Quarters end in March, June, September and December at 300; March and June are written off,
    // September and December planned.
    bookRows("NNTNNTNNUNNU", {0, 0, 300, 0, 0, 300, 0, 0, 300, 0, 0, 300});
    if (earlier)
        storedEvent(
            EventType::InitialValueChange, QDate(2010, 4, 2),
            {{"DATA3", QDate(2010, 4, 1)}, {"KWOTA3", 6000.0}, {"KWOTA5", 10.0}, {"KWOTA7", 1.0}});
    RespreadTarget t = target();
    // Respreads from 1 August with the change event passed.
    ASSERT_TRUE(RespreadPlan(t, &change, Kind::Book, QDate(2010, 8, 1)));
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book), (std::vector<double>{0, 0, 300, 0, 0, 300, 0, 0,
                                                              earlier ? 450.0 : 400.0, 0, 0, 450}));
}

// Instantiated for false and true.
INSTANTIATE_TEST_SUITE_P(RespreadPlan, PlanRespreadEarlierChange, ::testing::Bool());

class PlanRespreadAfterWriteDown : public PlanRespreadTest,
                                   public ::testing::WithParamInterface<bool>
{
};

// A write-down in March brought the net value to 0: 3 000 + 300 (January to March)
// accumulated and 8 700 written down of 12 000; April to December "D". The change adds
// 6 000: N = 6 000. T = Snew = 900 (fully depreciated before), g = 150, July to December
// 150 each (S = 900). With the write-down of KWOTA7 0 in the year, Y = 600 + 900 = 1 500
// and July takes 1 500 + 150 - 300 written - 900 = 450; without it July stays 150.
TEST_P(PlanRespreadAfterWriteDown, RebuildsFromTheYearShare)
{
    const bool writeDown = GetParam();
    db->exec(QStringLiteral("DELETE FROM F00007ST WHERE TYP = 4 AND DATA1 > :d"),
             {{QStringLiteral("d"), QDate(2010, 3, 31)}});
    // 3 300 accumulated (3 000 + January to March) plus 8 700 written down equals 12 000, so the
    // net value is 0 before the change.
    for (Row* r : {&stored, &edited}) {
        r->set(QStringLiteral("ZAKTUAL_UMORZ"), 3300.0);
        r->set(QStringLiteral("ODPISY_AKT"), 8700.0);
    }
    // January to March written off at 100, the rest zero.
    bookRows("TTTDDDDDDDDD", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The write-down is stored as an event of the year only in the true case.
    if (writeDown)
        storedEvent(EventType::WriteDown, QDate(2010, 3, 31), {{"KWOTA7", 0.0}});
    RespreadTarget t = target();
    // Respreads from 1 July with the change.
    ASSERT_TRUE(RespreadPlan(t, &change, Kind::Book, QDate(2010, 7, 1)));
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book),
              (std::vector<double>{100, 100, 100, 0, 0, 0, writeDown ? 450.0 : 150.0, 150, 150, 150,
                                   150, 150}));
}

INSTANTIATE_TEST_SUITE_P(RespreadPlan, PlanRespreadAfterWriteDown, ::testing::Bool());

// One fallback case: the name shown for the test, the tax ValueChangeSide passed in, and whether
// the tax plan is expected to go to determination.
struct FallbackCase
{
    const char* name;
    ValueChangeSide tax;
    bool determineTax;
};

// Lets gtest print the parameter by its name.
void PrintTo(const FallbackCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanRespreadFallback : public PlanRespreadTest,
                             public ::testing::WithParamInterface<FallbackCase>
{
};

// The tax plan event is there but its rows are not: the tax plan is left to the plan
// determination unless the tax side is excluded.
TEST_P(PlanRespreadFallback, KindWithoutRowsGoesToDetermination)
{
    // Removes every tax plan row; the tax plan event stays.
    db->exec(QStringLiteral("DELETE FROM F00006ST WHERE RODZAJ_AMORT = 'P'"));
    RespreadTarget t = target();
    const ValueChangeReplanOutcome out = ReplanAfterValueChange(t, change, {}, GetParam().tax);
    EXPECT_FALSE(out.determineBook);
    EXPECT_EQ(out.determineTax, GetParam().determineTax);
    // The operation date is the change's 10 July only when a side goes to determination, else an
    // invalid QDate.
    EXPECT_EQ(out.operationDate, GetParam().determineTax ? QDate(2010, 7, 10) : QDate());
    ASSERT_TRUE(save());
    // The book side is rewritten as usual whatever the tax side does.
    EXPECT_EQ(storedAmounts(Kind::Book), After);
}

// Each non-empty ValueChangeSide keeps the tax plan out of determination; the name generator names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(ReplanAfterValueChange, PlanRespreadFallback,
                         ::testing::Values(FallbackCase{"Determined", {}, true},
                                           FallbackCase{"Unchanged", {true, false}, false},
                                           FallbackCase{"UsesUpTheValue", {false, true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanRespreadTest, UnchangedSideKeepsItsPlan)
{
    // With the tax amount zeroed and {true, false} passed, the tax plan stays at Before while the
    // book side is rewritten.
    change.set(QStringLiteral("KWOTA10"), 0.0); // no tax amount, same rate and coefficient
    RespreadTarget t = target();
    ReplanAfterValueChange(t, change, {}, {true, false});
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book), After);
    EXPECT_EQ(storedAmounts(Kind::Tax), Before);
}

TEST_F(PlanRespreadTest, LastMonthAfterBothWriteOffsChangesOnlyThePlanEvents)
{
    // December is written off on both sides, so no planned month is left for the change of 31
    // December to rewrite.
    storedEvent(EventType::BookWriteOff, QDate(2010, 12, 31), {{"KWOTA1", 100.0}});
    storedEvent(EventType::TaxWriteOff, QDate(2010, 12, 31), {{"KWOTA1", 100.0}});
    for (const char* d : {"DATA1", "DATA2", "DATA3", "DATA4"})
        change.set(QString::fromLatin1(d), QDate(2010, 12, 31));
    RespreadTarget t = target();
    EXPECT_FALSE(ReplanAfterValueChange(t, change, {}, {}).needsDetermination());
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book), Before);
    // KWOTA11 = 18 000; KWOTA12 stays 4 200; KWOTA14 = 18 000 - 4 200 = 13 800.
    const Row plan = storedEventRow(planEvent[1]);
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA11")), 18000.0);
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA12")), 4200.0);
    EXPECT_DOUBLE_EQ(plan.num(QStringLiteral("KWOTA14")), 13800.0);
}

TEST_F(PlanRespreadTest, LastMonthActingFromTheNextMonthKeepsThePlans)
{
    for (const char* d : {"DATA1", "DATA2", "DATA3", "DATA4"})
        change.set(QString::fromLatin1(d), QDate(2010, 12, 10));
    // Dated 10 December but acting from the next month, the change reaches no month of 2010: rows,
    // snapshots and the plan event total KWOTA11 stay as stored.
    change.set(QStringLiteral("LONG1"), 1);
    change.set(QStringLiteral("LONG3"), 1);
    RespreadTarget t = target();
    EXPECT_FALSE(ReplanAfterValueChange(t, change, {}, {}).needsDetermination());
    ASSERT_TRUE(save());
    EXPECT_EQ(storedAmounts(Kind::Book), Before);
    EXPECT_EQ(storedAmounts(Kind::Tax), Before);
    EXPECT_TRUE(storedSnapshots().isEmpty());
    EXPECT_DOUBLE_EQ(storedEventRow(planEvent[0]).num(QStringLiteral("KWOTA11")), 12000.0);
}

TEST_F(PlanRespreadTest, KindWithoutMonthsOfUseIsRefused)
{
    // No months of use on the edited row makes the replan throw ValidationError.
    edited.set(QStringLiteral("MIESIACE_UZYTK"), 0);
    RespreadTarget t = target();
    try {
        ReplanAfterValueChange(t, change, {}, {});
        // Reached only if nothing was thrown.
        FAIL() << "no refusal";
    } catch (const ValidationError& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).contains(QStringLiteral("nie ma miesięcy użytkowania")));
    }
}

} // namespace
} // namespace vorn::test
