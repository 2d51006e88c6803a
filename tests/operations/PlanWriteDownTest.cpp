#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/PlanWriteDown.h"
#include "store/Counters.h"
#include "store/FirmFiscalYears.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// An asset of 12 000,00 at 10 % a year on both sides (100,00 a month), depreciated since
// 2007, 3 600,00 accumulated; the 2010 plans (events 2 and 3) have January to June "T" and
// July to December "U" at 100,00. The write-down (event 600) leaves 850,00 of book value
// for the year and nothing of tax value.
class PlanWriteDownTest : public OperationFixture
{
protected:
    PlanWriteDownTest()
        : year(PlanYear::make(FirmFiscalYears(*db).fiscalYears(), 2010, QDate(2010, 7, 10)))
    {
        id = accepted({{"WART_ZAKT", 12000.0},
                       {"ZAKTUAL_UMORZ", 3600.0},
                       {"POCZ_AMORTYZACJI", QDate(2007, 1, 1)},
                       {"POD_WARTOSC_ZAKT", 12000.0},
                       {"POD_ZAKTUAL_UMORZ", 3600.0},
                       {"POD_STAWKA", 10.0},
                       {"POD_POCZ_AMORT", QDate(2007, 1, 1)}});
        for (Kind kind : {Kind::Book, Kind::Tax})
            for (int m = 1; m <= 12; ++m)
                InsertRow(*db, tables::PlanRows,
                          {{"ID", nextRow++},
                           {"ID_SRODKA", id},
                           {"ROK", 2010},
                           {"MIESIAC", m},
                           {"KWOTA", 100.0},
                           {"RODZAJ_AMORT", QString(kind == Kind::Book ? kBookKind : kTaxKind)},
                           {"UMORZENIE", QString(m <= 6 ? kPeriodWrittenOff : kPeriodPlanned)},
                           {"ID_WYDARZENIE", kind == Kind::Book ? 2 : 3}});
        asset = *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :i"),
                              {{QStringLiteral("i"), id}}, FindTable(tables::Assets));
        writeDown.set(QStringLiteral("ID"), 600);
        writeDown.set(QStringLiteral("ID_SRODKA"), id);
        writeDown.set(QStringLiteral("TYP"), EventType::WriteDown);
        writeDown.set(QStringLiteral("KWOTA3"), 850.0);
        writeDown.set(QStringLiteral("KWOTA15"), 0.0);
    }

    RespreadTarget target()
    {
        planRows = RowSet(tables::PlanRows);
        events = RowSet(tables::Events);
        snapshots = RowSet(tables::PlanSnapshots);
        return {*db, year, asset, asset, planRows, events, snapshots};
    }

    bool save()
    {
        return SaveOperation(*db, {&planRows, &events, &snapshots}, true, false, messages);
    }

    // The stored rows of the kind in 2010, one "state amount" each, January to December.
    std::vector<std::string> storedRows(Kind kind)
    {
        std::vector<std::string> out;
        for (const Row& r :
             db->rows(QStringLiteral("SELECT UMORZENIE, KWOTA FROM F00006ST WHERE ID_SRODKA = :a "
                                     "AND RODZAJ_AMORT = :k AND ROK = 2010 ORDER BY MIESIAC"),
                      {{QStringLiteral("a"), id},
                       {QStringLiteral("k"), QString(kind == Kind::Book ? kBookKind : kTaxKind)}}))
            out.push_back(QStringLiteral("%1 %2")
                              .arg(r.str(QStringLiteral("UMORZENIE")))
                              .arg(r.num(QStringLiteral("KWOTA")), 0, 'f', 2)
                              .toStdString());
        return out;
    }

    QList<Row> storedSnapshots()
    {
        return db->rows(QStringLiteral("SELECT * FROM F00022ST ORDER BY LONG6"), {},
                        FindTable(tables::PlanSnapshots));
    }

    PlanYear year;
    qint64 id = 0;
    qint64 nextRow = 1000;
    Row asset, writeDown;
    RowSet planRows{tables::PlanRows}, events{tables::Events}, snapshots{tables::PlanSnapshots};
};

const std::vector<std::string> Plan{"T 100.00", "T 100.00", "T 100.00", "T 100.00",
                                    "T 100.00", "T 100.00", "U 100.00", "U 100.00",
                                    "U 100.00", "U 100.00", "U 100.00", "U 100.00"};

