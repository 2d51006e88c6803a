/*
 * Tests PlaceChange from start to end. Begin locks the assets with code 'M', the date question
 * checks the date against the year and each asset, and ChoosePlace writes a type-11 event and the
 * new place. The tests also cover lock release, the hand-over protocol, the accounting order and
 * the number of commits. A single current asset is refused with message boxes and questions.
 * Marked assets are instead reported as lines of the run, and the other assets still move. The
 * tests drive each PlaceChange in the order Begin, then dateQuestion().Confirm, then ChoosePlace.
 */
#include "CommitCounter.h"
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/PlaceChange.h"
#include "operations/PlanOperations.h"
#include "postings/AccountingOrders.h"
#include "support/StoreTestEnv.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <ostream>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

const QDate kFeb15(2010, 2, 15);
const QDate kMar15(2010, 3, 15);
// A depreciation start on 1 December lies after every test date, so the checks against the start
// dates pass.
const QDate kDec1(2010, 12, 1);

// The fixture's firm: assets at place 1 ("Miejsce 1"), moved to place 2.
class PlaceChangeTest : public OperationFixture
{
protected:
    void determine(qint64 asset)
    {
        PlanDetermination d(place);
        // If an assertion fails here, only this helper returns and the calling test goes on to the
        // next step.
        ASSERT_FALSE(d.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(QDate(2010, 2, 1)));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    // An accepted asset whose starts of depreciation lie in December: any date of the year
    // before them passes.
    qint64 movable(const QVariantMap& values = {})
    {
        // The caller's values are applied after these, so a test can still move one of the start
        // dates back.
        QVariantMap v{{"POCZ_AMORTYZACJI", kDec1}, {"POD_POCZ_AMORT", kDec1}};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            v.insert(it.key(), it.value());
        return accepted(v);
    }
    Row stored(qint64 asset)
    {
        // This dereferences the first row without a check, so the asset must exist.
        return *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                             {{QStringLiteral("a"), asset}});
    }
    QList<Row> moves(qint64 asset)
    {
        // Moves are the type-11 events. MoveWritesTheOldAndNewPlaceAndTheAssetFollows checks that
        // ChoosePlace writes one of these.
        return db->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :a AND TYP = 11 "
                                       "ORDER BY ID"),
                        {{QStringLiteral("a"), asset}});
    }
    int locksOfUser()
    {
        // This counts ANNA's locks on every asset and under every code, not only the locks of this
        // operation.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST WHERE IDUZK = 'ANNA'"))
            .toInt();
    }
};

// --- the date against the assets ------------------------------------------------------

struct DateCase
{
    // This name is also used as the gtest test name, so it may contain only letters and digits.
    const char* name;
    QVariantMap asset; // the fixture's asset (accepted 1 February, starts 1 February) changed
    bool planned;      // plans of 2010 determined on 1 February (next write-off: February)
    int eventOnMar1;   // an event of this type on 1 March; 0: none
    bool marked;       // the asset marked, not the current one
    QDate date;
    std::vector<bool> answers;
    bool passes;
    QString told; // single: the boxes and questions; marked: the information window's lines
};

// gtest prints a failing case by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const DateCase& c)
{
    return os << c.name;
}

const QString kOutside = QStringLiteral("Data spoza bieżącego roku obrachunkowego.");
const QString kClosed = QStringLiteral("Data z zamkniętego miesiąca.");
const QString kBookStart =
    QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji księgowej.");
const QString kTaxStart =
    QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji podatkowej.");
const QString kBookQuestion =
    QStringLiteral("Data zmiany miejsca użytkowania przekracza datę rozpoczęcia amortyzacji "
                   "księgowej.\r\nCzy chcesz zmienić datę rozpoczęcia amortyzacji księgowej na "
                   "datę zmiany miejsca użytkowania ?");
// 28-02-2010 is the end of February, the first month written off under plans determined on 1
// February.
const QString kNextQuestion = QStringLiteral(
    "Data operacji przekracza datę kolejnego planowanego umorzenia.\r\nData kolejnego "
    "umorzenia : 28-02-2010\r\nCzy chcesz kontynuować ?");
// 01-03-2010 is the date of the event that the cases with eventOnMar1 add.
const QString kLater = QStringLiteral("Data wydarzenia poprzedza daty kolejnych wydarzeń.\r\nData "
                                      "ostatniej operacji : 01-03-2010");

// Book written off whole: 1 200,00 of 1 200,00.
const QVariantMap kBookDone{{"ZAKTUAL_UMORZ", 1200.0}, {"POD_POCZ_AMORT", kDec1}};

