/*
 * Checks that an OperationRun releases its locks whenever it ends, and how OperationDateQuestion
 * judges a date for each dialog tag. OperationDateQuestion reports a refusal as one message and
 * writes an accepted date to the workplace's last date. The tests also read the dialog's looks and
 * check that a refused plan-correction date clears both chosen plan kinds. Every case runs on the
 * fixture's year 2010, which is closed up to 31 January.
 */
#include "OperationFixture.h"

#include "common/Errors.h"
#include "operations/OperationDate.h"
#include "operations/OperationRun.h"
#include "operations/Preconditions.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class OperationRunTest : public OperationFixture
{
};

// The run is destroyed while the exception unwinds out of the try block. The lock must be gone
// once the catch has finished.
TEST_F(OperationRunTest, LocksEndWithTheRunOnEveryPath)
{
    const qint64 a = accepted();
    // An error inside the operation leaves no lock behind.
    try {
        OperationRun run(place);
        ASSERT_TRUE(CheckCurrentAsset(run, a, operations::Liquidation.check));
        EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:L")});
        throw DataError(QStringLiteral("Błąd podczas zapisu danych."));
    } catch (const DataError&) {
    }
    // The throw skips any normal ending of the run, so only its destruction can have released the
    // lock.
    EXPECT_TRUE(locksOf(a).isEmpty());
}

TEST_F(OperationRunTest, ReleasesTheCodeOnEveryAssetOrOnlyOnItsOwn)
{
    const qint64 a1 = accepted();
    const qint64 a2 = accepted();
    // Left by an earlier run of the same user: an acceptance or a revaluation ends by
    // releasing its code on every asset, a liquidation only on the asset it locked.
    lockBy("ANNA", a2, 'A');
    lockBy("ANNA", a2, 'L');
    lockBy("PIOTR", a2, 'A');
    {
        OperationRun run(place);
        ASSERT_EQ(CheckMarkedAssets(run, {a1}, operations::Revaluation.check, {}).size(), 1);
        ASSERT_TRUE(CheckCurrentAsset(run, a1, operations::Liquidation.check));
    }
    EXPECT_TRUE(locksOf(a1).isEmpty());
    // The run never checked a2, yet ANNA's 'A' on a2 is gone. ANNA's 'L' on a2 stays, and PIOTR's
    // lock is never touched.
    EXPECT_EQ(locksOf(a2), (QStringList{QStringLiteral("ANNA:L"), QStringLiteral("PIOTR:A")}));
}

TEST_F(OperationRunTest, CancelledDateReleasesEveryLockOfTheUser)
{
    const qint64 a1 = asset();
    const qint64 a2 = asset();
    lockBy("ANNA", a2, 'E');
    lockBy("PIOTR", a2, 'X');
    OperationRun run(place);
    ASSERT_EQ(CheckMarkedAssets(run, {a1}, operations::Acceptance.check, {}).size(), 1);
    OperationDateQuestion question(run, DateDialogTag::Acceptance, QDate(2010, 2, 1));
    // The cancel releases ANNA's 'E' on a2 as well, even though this run did not take that lock.
    question.Cancel();
    EXPECT_TRUE(locksOf(a1).isEmpty());
    EXPECT_EQ(locksOf(a2), QStringList{QStringLiteral("PIOTR:X")});
    EXPECT_FALSE(question.confirmed());
}

TEST_F(OperationRunTest, DateOfTheDialogPerTag)
{
    // The working year 2010 is closed up to 31 January.
    struct
    {
        DateDialogTag tag;
        QDate date;
        const char* message; // nullptr: accepted
    } cases[] = {
        {DateDialogTag::Acceptance, QDate(), "Błędna data."},
        {DateDialogTag::PlaceChange, QDate(), "Błędna data."},
        {DateDialogTag::Acceptance, QDate(2010, 1, 31), "Data z zamkniętego miesiąca."},
        {DateDialogTag::PlanDetermination, QDate(2010, 1, 31), "Data z zamkniętego miesiąca."},
        {DateDialogTag::PlanCorrection, QDate(2010, 2, 1), nullptr},
        {DateDialogTag::Acceptance, QDate(2011, 1, 1), "Data spoza bieżącego roku obrachunkowego."},
        // Before the year is also within the closed months, which are told first.
        {DateDialogTag::Acceptance, QDate(2009, 12, 31), "Data z zamkniętego miesiąca."},
        // The change of place leaves the date to its own check.
        {DateDialogTag::PlaceChange, QDate(2010, 1, 31), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DateDialogLookOf(c.tag).title.toStdString() + " " +
                     c.date.toString(Qt::ISODate).toStdString());
        // Clearing the messages lets each case expect exactly one message. lastDate is reset so
        // that a stored date can be told apart from an earlier case.
        messages.clear();
        lastDate = QDate(2000, 1, 1);
        OperationRun run(place);
        // Every case is given 1 March 2010 as the proposed date. Only the date passed to Confirm
        // is judged.
        OperationDateQuestion question(run, c.tag, QDate(2010, 3, 1));
        EXPECT_EQ(question.Confirm(c.date), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages()[0].text, QString::fromUtf8(c.message));
        } else {
            // An accepted date is kept on the question and also written through the Workplace
            // pointer to the fixture's lastDate.
            EXPECT_EQ(question.date(), c.date);
            EXPECT_EQ(lastDate, c.date);
        }
    }
}

TEST_F(OperationRunTest, LooksOfTheDateDialog)
{
    EXPECT_EQ(DateDialogLookOf(DateDialogTag::PlaceChange).title,
              QStringLiteral("ZMIANA MIEJSCA UŻYTKOWANIA"));
    EXPECT_TRUE(DateDialogLookOf(DateDialogTag::PlaceChange).printProtocolBox);
    EXPECT_EQ(DateDialogLookOf(DateDialogTag::PlanDetermination).helpContext, 4);
    EXPECT_EQ(DateDialogLookOf(DateDialogTag::PlanCorrection).title,
              QStringLiteral("KOREKTA PLANÓW"));
    EXPECT_EQ(DateDialogLookOf(DateDialogTag::Acceptance).title,
              QStringLiteral("PRZYJĘCIE ŚRODKÓW"));
    EXPECT_FALSE(DateDialogLookOf(DateDialogTag::Acceptance).printProtocolBox);
}

TEST_F(OperationRunTest, RefusedCorrectionDateClearsTheChosenKinds)
{
    OperationRun run(place);
    run.planB.Set(3, 1);
    run.planP.Set(4, 1);
    // The extra check refuses every date, so Confirm must fail even on a date in an open month of
    // the year.
    OperationDateQuestion question(run, DateDialogTag::PlanCorrection, QDate(2010, 3, 1),
                                   [](const QDate&) { return false; });
    EXPECT_FALSE(question.Confirm(QDate(2010, 3, 1)));
    // Both plan kinds chosen before the question are cleared when the date is refused.
    EXPECT_EQ(run.planB.Count(), 0);
    EXPECT_EQ(run.planP.Count(), 0);
}

} // namespace
