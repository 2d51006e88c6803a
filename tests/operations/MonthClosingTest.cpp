/*
 * Tests MonthClosing. Begin checks the right and takes the closing's lock, the F00012ST row with
 * ID -1. It then lists the twelve months of the working year with their state. Close and
 * ReopenLast move the closed-to date in F00001ST or refuse with a message. A table of cases
 * combines the starting closed-to dates, what other users or assets hold and the step taken. Each
 * case checks the last message, the stored date, and that none of the user's locks remain. Further
 * tests check that operations dated in a closed month are refused, also on a workstation that read
 * its year earlier, and that two workstations close a month only once.
 */
#include "OperationFixture.h"

#include "operations/Acceptance.h"
#include "operations/MonthClosing.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlanOperations.h"
#include "support/StoreTestEnv.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// CloseSecondOpen passes firstOpen() + 1 to Close, and ReopenLast calls ReopenLast instead of
// Close.
enum class Step
{
    CloseFirstOpen,
    CloseSecondOpen,
    ReopenLast
};

// What else the firm holds before the closing.
enum class Holding
{
    Nothing,
    AssetWithFebruaryOpen,
    SoldAssetWithFebruaryOpen,
    OtherUserHoldsALock,
    OtherUserIsClosing
};

struct ClosingCase
{
    const char* name;
    int workingYear;
    QDate closedTo;      // written to every fiscal year
    QDate year2009Until; // the 2009 row alone afterwards, when valid
    // The extra data arrange() stores before the closing begins.
    Holding holds;
    Step step;
    const char* told; // the last box
    // The working year's closed-to date expected after the step.
    QDate closedAfter;
};