std::vector<DateCase> DateCases()
{
    // taxLate moves only POCZ_AMORTYZACJI to December, so 15 February passes only POD_POCZ_AMORT
    // (1 February), and the message given is kTaxStart.
    const QVariantMap taxLate{{"POCZ_AMORTYZACJI", kDec1}};
    // METODA_AMORT "J" together with a type-4 event on 1 March means no start question is asked. A
    // single asset is refused with kLater, and a marked asset on 1 March passes.
    QVariantMap oneOffDone = kBookDone;
    oneOffDone.insert("METODA_AMORT", "J");
    return {
        {"BeforeTheYear", {}, true, 0, false, QDate(2009, 12, 31), {}, false, kOutside},
        {"AfterTheYear", {}, true, 0, false, QDate(2011, 1, 1), {}, false, kOutside},
        {"OnTheLastClosedDay", {}, true, 0, false, QDate(2010, 1, 31), {}, false, kClosed},
        {"MarkedOnTheLastClosedDay", {}, true, 0, true, QDate(2010, 1, 31), {}, false, kClosed},
        // Without a plan, the day of the start itself is not after it.
        {"OnTheStartWithoutPlan", {}, false, 0, false, QDate(2010, 2, 1), {}, true, {}},
        {"AfterTheBookStartWithoutPlan", {}, false, 0, false, kFeb15, {}, false, kBookStart},
        {"AfterTheTaxStartWithoutPlan", taxLate, false, 0, false, kFeb15, {}, false, kTaxStart},
        // A book side written off whole may have its start moved to the date.
        {"BookDoneStartMoved", kBookDone, false, 0, false, kFeb15, {true}, true, kBookQuestion},
        {"BookDoneStartKept", kBookDone, false, 0, false, kFeb15, {false}, false, kBookQuestion},
        {"OneOffWrittenOffIsNotAsked", oneOffDone, false, 4, false, kFeb15, {}, false, kLater},
        {"PastTheNextWriteOffGoesOn", {}, true, 0, false, kMar15, {true}, true, kNextQuestion},
        {"PastTheNextWriteOffStops", {}, true, 0, false, kMar15, {false}, false, kNextQuestion},
        {"EventAfterTheDate", {}, true, 11, false, kFeb15, {}, false, kLater},
        {"MarkedAfterTheStartsWithoutPlan",
         taxLate,
         false,
         0,
         true,
         kFeb15,
         {},
         false,
         QStringLiteral("Środek 1- data operacji przekracza daty rozpoczęcia amortyzacji")},
        {"MarkedOneOffWrittenOffPasses",
         oneOffDone,
         false,
         4,
         true,
         QDate(2010, 3, 1),
         {},
         true,
         {}},
        {"MarkedPastTheNextWriteOff",
         {},
         true,
         0,
         true,
         kMar15,
         {},
         false,
         QStringLiteral("Środek 1- data operacji przekracza datę kolejnego planowanego umorzenia")},
        {"MarkedEventAfterTheDate",
         {},
         true,
         11,
         true,
         kFeb15,
         {},
         false,
         QStringLiteral("Środek 1- data operacji poprzedza daty kolejnych operacji")},
        {"MarkedWithinThePlan", {}, true, 0, true, kFeb15, {}, true, {}},
    };
}

