#include "OperationFixture.h"

#include "operations/Acceptance.h"
#include "operations/AssetDeletion.h"
#include "operations/DepreciationChecks.h"
#include "operations/Disposal.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/OperationRun.h"
#include "operations/PlanOperations.h"
#include "operations/Preconditions.h"
#include "operations/Revaluation.h"
#include "operations/ValueChange.h"
#include "register/AssetListQuery.h"
#include "register/AssetListRows.h"
#include "support/StoreTestEnv.h"

#include <functional>
#include <ostream>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's asset with its plans of 2010 determined from February, then liquidated or
// sold on 28 February 2010 (the day of its first planned write-off) by the operation itself.
class DisposedAssetTest : public OperationFixture
{
protected:
    qint64 disposed(QChar code)
    {
        const qint64 a = accepted();
        PlanDetermination d(place);
        EXPECT_FALSE(d.Begin(a, {}).isEmpty());
        EXPECT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        EXPECT_TRUE(d.Prepare().SaveAll().finished);
        const QDate day(2010, 2, 28);
        if (code == QLatin1Char('L')) {
            InsertRow(*db, QStringLiteral("F00015ST"),
                      {{"ID", 7},
                       {"SYMBOL", "LT"},
                       {"NAZWA", "LT"},
                       {"NUMERSTARTOWY", 1},
                       {"MASKADOKUMENTU", "$$$$/LT/####"},
                       {"NUMERAUTO", "A"},
                       {"NUMERNARAST", "N"}});
            Liquidation liquidation(place);
            EXPECT_TRUE(liquidation.Begin(a));
            EXPECT_TRUE(liquidation.Confirm({day, 0}).saved);
        } else {
            AssetSale sale(place);
            EXPECT_TRUE(sale.Begin(a));
            EXPECT_TRUE(sale.Confirm({day, QStringLiteral("FV 1/2010")}).saved);
        }
        messages.clear();
        return a;
    }
    // What the user was told: each box's text and each line of an information window;
    // questions are left out.
    QStringList told() const
    {
        QStringList out;
        for (const ScriptedMessages::Message& m : messages.messages()) {
            if (m.kind == ScriptedMessages::Kind::InfoWindow)
                out << m.window.caption + QStringLiteral(" / ") + m.window.text << m.window.info;
            else if (m.kind != ScriptedMessages::Kind::Question)
                out << m.text;
        }
        return out;
    }
};

// An operation started on the asset the user works on (`current`) or on the marked ones
// (`marked`, the asset alone); true when it went on with the asset.
using Start = std::function<bool(Workplace& place, qint64 asset)>;

struct OperationStart
{
    const char* name;
    Start start;
    const char* window = nullptr; // marked assets: the information window listing refusals
    bool deletion = false;        // refused as an asset with events, not by its state
    bool marked() const { return window != nullptr; }
};

const char* const kEventsWindow =
    "Wydarzenia / Nie można dokonać wydarzenia dla niektórych środków.";

std::vector<OperationStart> Operations()
{
    using Ids = QList<qint64>;
    return {
        {"SingleAcceptance", [](Workplace& p, qint64 a) { return SingleAcceptance(p).Begin(a); }},
        {"MarkedAcceptance",
         [](Workplace& p, qint64 a) { return !MarkedAcceptance(p).Begin({a}).isEmpty(); },
         kEventsWindow},
        {"PlanDetermination",
         [](Workplace& p, qint64 a) { return !PlanDetermination(p).Begin(a, {}).isEmpty(); }},
        {"MarkedPlanDetermination",
         [](Workplace& p, qint64 a) { return !PlanDetermination(p).Begin(a, Ids{a}).isEmpty(); },
         "Wyznaczanie planów amortyzacji / Plany amortyzacji dla niektórych środków nie mogły "
         "zostać wyznaczone."},
        {"PlanCorrection",
         [](Workplace& p, qint64 a) { return !PlanCorrection(p).Begin(a, {}).isEmpty(); }},
        {"MarkedPlanCorrection",
         [](Workplace& p, qint64 a) { return !PlanCorrection(p).Begin(a, Ids{a}).isEmpty(); },
         "Korekta planów amortyzacji / Plany amortyzacji dla niektórych środków nie mogą zostać "
         "skorygowane."},
        {"MonthlyWriteOff",
         [](Workplace& p, qint64 a) { return !MonthlyWriteOff(p).Begin(a, {}).isEmpty(); }},
        {"MarkedMonthlyWriteOff",
         [](Workplace& p, qint64 a) { return !MonthlyWriteOff(p).Begin(a, Ids{a}).isEmpty(); },
         kEventsWindow},
        {"ValueChange", [](Workplace& p, qint64 a) { return ValueChange(p).Begin(a); }},
        {"Revaluation",
         [](Workplace& p, qint64 a) { return !Revaluation(p).Begin(a, {}).isEmpty(); }},
        {"MarkedRevaluation",
         [](Workplace& p, qint64 a) { return !Revaluation(p).Begin(a, Ids{a}).isEmpty(); },
         kEventsWindow},
        {"WriteDown",
         [](Workplace& p, qint64 a) {
             OperationRun run(p);
             return CheckCurrentAsset(run, a, operations::WriteDown.check) &&
                    WriteDownTest(run, a).go;
         }},
        {"WriteDownReversal",
         [](Workplace& p, qint64 a) {
             OperationRun run(p);
             return CheckCurrentAsset(run, a, operations::WriteDownReversal.check) &&
                    ReversalTest(run, a).go;
         }},
        {"Liquidation", [](Workplace& p, qint64 a) { return Liquidation(p).Begin(a); }},
        {"Sale", [](Workplace& p, qint64 a) { return AssetSale(p).Begin(a); }},
        {"Deletion", [](Workplace& p, qint64 a) { return AssetDeletion(p).DeleteCurrent(a); },
         nullptr, true},
        {"MarkedDeletion",
         [](Workplace& p, qint64 a) { return !AssetDeletion(p).DeleteMarked({a}).isEmpty(); },
         "Usuwanie środków / Usunięcie niektórych środków nie jest możliwe.", true},
    };
}