// Lets gtest show a failing case by its name.
void PrintTo(const ClosingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonthClosingCases : public OperationFixture, public ::testing::WithParamInterface<ClosingCase>
{
protected:
    // With rok 0, every fiscal year row gets the date, and otherwise only the given year's row
    // does.
    void closeTo(const QDate& date, int rok = 0)
    {
        db->exec(QStringLiteral("UPDATE F00001ST SET ZAMKNIETYDO = :d") +
                     (rok ? QStringLiteral(" WHERE ROK = :r") : QString()),
                 rok ? QVariantMap{{QStringLiteral("d"), date}, {QStringLiteral("r"), rok}}
                     : QVariantMap{{QStringLiteral("d"), date}});
    }
    void arrange(Holding holds)
    {
        switch (holds) {
        case Holding::Nothing:
            break;
        case Holding::AssetWithFebruaryOpen: {
            const qint64 a = accepted();
            // January is already written off ("T") while February is still planned ("U"), so
            // February has a pending operation.
            planRow(a, QLatin1Char('B'), 2010, 1, QLatin1Char('T'));
            planRow(a, QLatin1Char('B'), 2010, 2, QLatin1Char('U'));
            break;
        }
        case Holding::SoldAssetWithFebruaryOpen:
            // The same pending February row, on an asset stored with KOD "S".
            planRow(accepted({{"KOD", "S"}}), QLatin1Char('B'), 2010, 2, QLatin1Char('U'));
            break;
        case Holding::OtherUserHoldsALock:
            // A lock held by another user on asset 7.
            lockBy(QStringLiteral("PIOTR"), 7, QLatin1Char('U'));
            break;
        case Holding::OtherUserIsClosing:
            // A row with ID -1 is the closing's own lock, as the list test shows for the current
            // user, so here another user appears to be closing.
            InsertRow(*db, QStringLiteral("F00012ST"),
                      {{"ID", -1}, {"IDUZK", "PIOTR"}, {"IDSRODKA", -1}});
            break;
        }
    }
    // The year's closed-to date; firstRow is dereferenced, so the year's row has to exist.
    QDate stored(int rok)
    {
        return db
            ->firstRow(QStringLiteral("SELECT ZAMKNIETYDO FROM F00001ST WHERE ROK = :r"),
                       {{QStringLiteral("r"), rok}})
            ->date(QStringLiteral("ZAMKNIETYDO"));
    }
};

// The three closed-to dates the cases use: the end of 2009, the end of January and the end of
// February 2010.
const QDate kEnd2009(2009, 12, 31);
const QDate kJan(2010, 1, 31);
const QDate kFeb(2010, 2, 28);

// In ReopenNextYearFirstMonthClosed every row holds 31 January 2010, so reopening December 2009 is
// refused and nothing moves. In ReopenLastMonthOfTheYear, reopening December 2009 moves it back to
// 30 November. In PreviousYearNotClosedToItsEnd only the 2009 row is set back to 30 November, so
// January 2010 cannot be closed.
const ClosingCase kCases[] = {
    {"NothingClosedClosesJanuary",
     2010,
     kEnd2009,
     {},
     Holding::Nothing,
     Step::CloseFirstOpen,
     "Wybrany miesiąc został zamknięty.",
     kJan},
    {"SecondOpenMonthIsNotTheFirst",
     2010,
     kJan,
     {},
     Holding::Nothing,
     Step::CloseSecondOpen,
     "Nie jest to pierwszy niezamknięty miesiąc.",
     kJan},
    {"PlannedWriteOffBlocks",
     2010,
     kJan,
     {},
     Holding::AssetWithFebruaryOpen,
     Step::CloseFirstOpen,
     "Nie wszystkie operacje zaplanowane na ten miesiąc\r\nzostały dokonane.",
     kJan},
    {"SoldAssetDoesNotBlock",
     2010,
     kJan,
     {},
     Holding::SoldAssetWithFebruaryOpen,
     Step::CloseFirstOpen,
     "Wybrany miesiąc został zamknięty.",
     kFeb},
    {"OtherUserHoldingALock",
     2010,
     kJan,
     {},
     Holding::OtherUserHoldsALock,
     Step::CloseFirstOpen,
     "Inni użytkownicy zmieniają dane.",
     kJan},
    {"ReopenNextYearFirstMonthClosed",
     2009,
     kJan,
     {},
     Holding::Nothing,
     Step::ReopenLast,
     "Pierwszy miesiąc kolejnego roku obrachunkowego nie został otwarty.",
     kJan},
    {"ReopenLastClosed",
     2010,
     kFeb,
     {},
     Holding::Nothing,
     Step::ReopenLast,
     "Miesiąc \"Luty\" dla 2010 roku został otworzony.",
     kJan},
    {"ReopenLastMonthOfTheYear",
     2009,
     kEnd2009,
     {},
     Holding::Nothing,
     Step::ReopenLast,
     "Miesiąc \"Grudzień\" dla 2009 roku został otworzony.",
     QDate(2009, 11, 30)},
    {"PreviousYearNotClosedToItsEnd", 2010, kEnd2009, QDate(2009, 11, 30), Holding::Nothing,
     Step::CloseFirstOpen, "Ostatni miesiąc poprzedniego roku obrachunkowego nie został zamknięty.",
     kEnd2009},
    {"AnotherUserIsClosing",
     2010,
     kJan,
     {},
     Holding::OtherUserIsClosing,
     Step::CloseFirstOpen,
     "Inny użytkownik zamyka miesiąc. Spróbuj później.",
     kJan},
};

TEST_P(MonthClosingCases, ClosesOrTellsWhyNot)
{
    const ClosingCase& c = GetParam();
    // The date goes to every year first, and then the 2009 row alone when the case sets it.
    closeTo(c.closedTo);
    if (c.year2009Until.isValid())
        closeTo(c.year2009Until, 2009);
    setYear(c.workingYear);
    arrange(c.holds);
    // Answers yes to the confirmation question that closing or reopening asks.
    messages.answers({true});
    {
        MonthClosing closing(place);
        // When Begin refuses, its refusal is the last message, and no step is taken.
        if (closing.Begin()) {
            const int first = closing.firstOpen();
            if (c.step == Step::ReopenLast)
                closing.ReopenLast();
            else
                closing.Close(c.step == Step::CloseFirstOpen ? first : first + 1);
        }
    }
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().last().text, QString::fromUtf8(c.told));
    // The check runs after the closing's scope ends, so whatever the object releases on leaving is
    // already gone.
    EXPECT_EQ(stored(c.workingYear), c.closedAfter);
    // The closing's own lock and every other lock of the user are gone.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST WHERE IDUZK = 'ANNA'")).toInt(),
        0);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, MonthClosingCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MonthClosingTest : public MonthClosingCases
{
protected:
    // Plans the asset from 1 February, as the write-down tests do.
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
    // Closes the first open month with the question answered yes; it is false when Begin or Close
    // refuses.
    bool closeNext()
    {
        messages.clear();
        messages.answers({true});
        MonthClosing closing(place);
        return closing.Begin() && closing.Close(closing.firstOpen());
    }
};