class PlaceChangeDateTest : public PlaceChangeTest, public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(PlaceChangeDateTest, TellsWhyTheDateDoesNotSuit)
{
    const DateCase& c = GetParam();
    const qint64 a = accepted(c.asset);
    if (c.planned)
        determine(a);
    if (c.eventOnMar1)
        event(a, c.eventOnMar1, QDate(2010, 3, 1));
    messages.clear();
    // Answers are queued in the order the questions come. The test then expects every answer to be
    // used, so each case lists exactly the answers its questions take.
    for (bool yes : c.answers)
        messages.answer(yes);
    PlaceChange change(place);
    // In both modes Begin returns the asset's ID, whether the asset is current or marked.
    ASSERT_EQ(change.Begin(a, c.marked ? QList<qint64>{a} : QList<qint64>{}), QList<qint64>{a});
    EXPECT_EQ(change.dateQuestion().Confirm(c.date), c.passes);
    // Marked cases are read from the run's lines. The exception is the year and closed-month
    // refusals, which start with "Data" and still come as messages. An empty expected text in a
    // marked case reads the lines, and they must then be empty.
    const QStringList told = c.marked && !c.told.startsWith(QStringLiteral("Data"))
                                 ? change.run().lines()
                                 : messages.texts();
    EXPECT_EQ(told.join(QLatin1Char('|')), c.told);
    EXPECT_EQ(messages.unusedAnswers(), 0);
    // A refused date leaves no asset kept out for the next try.
    if (!c.passes) {
        EXPECT_EQ(change.run().planB.Count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceChangeDateTest, ::testing::ValuesIn(DateCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaceChangeTest, StartMovedToTheDateIsSavedWithTheMove)
{
    // kBookDone sets ZAKTUAL_UMORZ equal to WART_ZAKT (1 200,00), and its tax start is 1 December.
    // So only the book start is passed by 15 February, and the queued yes answers its question.
    const qint64 a = accepted(kBookDone);
    messages.answer(true);
    PlaceChange change(place);
    ASSERT_EQ(change.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
    ASSERT_TRUE(change.ChoosePlace(2).saved);
    // The book start is saved with the move. POD_POCZ_AMORT keeps its December date.
    EXPECT_EQ(stored(a).date(QStringLiteral("POCZ_AMORTYZACJI")), kFeb15);
    EXPECT_EQ(stored(a).date(QStringLiteral("POD_POCZ_AMORT")), kDec1);
}

// --- the place chosen ---------------------------------------------------------------------

TEST_F(PlaceChangeTest, MoveWritesTheOldAndNewPlaceAndTheAssetFollows)
{
    const qint64 a = movable({{"ZAKTUAL_UMORZ", 130.0}});
    PlaceChange change(place);
    ASSERT_EQ(change.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
    const PlaceChangeOutcome out = change.ChoosePlace(2);
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(out.moved, QList<qint64>{a});
    EXPECT_EQ(stored(a).integer(QStringLiteral("IDUZYT")), 2);
    const QList<Row> events = moves(a);
    ASSERT_EQ(events.size(), 1);
    const Row& e = events.first();
    EXPECT_EQ(e.integer(QStringLiteral("ID")), out.events.value(0));
    EXPECT_EQ(e.date(QStringLiteral("DATA1")), kFeb15);
    // LONG1 holds the old place (1) and LONG3 the new place (2). KWOTA1 is the default WART_ZAKT
    // of 1 200,00, and KWOTA2 is the 130,00 given as ZAKTUAL_UMORZ.
    EXPECT_EQ(e.integer(QStringLiteral("LONG1")), 1);
    EXPECT_EQ(e.integer(QStringLiteral("LONG3")), 2);
    EXPECT_EQ(e.num(QStringLiteral("KWOTA1")), 1200.0);
    EXPECT_EQ(e.num(QStringLiteral("KWOTA2")), 130.0);
    EXPECT_TRUE(
        e.str(QStringLiteral("KOMENTARZ"))
            .endsWith(QStringLiteral("Zmiana miejsca użytkowania z Miejsce 1 na Miejsce 2")));
    EXPECT_EQ(locksOfUser(), 0);
}

TEST_F(PlaceChangeTest, SingleAssetAlreadyThereIsRefusedAndAnotherPlaceMayBeChosen)
{
    const qint64 a = movable();
    PlaceChange change(place);
    ASSERT_EQ(change.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
    // The refusal writes no event and keeps the 'M' lock, so the same PlaceChange can go on to
    // choose place 2.
    EXPECT_FALSE(change.ChoosePlace(1).saved);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Wybrane miejsce jest miejscem aktualnego użytkowania.")});
    EXPECT_TRUE(moves(a).isEmpty());
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:M")});
    EXPECT_TRUE(change.ChoosePlace(2).saved);
    EXPECT_EQ(stored(a).integer(QStringLiteral("IDUZYT")), 2);
}

TEST_F(PlaceChangeTest, MarkedAssetAlreadyThereIsListedAndTheOthersMove)
{
    const qint64 a = movable();
    const qint64 b = movable({{"IDUZYT", 2}});
    const qint64 c = movable();
    PlaceChange change(place);
    // The assets come back in ID order, not in the order they were marked.
    ASSERT_EQ(change.Begin(0, {c, b, a}), (QList<qint64>{a, b, c}));
    ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
    const PlaceChangeOutcome out = change.ChoosePlace(2);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(out.moved, (QList<qint64>{a, c}));
    // b is the second asset made, so its line starts with "Środek 2".
    EXPECT_EQ(change.run().lines(),
              QStringList{QStringLiteral("Środek 2- wybrane miejsce jest miejscem aktualnego "
                                         "użytkowania")});
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first().caption, QStringLiteral("Zmiana miejsca użytkowania"));
    EXPECT_EQ(
        windows.first().text,
        QStringLiteral("Zmiana miejsca użytkowania dla niektórych środków nie była możliwa."));
    EXPECT_EQ(moves(a).size(), 1);
    EXPECT_TRUE(moves(b).isEmpty());
    EXPECT_EQ(moves(c).size(), 1);
    EXPECT_EQ(stored(c).integer(QStringLiteral("IDUZYT")), 2);
}

// Every marked asset already at the place chosen: nothing is saved, and another place may be
// chosen for all of them.
TEST_F(PlaceChangeTest, MarkedAssetsAllThereMayBeGivenAnotherPlace)
{
    const qint64 a = movable({{"IDUZYT", 2}});
    const qint64 b = movable({{"IDUZYT", 2}});
    PlaceChange change(place);
    ASSERT_EQ(change.Begin(0, {a, b}), (QList<qint64>{a, b}));
    ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
    // All marked assets are already at place 2, so nothing is saved, and each asset gets one line.
    EXPECT_FALSE(change.ChoosePlace(2).saved);
    EXPECT_EQ(change.run().lines().size(), 2);
    const PlaceChangeOutcome out = change.ChoosePlace(1);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(out.moved, (QList<qint64>{a, b}));
    EXPECT_EQ(stored(b).integer(QStringLiteral("IDUZYT")), 1);
}

TEST_F(PlaceChangeTest, MarkedAssetRefusedByTheDateKeepsItsPlace)
{
    const qint64 a = movable();
    const qint64 late = movable();
    // late has a move on 1 March, after the 15 February date. Because late is marked, the date
    // still passes, and only late stays at its place.
    event(late, 11, QDate(2010, 3, 1));
    PlaceChange change(place);
    ASSERT_EQ(change.Begin(0, {a, late}).size(), 2);
    ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
    const PlaceChangeOutcome out = change.ChoosePlace(2);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(out.moved, QList<qint64>{a});
    EXPECT_EQ(stored(late).integer(QStringLiteral("IDUZYT")), 1);
}

TEST_F(PlaceChangeTest, EventsGoToTheHandOverProtocolOnlyWhenItIsAskedFor)
{
    // Both rounds share one fixture, so the second round uses a new asset with the next ID.
    for (bool protocol : {false, true}) {
        const qint64 a = movable();
        PlaceChange change(place);
        ASSERT_EQ(change.Begin(a, {}), QList<qint64>{a});
        // The second argument of Confirm asks for the protocol. handOverEvents is expected to
        // equal out.events only when that argument is true.
        ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15, protocol));
        const PlaceChangeOutcome out = change.ChoosePlace(2);
        ASSERT_TRUE(out.saved);
        EXPECT_EQ(change.protocolRequested(), protocol);
        EXPECT_EQ(change.handOverEvents(), protocol ? out.events : QList<qint64>{});
    }
}

TEST_F(PlaceChangeTest, WithoutTheRightNothingIsLocked)
{
    // Without right 19, Begin returns nothing, shows the refusal text and takes no lock.
    rights.missing = {19};
    const qint64 a = movable();
    PlaceChange change(place);
    EXPECT_TRUE(change.Begin(a, {}).isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
    EXPECT_EQ(locksOfUser(), 0);
}

// --- locks --------------------------------------------------------------------------------

// The date dialog cancelled ends every lock of the user, also those of another operation.
TEST_F(PlaceChangeTest, CancelledDateReleasesAllLocksOfTheUser)
{
    const qint64 a = movable();
    const qint64 other = movable();
    lockBy(QStringLiteral("ANNA"), other, QLatin1Char('U'));
    lockBy(QStringLiteral("PIOTR"), other, QLatin1Char('A'));
    PlaceChange change(place);
    ASSERT_EQ(change.Begin(0, {a}), QList<qint64>{a});
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:M")});
    // Cancelling releases ANNA's 'U' on other, which belongs to another operation. PIOTR's lock
    // stays.
    change.dateQuestion().Cancel();
    EXPECT_EQ(locksOfUser(), 0);
    EXPECT_EQ(locksOf(other), QStringList{QStringLiteral("PIOTR:A")});
}

TEST_F(PlaceChangeTest, LocksEndWithTheOperationWhateverItsEnd)
{
    const qint64 a = movable();
    {
        // The block ends before ChoosePlace is called, so only the destruction of change can
        // release the lock.
        PlaceChange change(place);
        ASSERT_EQ(change.Begin(0, {a}), QList<qint64>{a});
        ASSERT_TRUE(change.dateQuestion().Confirm(kFeb15));
        EXPECT_EQ(locksOfUser(), 1);
    }
    EXPECT_EQ(locksOfUser(), 0);
}

// --- the accounting order -----------------------------------------------------------------

class ConfirmingFace : public OrderDialogFace
{
public:
    OrderDialogResult Show(OrderDraft& draft) override
    {
        // The proposal is confirmed unchanged. Any field that Confirm reports as wrong counts as a
        // cancelled dialog.
        return draft.Confirm(draft.proposal()) == OrderField::None ? OrderDialogResult::Made
                                                                   : OrderDialogResult::Cancelled;
    }
};

// The scheme "PRZENIESIENIA" moves the value (1 200,00) and the accumulated depreciation
// (130,00) from the old place's analytic account ("7") to the new one's ("8").
TEST_F(PlaceChangeTest, MoveIsPostedInTheOrderOffered)
{
    InsertOrderNumbering(*db);
    // With analytic numbers 7 and 8, the order below shows that "&&" takes the new place and "%%"
    // the old one, padded to two digits. For example, '7' becomes "07", so the value moves from
    // 010-07 to 010-08.
    db->exec(QStringLiteral("UPDATE F00003ST SET NRANALIT = '7' WHERE ID = 1"));
    db->exec(QStringLiteral("UPDATE F00003ST SET NRANALIT = '8' WHERE ID = 2"));
    InsertPostingScheme(
        *db, 1, QStringLiteral("PRZENIESIENIA"),
        {{11, "O", "010-&&", "010-%%", "Wartość #"}, {11, "H", "071-%%", "071-&&", "Umorzenie #"}});
    const qint64 a = movable({{"ZAKTUAL_UMORZ", 130.0}});
    ConfirmingFace face;
    PlaceChange change(place);
    change.run().SetOrderAnswers(OrderAnswers{{true, false}, &face});
    ASSERT_EQ(change.Begin(a, {}), QList<qint64>{a});
    ASSERT_TRUE(change.dateQuestion().Confirm(QDate(2010, 3, 10)));
    const PlaceChangeOutcome out = change.ChoosePlace(2);
    ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(out.order);
    // The expected order number carries the year and month of the 10 March date and the sequence
    // number 0001.
    EXPECT_EQ(out.order->number, QStringLiteral("2010/03/PK/0001"));
    const QList<Row> lines =
        db->rows(QStringLiteral("SELECT KONTOWN, KONTOMA, KWOTA, OPERACJA FROM F00009ST WHERE "
                                "IDPK = :id ORDER BY ID"),
                 {{"id", out.order->id}});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].str(QStringLiteral("KONTOWN")), QStringLiteral("010-08"));
    EXPECT_EQ(lines[0].str(QStringLiteral("KONTOMA")), QStringLiteral("010-07"));
    EXPECT_EQ(lines[0].num(QStringLiteral("KWOTA")), 1200.00);
    EXPECT_EQ(lines[0].str(QStringLiteral("OPERACJA")), QStringLiteral("Wartość Środek 1"));
    EXPECT_EQ(lines[1].str(QStringLiteral("KONTOWN")), QStringLiteral("071-07"));
    EXPECT_EQ(lines[1].str(QStringLiteral("KONTOMA")), QStringLiteral("071-08"));
    EXPECT_EQ(lines[1].num(QStringLiteral("KWOTA")), 130.00);
    // The move event keeps the order's ID in LONG2.
    EXPECT_EQ(moves(a).first().integer(QStringLiteral("LONG2")), out.order->id);
}

// --- many assets --------------------------------------------------------------------------

// The commits of moving the marked assets, from the shared check to the save.
int CommitsOfMoving(Database& db, Workplace& place, const QList<qint64>& ids)
{
    // The counter counts only the commits made from this point until commits() is called.
    const CommitCounter counter(db);
    PlaceChange change(place);
    EXPECT_EQ(change.Begin(0, ids), ids);
    EXPECT_TRUE(change.dateQuestion().Confirm(kFeb15));
    EXPECT_TRUE(change.ChoosePlace(2).saved);
    return counter.commits();
}

TEST_F(PlaceChangeTest, SaveCommitsAsOftenForFortyAssetsAsForTwo)
{
    // This test needs an SQLite file because the commits are counted only there.
    if (!OnSqliteFile(*db))
        GTEST_SKIP() << "commits are counted on an SQLite file";
    QList<qint64> two, forty;
    for (int i = 0; i < 2; ++i)
        two << movable();
    for (int i = 0; i < 40; ++i)
        forty << movable();
    const int few = CommitsOfMoving(*db, place, two);
    const int many = CommitsOfMoving(*db, place, forty);
    // Equal counts for 2 and 40 assets mean the number of commits in the save does not grow with
    // the number of assets.
    EXPECT_EQ(many, few);
    for (qint64 id : forty)
        EXPECT_EQ(stored(id).integer(QStringLiteral("IDUZYT")), 2);
}

} // namespace