TEST_F(PlanWriteDownTest, CutsBothPlansKeepsSnapshotsAndTheUndoPutsThemBack)
{
    const qint64 counterBefore = NextNumber(*db, 20);
    RespreadTarget t = target();
    // Book: January to June 600,00 leave 250,00; July and August take 100,00 each and
    // September the last 50,00: the sum is 850,00. Tax: nothing left, July on 0.
    EXPECT_DOUBLE_EQ(CapPlanAfterWriteDown(t, writeDown, Kind::Book), 850.0);
    EXPECT_DOUBLE_EQ(CapPlanAfterWriteDown(t, writeDown, Kind::Tax), 0.0);
    EXPECT_EQ(storedRows(Kind::Book), Plan) << "nothing is saved before the operation is";
    ASSERT_TRUE(save());
    EXPECT_EQ(storedRows(Kind::Book),
              (std::vector<std::string>{"T 100.00", "T 100.00", "T 100.00", "T 100.00", "T 100.00",
                                        "T 100.00", "U 100.00", "U 100.00", "U 50.00", "D 0.00",
                                        "D 0.00", "D 0.00"}));
    EXPECT_EQ(storedRows(Kind::Tax),
              (std::vector<std::string>{"T 100.00", "T 100.00", "T 100.00", "T 100.00", "T 100.00",
                                        "T 100.00", "D 0.00", "D 0.00", "D 0.00", "D 0.00",
                                        "D 0.00", "D 0.00"}));

    const QList<Row> kept = storedSnapshots();
    ASSERT_EQ(kept.size(), 2);
    // The book snapshot changes from September (9); the tax one from the start month, 0 as
    // depreciation began in 2007. Both keep twelve amounts of 100,00 and the plan event.
    const int changeMonth[2] = {9, 0};
    for (int k = 0; k < 2; ++k) {
        const Row& s = kept.at(k);
        EXPECT_EQ(s.integer(QStringLiteral("ID")), counterBefore + 1 + k);
        EXPECT_EQ(s.integer(QStringLiteral("ID_WYD")), 600);
        EXPECT_EQ(s.integer(QStringLiteral("LONG6")), k);
        EXPECT_EQ(s.integer(QStringLiteral("LONG1")), changeMonth[k]);
        EXPECT_EQ(s.integer(QStringLiteral("LONG2")), 12);
        EXPECT_EQ(s.integer(QStringLiteral("LONG3")), 2 + k);
        for (int n = 1; n <= 12; ++n)
            EXPECT_DOUBLE_EQ(s.num(QStringLiteral("KWOTA%1").arg(n)), 100.0) << n;
    }

    RespreadTarget undo = target();
    const auto monthly = [](int) { return true; };
    EXPECT_TRUE(RestoreWriteDownPlan(undo, 600, Kind::Book, monthly));
    EXPECT_TRUE(RestoreWriteDownPlan(undo, 600, Kind::Tax, monthly));
    ASSERT_TRUE(save());
    EXPECT_EQ(storedRows(Kind::Book), Plan);
    EXPECT_EQ(storedRows(Kind::Tax), Plan);
    EXPECT_TRUE(storedSnapshots().isEmpty());
}

TEST_F(PlanWriteDownTest, KindWithoutRowsIsLeftAlone)
{
    db->exec(QStringLiteral("DELETE FROM F00006ST WHERE RODZAJ_AMORT = 'P'"));
    RespreadTarget t = target();
    EXPECT_DOUBLE_EQ(CapPlanAfterWriteDown(t, writeDown, Kind::Tax), 0.0);
    EXPECT_EQ(snapshots.size(), 0);
    EXPECT_FALSE(RestoreWriteDownPlan(t, 600, Kind::Tax, [](int) { return true; }));
}

// The book plan as a write-down left it (September cut to 50,00, October on 0); the reversal
// (event 700) of 10 October 2010 lays October to December out again at 1 200 / 12 = 100,00:
// P0 = 12 - 3 = 9, nothing zeroed before October, so no take-up; S = 3 x 100 = 300,00. The
// tax kind has no rows: only a snapshot saying so.
TEST_F(PlanWriteDownTest, ReversalLaysOutTheRegularAmountsAgain)
{
    db->exec(QStringLiteral("DELETE FROM F00006ST WHERE RODZAJ_AMORT = 'P'"));
    db->exec(QStringLiteral("UPDATE F00006ST SET KWOTA = 50 WHERE MIESIAC = 9"));
    db->exec(QStringLiteral("UPDATE F00006ST SET KWOTA = 0, UMORZENIE = 'D' WHERE MIESIAC > 9"));
    year = PlanYear::make(FirmFiscalYears(*db).fiscalYears(), 2010, QDate(2010, 10, 10));
    Row reversal;
    reversal.set(QStringLiteral("ID"), 700);
    reversal.set(QStringLiteral("ID_SRODKA"), id);
    reversal.set(QStringLiteral("TYP"), EventType::WriteDownReversal);
    RespreadTarget t = target();
    const ReversalOutcome book =
        RespreadAfterReversal(t, reversal, Kind::Book, QDate(2010, 10, 10));
    EXPECT_TRUE(book.rowsExisted);
    EXPECT_DOUBLE_EQ(book.sum, 300.0);
    EXPECT_FALSE(RespreadAfterReversal(t, reversal, Kind::Tax, QDate(2010, 10, 10)).rowsExisted);
    ASSERT_TRUE(save());
    EXPECT_EQ(storedRows(Kind::Book),
              (std::vector<std::string>{"T 100.00", "T 100.00", "T 100.00", "T 100.00", "T 100.00",
                                        "T 100.00", "U 100.00", "U 100.00", "U 50.00", "U 100.00",
                                        "U 100.00", "U 100.00"}));
    const QList<Row> kept = storedSnapshots();
    ASSERT_EQ(kept.size(), 2);
    // Book: the rewrite ended on December (12); September's 50,00 and October's 0 kept.
    EXPECT_EQ(kept.at(0).integer(QStringLiteral("LONG1")), 12);
    EXPECT_EQ(kept.at(0).integer(QStringLiteral("LONG2")), 12);
    EXPECT_EQ(kept.at(0).integer(QStringLiteral("LONG3")), 2);
    EXPECT_EQ(kept.at(0).integer(QStringLiteral("LONG4")), 1);
    EXPECT_DOUBLE_EQ(kept.at(0).num(QStringLiteral("KWOTA9")), 50.0);
    EXPECT_DOUBLE_EQ(kept.at(0).num(QStringLiteral("KWOTA10")), 0.0);
    EXPECT_EQ(kept.at(1).integer(QStringLiteral("LONG6")), 1);
    EXPECT_EQ(kept.at(1).integer(QStringLiteral("LONG4")), 0);
    EXPECT_EQ(kept.at(1).integer(QStringLiteral("LONG1")), 0);
}

} // namespace
} // namespace vorn::test