TEST_F(MonthClosingTest, ListsTheMonthsOfTheYearWithTheirState)
{
    MonthClosing closing(place);
    ASSERT_TRUE(closing.Begin());
    // The months are indexed from 0, so with the fixture closed to 31 January, January (0) is
    // closed and February (1) is the first open month.
    ASSERT_EQ(closing.months().size(), 12);
    EXPECT_TRUE(closing.months().at(0).closed);
    EXPECT_FALSE(closing.months().at(1).closed);
    EXPECT_EQ(closing.firstOpen(), 1);
    EXPECT_EQ(closing.lastClosed(), 0);
    // While the window is open the user holds the closing's lock.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT IDUZK FROM F00012ST WHERE ID = -1")).toString(),
              QStringLiteral("ANNA"));
}

TEST_F(MonthClosingTest, NeedsItsRight)
{
    // Right 72 is missing, so Begin refuses with the rights message and stores no lock.
    rights.missing = {72};
    MonthClosing closing(place);
    EXPECT_FALSE(closing.Begin());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

TEST_F(MonthClosingTest, MonthWaitsForItsWriteOffThenRefusesOperationsDatedInIt)
{
    const qint64 a = accepted();
    determine(a);
    // February is planned but not yet written off, so the closing is refused and the date stays at
    // January.
    EXPECT_FALSE(closeNext());
    EXPECT_EQ(stored(2010), kJan);

    writeOff(a, kFeb);
    ASSERT_TRUE(closeNext());
    // The workplace's in-memory year follows the new date.
    EXPECT_EQ(place.year.ClosedTo, kFeb);
    EXPECT_EQ(stored(2009), kFeb); // one date for the whole firm

    const QString closed = QStringLiteral("Data z zamkniętego miesiąca.");
    {
        messages.clear();
        // A new asset that is not yet accepted, so acceptance can be tried on a February date.
        const qint64 fresh = asset();
        MarkedAcceptance acceptance(place);
        ASSERT_FALSE(acceptance.Begin({fresh}).isEmpty());
        EXPECT_FALSE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 15)));
        EXPECT_TRUE(messages.texts().contains(closed));
    }
    {
        messages.clear();
        const qint64 unplanned = accepted();
        PlanDetermination d(place);
        ASSERT_FALSE(d.Begin(unplanned, {}).isEmpty());
        // An accepted asset without a plan cannot be planned from the closed February either.
        EXPECT_FALSE(d.dateQuestion().Confirm(kFeb));
        EXPECT_TRUE(messages.texts().contains(closed));
    }
    {
        messages.clear();
        MonthlyWriteOff w(place);
        ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
        // A write-off dated in the closed month is refused as every operation is.
        EXPECT_FALSE(w.ConfirmDate(kFeb));
        EXPECT_EQ(messages.texts(), QStringList{kDateInClosedMonth});
    }
}

