/*
 * Tests the shared precondition checks that run before an operation, for a single asset the user
 * works on and for a list of marked assets. CheckCurrentAsset reports a refusal in one information
 * box, while CheckMarkedAssets, CheckDeletion and the plan and depreciation checks collect every
 * refused asset as one line in a single error window and return the assets that passed. An
 * OperationRun holds the locks that passing assets get, keeps per-asset error counts, and releases
 * its locks when it goes out of scope, so each test scopes its run. A ProgressSink passed to the
 * run sees the caption and then each asset's name as the check reaches it; two tests use this to
 * change the store mid-check.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/DepreciationChecks.h"
#include "operations/OperationRun.h"
#include "operations/PlanChecks.h"
#include "operations/Preconditions.h"
#include "store/CheckReport.h"
#include "support/StoreTestEnv.h"

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Fixture that adds an asset with both 2010 plans to OperationFixture's helpers; the
// plan-correction cases start from it.
class PreconditionsTest : public OperationFixture
{
protected:
    // An accepted asset with both plans of 2010.
    qint64 acceptedWithPlans()
    {
        // The asset is accepted before the book and tax plan events are added; both events are
        // dated 2010-02-01.
        const qint64 a = accepted();
        event(a, EventType::BookPlan, QDate(2010, 2, 1));
        event(a, EventType::TaxPlan, QDate(2010, 2, 1));
        return a;
    }
};

// Another workstation at work while a check goes over the marked assets: `reached` is called
// with the name of each asset as the check reaches it.
struct OtherWorkstation : ProgressSink
{
    // Must be set before the run starts: setText calls it unconditionally, and calling an empty
    // std::function throws std::bad_function_call.
    std::function<void(const QString&)> reached;
    // Only setText matters here. The other hooks do nothing, so the run's progress calls have no
    // other effect.
    void start(const QString&, const QString&, int) override {}
    // Every text the check shows arrives here, captions as well as asset names, so handlers
    // compare against an asset's name to pick the moment.
    void setText(const QString& text) override { reached(text); }
    void step() override {}
    void finish() override {}
};

using MarkedCheck = std::function<QList<qint64>(OperationRun&, const QList<qint64>&)>;

// Adapts the revaluation check to the MarkedCheck signature so it can sit in the same case tables
// as CheckPlanDetermination and CheckPlanCorrection.
QList<qint64> RevaluationCheck(OperationRun& run, const QList<qint64>& ids)
{
    return CheckMarkedAssets(run, ids, operations::Revaluation.check,
                             operations::Revaluation.progressCaption);
}

// Every refusal of the shared check, for the asset the user works on (its box) and for
// marked assets (its line after the asset's name), and the assets that pass.
TEST_F(PreconditionsTest, EveryRefusalAsBoxAndLine)
{
    // One row per refusal: the box text expected from CheckCurrentAsset and the line expected
    // after the asset's name from CheckMarkedAssets. The two texts differ in wording for some
    // refusals.
    struct Case
    {
        const char* name;
        const OperationKind& operation;
        std::function<qint64()> make;
        const char* message; // nullptr: the asset passes
        const char* line;
    };
    const Case cases[] = {
        {"locked for acceptance", operations::Acceptance,
         [&] {
             const qint64 a = asset();
             lockBy("PIOTR", a, 'J');
             return a;
         },
         "Dokonywane przyjęcie środka.", " - Dokonywane przyjęcie środka."},
        {"edited on its card", operations::ValueChange,
         [&] {
             const qint64 a = accepted();
             lockBy("PIOTR", a, 'E');
             return a;
         },
         "Środek jest edytowany przez użytkownika \"PIOTR\".",
         " - Środek jest edytowany przez użytkownika \"PIOTR\"."},
        // A code without a text of its own refuses naming the holder.
        {"locked for revaluation", operations::Liquidation,
         [&] {
             const qint64 a = accepted();
             lockBy("PIOTR", a, 'A');
             return a;
         },
         "Środek jest zablokowany przez użytkownika \"PIOTR\".",
         " - Środek jest zablokowany przez użytkownika \"PIOTR\"."},
        // The state of the asset comes before its acceptance.
        {"sold, never accepted", operations::Sale,
         [&] {
             return asset({{"KOD", "S"}});
         },
         "Środek został sprzedany.", " - środek został sprzedany"},
        {"liquidated", operations::Revaluation,
         [&] {
             return accepted({{"KOD", "L"}});
         },
         "Środek został zlikwidowany.", " - środek został zlikwidowany"},
        {"acceptance without a place", operations::Acceptance,
         [&] {
             // A zero place and a null place are refused alike; the next case checks the null one.
             return asset({{"IDUZYT", 0}});
         },
         "Środek nie posiada miejsca użytkowania.", " - Środek nie posiada miejsca użytkowania."},
        {"acceptance with an empty place", operations::Acceptance,
         [&] {
             return asset({{"IDUZYT", QVariant()}});
         },
         "Środek nie posiada miejsca użytkowania.", " - Środek nie posiada miejsca użytkowania."},
        {"accepted twice", operations::Acceptance, [&] { return accepted(); },
         "Środek został już przyjęty.", " - środek został przyjęty"},
        {"value change before acceptance", operations::ValueChange, [&] { return asset(); },
         "Środek nie został przyjęty.", " - środek nie został przyjęty"},
        {"change of place without a place", operations::PlaceChange,
         [&] {
             // Gives the same box text as acceptance without a place but a different line in the
             // marked-asset window.
             return accepted({{"IDUZYT", 0}});
         },
         "Środek nie posiada miejsca użytkowania.",
         " - środek nie został przypisany do żadnego miejsca użytkowania"},
        // Only acceptance and the change of place need a place.
        {"sale without a place", operations::Sale,
         [&] {
             return accepted({{"IDUZYT", 0}});
         },
         nullptr, nullptr},
        {"acceptance", operations::Acceptance, [&] { return asset(); }, nullptr, nullptr},
        // The user's own locks never stop him.
        {"own lock", operations::WriteDown,
         [&] {
             const qint64 a = accepted();
             lockBy("ANNA", a, 'Z');
             return a;
         },
         nullptr, nullptr},
    };
    // Each case makes a fresh asset, so locks or errors from one case cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 a = c.make();
        // The check's code is the letter the lock carries; a lock shows in locksOf as "user:code",
        // here "ANNA:" plus that letter.
        const QString code = QString(c.operation.check.code);
        {
            // This scope bounds the first OperationRun. A passing check leaves its lock held until
            // the run is destroyed at the closing brace; a refusal takes none.
            messages.clear();
            OperationRun run(place);
            // True only when the asset passes. A refusal shows exactly one Information message
            // with the box text.
            EXPECT_EQ(CheckCurrentAsset(run, a, c.operation.check), c.message == nullptr);
            if (c.message) {
                ASSERT_EQ(messages.messages().size(), 1);
                EXPECT_EQ(messages.messages()[0].kind, ScriptedMessages::Kind::Information);
                EXPECT_EQ(messages.messages()[0].text, QString::fromUtf8(c.message));
                EXPECT_FALSE(locksOf(a).contains(QStringLiteral("ANNA:") + code));
            } else {
                EXPECT_TRUE(messages.messages().isEmpty());
                EXPECT_TRUE(locksOf(a).contains(QStringLiteral("ANNA:") + code));
            }
        }
        // The run's end released the lock it took.
        EXPECT_FALSE(locksOf(a).contains(QStringLiteral("ANNA:") + code));
        {
            messages.clear();
            // A second, separate run checks the same asset as a one-element marked list, so the
            // first run's lock is already gone.
            OperationRun run(place);
            const QList<qint64> passed =
                CheckMarkedAssets(run, {a}, c.operation.check, c.operation.progressCaption);
            // A refusal returns no assets and opens one window with the "Wydarzenia" caption, an
            // error icon and a single info line. The run also counts one error under the asset's
            // id, narrowed to int.
            if (c.line) {
                EXPECT_TRUE(passed.isEmpty());
                ASSERT_EQ(messages.messages().size(), 1);
                const InfoWindowRequest& w = messages.messages()[0].window;
                EXPECT_EQ(w.caption, QStringLiteral("Wydarzenia"));
                EXPECT_EQ(w.text,
                          QStringLiteral("Nie można dokonać wydarzenia dla niektórych środków."));
                EXPECT_EQ(w.iconType, IconType::itError);
                EXPECT_EQ(w.info, QStringList{name(a) + QString::fromUtf8(c.line)});
                EXPECT_EQ(run.errors.Get(int(a)), 1);
            } else {
                EXPECT_EQ(passed, QList<qint64>{a});
                EXPECT_TRUE(messages.messages().isEmpty());
                EXPECT_EQ(run.errors.Get(int(a)), 0);
            }
        }
    }
}

// Worked case: a4, a3, 999, a1, a2, a3 are marked. The unknown 999 produces no line and a3 is
// checked once. a2 (already accepted) and a4 (sold) are refused in that order. a1 and a3 pass and
// each gets a single "ANNA:J" lock although a3 was marked twice.
TEST_F(PreconditionsTest, MarkedAssetsGoOnInIdOrderAndLockThePassingOnes)
{
    const qint64 a1 = asset();
    const qint64 a2 = accepted();
    const qint64 a3 = asset();
    const qint64 a4 = asset({{"KOD", "S"}});
    OperationRun run(place);
    // Marked in another order, one twice, and one that is no longer in the register.
    const QList<qint64> passed =
        CheckMarkedAssets(run, {a4, a3, 999, a1, a2, a3}, operations::Acceptance.check,
                          operations::Acceptance.progressCaption);
    EXPECT_EQ(passed, (QList<qint64>{a1, a3}));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].window.info,
              (QStringList{name(a2) + QStringLiteral(" - środek został przyjęty"),
                           name(a4) + QStringLiteral(" - środek został sprzedany")}));
    EXPECT_EQ(run.errors.Numbers(), (QList<int>{int(a2), int(a4)}));
    EXPECT_EQ(locksOf(a1), QStringList{QStringLiteral("ANNA:J")});
    EXPECT_EQ(locksOf(a3), QStringList{QStringLiteral("ANNA:J")});
    EXPECT_TRUE(locksOf(a2).isEmpty());
    EXPECT_TRUE(locksOf(a4).isEmpty());
}

// Marked assets are read one by one before their locks are written together: another
// workstation that liquidates the first asset and lets its lock go while the check reads the
// second must not have the liquidated asset revalued or planned. Here it does so when the
// check reaches the second asset.
TEST_F(PreconditionsTest, MarkedAssetTakenMeanwhileIsJudgedAgainUnderItsLock)
{
    struct Case
    {
        const char* name;
        std::function<qint64()> make;
        MarkedCheck check;
    };
    const Case cases[] = {
        {"revaluation", [&] { return accepted(); }, RevaluationCheck},
        {"plan determination", [&] { return accepted(); }, CheckPlanDetermination},
        {"plan correction", [&] { return acceptedWithPlans(); }, CheckPlanCorrection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 a1 = c.make();
        const qint64 a2 = c.make();
        OtherWorkstation other;
        // Fires when the check reaches a2, after a1 was read as acceptable but before the locks
        // are written together.
        other.reached = [&](const QString& text) {
            if (text == name(a2))
                db->exec(QStringLiteral("UPDATE F00004ST SET KOD = 'L' WHERE ID = :id"),
                         {{QStringLiteral("id"), a1}});
        };
        messages.clear();
        {
            OperationRun run(place, &other);
            // a1 passed its first reading, yet only a2 comes back: the check judges a1 again once
            // locked, finds it liquidated, and records an error for it.
            EXPECT_EQ(c.check(run, {a1, a2}), QList<qint64>{a2});
            EXPECT_TRUE(run.errors.Get(int(a1)));
        }
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].window.info,
                  QStringList{name(a1) + QStringLiteral(" - środek został zlikwidowany")});
        EXPECT_TRUE(locksOf(a1).isEmpty());
    }
}

// The locks of marked assets are written together once every asset is checked: another
// workstation that locks the first asset (a liquidation) while the check reads the second keeps
// it; the check gives the first asset up, saying who holds it, and goes on with the second.
TEST_F(PreconditionsTest, MarkedAssetLockedElsewhereDuringTheCheckIsGivenUp)
{
    struct Case
    {
        const char* name;
        std::function<qint64()> make;
        MarkedCheck check;
        int lines; // one per lock the asset would have had
    };
    const Case cases[] = {
        {"revaluation", [&] { return accepted(); }, RevaluationCheck, 1},
        {"write-off", [&] { return plannedAndHalfWrittenOff(); }, CheckDepreciationAssets, 1},
        {"plan determination", [&] { return accepted(); }, CheckPlanDetermination, 2},
        {"plan correction", [&] { return acceptedWithPlans(); }, CheckPlanCorrection, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 a1 = c.make();
        const qint64 a2 = c.make();
        OtherWorkstation other;
        // PIOTR's lock lands on a1 between its reading and the joint writing of locks.
        other.reached = [&](const QString& text) {
            if (text == name(a2))
                lockBy(QStringLiteral("PIOTR"), a1, QLatin1Char('L'));
        };
        messages.clear();
        {
            OperationRun run(place, &other);
            EXPECT_EQ(c.check(run, {a1, a2}), QList<qint64>{a2});
            // Inside the run a2 holds its lock or locks; they are checked again after the run
            // ends.
            EXPECT_TRUE(locksOf(a2).size() >= 1);
        }
        ASSERT_EQ(messages.messages().size(), 1);
        const QString line = name(a1) + QStringLiteral(" - Dokonywana likwidacja środka.");
        // QStringList(count, value) repeats the line: the two plan checks give two identical lines
        // because each asset would have taken two locks.
        EXPECT_EQ(messages.messages()[0].window.info, QStringList(c.lines, line));
        // The foreign lock survives the run; the check leaves locks held by another user in place.
        EXPECT_EQ(locksOf(a1), QStringList{QStringLiteral("PIOTR:L")});
        EXPECT_TRUE(locksOf(a2).isEmpty()); // released with the run
    }
}

// a1 is refused as already accepted and a2 as liquidated. With nothing passing, the run holds no
// locks and both lines share one window; an empty progress caption is accepted.
TEST_F(PreconditionsTest, EveryMarkedAssetRefusedLeavesNothingToDo)
{
    const qint64 a1 = accepted();
    const qint64 a2 = asset({{"KOD", "L"}});
    OperationRun run(place);
    EXPECT_TRUE(CheckMarkedAssets(run, {a1, a2}, operations::Acceptance.check, {}).isEmpty());
    EXPECT_FALSE(run.holdsLocks());
    EXPECT_EQ(messages.messages()[0].window.info.size(), 2);
}

// Deletion has its own caption and text. An accepted asset is refused because its event register
// is not empty, and an asset being edited by PIOTR is refused with the holder's name.
TEST_F(PreconditionsTest, DeletionRefusesAcceptedAndLockedAssets)
{
    const qint64 a1 = accepted();
    const qint64 a2 = asset();
    const qint64 a3 = asset();
    lockBy("PIOTR", a2, 'E');
    {
        OperationRun run(place);
        EXPECT_EQ(CheckDeletion(run, {a1, a2, a3}), QList<qint64>{a3});
        const InfoWindowRequest& w = messages.messages()[0].window;
        EXPECT_EQ(w.caption, QStringLiteral("Usuwanie środków"));
        EXPECT_EQ(w.text, QStringLiteral("Usunięcie niektórych środków nie jest możliwe."));
        EXPECT_EQ(
            w.info,
            (QStringList{name(a1) + QStringLiteral(" - kartoteka wydarzeń dla tego środka nie jest "
                                                   "pusta"),
                         name(a2) + QStringLiteral(
                                        " - Środek jest edytowany przez użytkownika \"PIOTR\".")}));
        // The passing asset carries the deletion lock only while the run lives; it is gone after
        // the scope closes.
        EXPECT_EQ(locksOf(a3), QStringList{QStringLiteral("ANNA:D")});
    }
    EXPECT_TRUE(locksOf(a3).isEmpty());
}

} // namespace

namespace {

// The progress box names each operation's check and then each asset it examines.
TEST_F(PreconditionsTest, ProgressCaptionsOfTheMarkedChecks)
{
    // Each check starts the progress box with its own caption, ending in the " 1" shown, then
    // names the single asset.
    const qint64 a = accepted();
    using Check = std::function<void(OperationRun&)>;
    struct
    {
        Check check;
        QStringList log;
    } cases[] = {
        {[&](OperationRun& r) {
             CheckMarkedAssets(r, {a}, operations::PlaceChange.check,
                               operations::PlaceChange.progressCaption);
         },
         {QStringLiteral("Zmiana miejsca użytkowania 1"), name(a)}},
        {[&](OperationRun& r) { CheckDepreciationAssets(r, {a}); },
         {QStringLiteral("Umorzenie miesięczne 1"),
          QStringLiteral("Trwa sprawdzanie środków trwałych..."), name(a)}},
        {[&](OperationRun& r) { CheckPlanDetermination(r, {a}); },
         {QStringLiteral("Wyznaczanie planu amortyzacji 1"), name(a)}},
        {[&](OperationRun& r) { CheckPlanCorrection(r, {a}); },
         {QStringLiteral("Korekta planu amortyzacji 1"), name(a)}},
        {[&](OperationRun& r) { CheckDeletion(r, {a}); },
         {QStringLiteral("Usuwanie środków trwałych 1"), name(a)}},
    };
    // The check makes one progress step for the one asset and always finishes the box. The monthly
    // depreciation check also logs an extra text before the asset's name.
    for (const auto& c : cases) {
        RecordingProgress progress;
        OperationRun run(place, &progress);
        c.check(run);
        EXPECT_EQ(progress.log, c.log);
        EXPECT_EQ(progress.steps, 1);
        EXPECT_TRUE(progress.finished);
    }
}

} // namespace