struct DisposedCase
{
    std::string name;
    QChar code; // L liquidated, S sold
    OperationStart operation;
};

std::vector<DisposedCase> DisposedCases()
{
    std::vector<DisposedCase> out;
    for (const OperationStart& o : Operations())
        for (QChar code : {QLatin1Char('L'), QLatin1Char('S')})
            out.push_back(
                {std::string(o.name) + (code == QLatin1Char('L') ? "OfLiquidated" : "OfSold"), code,
                 o});
    return out;
}

void PrintTo(const DisposedCase& c, std::ostream* os)
{
    *os << c.name;
}

// What an operation tells of the asset: a box for the current asset; for a marked one its
// information window with a line after the asset's name.
QStringList Refusal(const DisposedCase& c, const QString& assetName)
{
    const OperationStart& o = c.operation;
    const bool liquidated = c.code == QLatin1Char('L');
    QString box = liquidated ? QStringLiteral("Środek został zlikwidowany.")
                             : QStringLiteral("Środek został sprzedany.");
    QString line = liquidated ? QStringLiteral(" - środek został zlikwidowany")
                              : QStringLiteral(" - środek został sprzedany");
    if (o.deletion) {
        box = QStringLiteral("Kartoteka wydarzeń dla tego środka nie jest pusta.");
        line = QStringLiteral(" - kartoteka wydarzeń dla tego środka nie jest pusta");
    }
    if (!o.marked())
        return {box};
    return {QString::fromUtf8(o.window), assetName + line};
}

class DisposedAssetRefusal : public DisposedAssetTest,
                             public ::testing::WithParamInterface<DisposedCase>
{
};

// A liquidated or sold asset refuses every later operation with the operation's own words,
// and keeps no lock.
TEST_P(DisposedAssetRefusal, EveryLaterOperationIsRefused)
{
    const DisposedCase& c = GetParam();
    const qint64 a = disposed(c.code);
    messages.answer(true); // a deletion of marked assets asks first
    EXPECT_FALSE(c.operation.start(place, a));
    EXPECT_EQ(told(), Refusal(c, name(a)));
    EXPECT_TRUE(locksOf(a).isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST WHERE ID = :a"),
                         {{QStringLiteral("a"), a}})
                  .toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisposedAssetRefusal, ::testing::ValuesIn(DisposedCases()),
                         [](const auto& info) { return info.param.name; });

// The browser lists a disposed asset through the year of its disposal and leaves it out of
// every later year.
TEST_F(DisposedAssetTest, LeavesTheBrowsersListAfterTheYearOfItsDate)
{
    InsertRow(*db, QStringLiteral("F00001ST"),
              {{"ID", 3},
               {"ROK", 2011},
               {"DATA_POCZ", QDate(2011, 1, 1)},
               {"DATA_KONCA", QDate(2011, 12, 31)},
               {"ZAMKNIETYDO", QDate(2010, 12, 31)}});
    const qint64 kept = accepted();
    const qint64 liquidated = disposed(QLatin1Char('L'));
    const qint64 sold = disposed(QLatin1Char('S'));
    const auto listed = [&](int rok) {
        setYear(rok);
        return AssetListReader(*db).ids(AssetListQuery(place.year));
    };
    EXPECT_EQ(listed(2010), (QList<qint64>{kept, liquidated, sold}));
    EXPECT_EQ(listed(2011), QList<qint64>{kept});
}

} // namespace