// A workstation that read its year before another closed February is still refused: the
// closed-to date is read again when an operation checks its date.
TEST_F(MonthClosingTest, WorkstationThatReadItsYearBeforeTheClosingIsRefusedToo)
{
    const qint64 a = accepted();
    determine(a);
    const qint64 unplanned = accepted();
    const qint64 fresh = asset();
    ScriptedMessages piotrSees;
    // A second workplace for another user that starts with the same year, whose ClosedTo is later
    // seen to diverge from place.year.
    Workplace piotr{
        *db,    nullptr,   place.year, {QStringLiteral("PIOTR"), QStringLiteral("Piotr")},
        rights, piotrSees, nullptr};
    writeOff(a, kFeb);
    ASSERT_TRUE(closeNext());
    ASSERT_EQ(piotr.year.ClosedTo, kJan); // what the other workstation still holds

    const QString closed = QStringLiteral("Data z zamkniętego miesiąca.");
    {
        MarkedAcceptance acceptance(piotr);
        ASSERT_FALSE(acceptance.Begin({fresh}).isEmpty());
        EXPECT_FALSE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 15)));
    }
    {
        PlanDetermination d(piotr);
        ASSERT_FALSE(d.Begin(unplanned, {}).isEmpty());
        EXPECT_FALSE(d.dateQuestion().Confirm(kFeb));
    }
    {
        MonthlyWriteOff w(piotr);
        ASSERT_EQ(w.Begin(a, {}), QList<qint64>{a});
        EXPECT_FALSE(w.ConfirmDate(kFeb));
    }
    // Each of the three operations on Piotr's workplace is refused with the closed-month message.
    EXPECT_EQ(piotrSees.texts(), QStringList({closed, closed, closed}));
    // After the checks, Piotr's year holds the date read again from the database.
    EXPECT_EQ(piotr.year.ClosedTo, kFeb);
    // The refused acceptance stored no event dated 15 February.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE DATA1 = :d"),
                         {{QStringLiteral("d"), QDate(2010, 2, 15)}})
                  .toInt(),
              0);
}

TEST_F(MonthClosingTest, TwoWorkstationsClosingAtOnceCloseTheMonthOnce)
{
    ScriptedMessages piotrSees;
    Workplace piotr{
        *db,    nullptr,   place.year, {QStringLiteral("PIOTR"), QStringLiteral("Piotr")},
        rights, piotrSees, nullptr};
    MonthClosing first(place);
    MonthClosing second(piotr);
    ASSERT_TRUE(first.Begin());
    // The first closing holds the lock, so the second's Begin is refused and Piotr sees the busy
    // message.
    EXPECT_FALSE(second.Begin());
    EXPECT_EQ(piotrSees.texts(),
              QStringList{QStringLiteral("Inny użytkownik zamyka miesiąc. Spróbuj później.")});
    messages.answers({true});
    ASSERT_TRUE(first.Close(first.firstOpen()));
    // The month closes once, to February.
    EXPECT_EQ(stored(2010), kFeb);

    // Once the first has ended, the second closes the next month, March.
    MonthClosing again(piotr);
    // With first still in scope, its completed Close leaves nothing that blocks Piotr's new Begin.
    ASSERT_TRUE(again.Begin());
    // February is closed, so the first open month is March.
    EXPECT_EQ(again.months().at(again.firstOpen()).month, 3);
}

TEST_F(MonthClosingTest, ClosingReadsTheDateAgainWhenItWrites)
{
    MonthClosing first(place);
    ASSERT_TRUE(first.Begin());
    // Another workstation moved the date meanwhile (its closing has ended).
    closeTo(kFeb);
    messages.answers({true});
    // The stored date no longer matches what Begin read, so Close refuses with the busy message
    // instead of closing March.
    EXPECT_FALSE(first.Close(first.firstOpen()));
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Inny użytkownik zamyka miesiąc. Spróbuj później."));
    EXPECT_EQ(stored(2010), kFeb); // closed once, not to March
}

} // namespace
