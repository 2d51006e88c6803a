/*
 * Drives the depreciation gates through the shared operation fixture. Each case builds an asset
 * with accepted(), asset(), event(), planRow() or lockBy(), then runs a fresh OperationRun on the
 * fixture's place and compares the verdict with what was recorded in messages. The monthly
 * write-off table runs every case twice: once through CheckDepreciationAsset for one asset and its
 * dialog text, and once through CheckDepreciationAssets for a list, its summary line and the error
 * count. messages is cleared before each run so only that run's output is compared. The write-down
 * and reversal tests read the go flag and the book and tax block flags of the returned
 * WriteDownGate.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/DepreciationChecks.h"
#include "operations/OperationRun.h"

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Adds the two builders the cases below share: a plan of the working year in a given state, and a
// book-only asset.
class DepreciationChecksTest : public OperationFixture
{
protected:
    // A plan of the working year with one period planned (U) or already written off (T).
    void plan(qint64 a, QChar kind, QChar state)
    {
        // The plan event is dated 1 February 2010, inside the working year; any kind other than
        // kBookKind makes it a tax plan event.
        event(a, kind == kBookKind ? EventType::BookPlan : EventType::TaxPlan, QDate(2010, 2, 1));
        // February is always written off, so March's state alone decides whether the year still
        // has a planned period; passing kPeriodWrittenOff writes off both periods.
        planRow(a, kind, 2010, 2, kPeriodWrittenOff);
        planRow(a, kind, 2010, 3, state);
    }
    // A book-only asset here is one accepted with an empty POD_METODA_AMORT.
    qint64 bookOnly(const QVariantMap& values = {})
    {
        QVariantMap v{{"POD_METODA_AMORT", QString()}};
        // The caller's values overwrite the default, so a case may still set the tax method or any
        // other field.
        v.insert(values);
        return accepted(v);
    }
};

// A refused case must give the same refusal twice: one message from the single-asset check and one
// summary line from the list check.
TEST_F(DepreciationChecksTest, EveryRefusalOfTheMonthlyWriteOff)
{
    const char* const bookEnded = "W bieżącym roku obrachunkowym \r\namortyzacja środka została "
                                  "zakończona.";
    struct Case
    {
        // Shown by SCOPED_TRACE so a failing assertion names its case.
        const char* name;
        // Builds a fresh asset for the case; each case gets its own asset, so earlier cases leave
        // no data behind for later ones.
        std::function<qint64()> make;
        // The suffix expected after the asset's name in the list check's summary line.
        const char* line; // nullptr: passes
        // The single text expected from the one-asset check; nullptr means the check passes with
        // no message.
        const char* message;
    };
    const Case cases[] = {
        {"plans edited by another user",
         [&] {
             const qint64 a = accepted();
             // PIOTR's lock of kind 'B' is what this case is refused for, and the expected texts
             // name that user.
             lockBy("PIOTR", a, 'B');
             return a;
         },
         " - Plany amortyzacji są edytowane przez użytkownika \"PIOTR\".",
         "Plany amortyzacji są edytowane przez użytkownika \"PIOTR\"."},
        {"liquidated",
         [&] {
             return accepted({{"KOD", "L"}});
         },
         " - środek został zlikwidowany", "Środek został zlikwidowany."},
        {"sold",
         [&] {
             return accepted({{"KOD", "S"}});
         },
         " - środek został sprzedany", "Środek został sprzedany."},
        {"not accepted", [&] { return asset(); }, " - środek nie został przyjęty",
         "Środek nie został przyjęty."},
        // 1000.00 written off and 200.00 written down cover the 1200.00.
        {"book only, fully depreciated",
         [&] {
             return bookOnly({{"ZAKTUAL_UMORZ", 1000.0}, {"ODPISY_AKT", 200.0}});
         },
         " - amortyzacja została zakończona", "Amortyzacja środka została zakończona."},
        {"book only, last year's plan only",
         [&] {
             const qint64 a = bookOnly();
             event(a, EventType::BookPlan, QDate(2009, 6, 1));
             return a;
         },
         " - brak planu amortyzacji księgowej", "Brak planu amortyzacji księgowej."},
        {"book only, year written off",
         [&] {
             const qint64 a = bookOnly();
             plan(a, kBookKind, kPeriodWrittenOff);
             return a;
         },
         " - amortyzacja zakończona w bieżącym roku", bookEnded},
        {"book only, one-off without a plan",
         [&] {
             // A one-off book method passes even with no plan row at all.
             return bookOnly({{"METODA_AMORT", "J"}});
         },
         nullptr, nullptr},
        {"no tax plan",
         [&] {
             const qint64 a = accepted();
             plan(a, kBookKind, kPeriodPlanned);
             return a;
         },
         " - brak planu podatkowego", "Brak planu amortyzacji podatkowej."},
        // A tax start after the year needs no tax plan of the year.
        {"tax starts next year",
         [&] {
             // With the tax start in 2011, a book plan still open in March is enough to pass.
             const qint64 a = accepted({{"POD_POCZ_AMORT", QDate(2011, 1, 1)}});
             plan(a, kBookKind, kPeriodPlanned);
             return a;
         },
         nullptr, nullptr},
        {"both years written off",
         [&] {
             const qint64 a = accepted();
             plan(a, kBookKind, kPeriodWrittenOff);
             plan(a, kTaxKind, kPeriodWrittenOff);
             return a;
         },
         " - amortyzacja zakończona w bieżącym roku",
         "W bieżącym roku obrachunkowym \r\namortyzacja została zakończona."},
        {"no book plan, tax year written off",
         [&] {
             const qint64 a = accepted();
             // The tax plan alone is written off; the expected text joins the missing book plan
             // and the ended tax year into one message.
             plan(a, kTaxKind, kPeriodWrittenOff);
             return a;
         },
         " - brak planu księgowego,amortyzacja podatkowa zakończona w bieżącym roku",
         "Brak planu amortyzacji księgowej.\r\nW bieżącym roku obrachunkowym \r\namortyzacja "
         "podatkowa została zakończona."},
        {"tax fully depreciated, book year written off",
         [&] {
             const qint64 a = accepted({{"POD_ZAKTUAL_UMORZ", 1200.0}});
             plan(a, kBookKind, kPeriodWrittenOff);
             return a;
         },
         " - amortyzacja została zakończona", "Amortyzacja środka została zakończona."},
        {"tax fully depreciated, no book plan",
         [&] {
             return accepted({{"POD_ZAKTUAL_UMORZ", 1200.0}});
         },
         " - brak planu księgowego,podatkowa amortyzacja zakończona",
         "Brak planu amortyzacji księgowej.\r\nZakończona amortyzacja podatkowa."},
        {"tax year written off, book still planned",
         [&] {
             const qint64 a = accepted();
             plan(a, kBookKind, kPeriodPlanned);
             plan(a, kTaxKind, kPeriodWrittenOff);
             return a;
         },
         nullptr, nullptr},
        {"no book plan, tax still planned",
         [&] {
             const qint64 a = accepted();
             plan(a, kTaxKind, kPeriodPlanned);
             return a;
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 a = c.make();
        {
            messages.clear();
            OperationRun run(place);
            // The verdict is true exactly when the case expects no message.
            EXPECT_EQ(CheckDepreciationAsset(run, a, false), c.message == nullptr);
            if (c.message) {
                ASSERT_EQ(messages.messages().size(), 1);
                EXPECT_EQ(messages.messages()[0].text, QString::fromUtf8(c.message));
            } else {
                EXPECT_TRUE(messages.messages().isEmpty());
                // A passing asset must hold ANNA's "U" lock while the run that checked it still
                // exists.
                EXPECT_TRUE(locksOf(a).contains(QStringLiteral("ANNA:U")));
            }
        }
        messages.clear();
        OperationRun run(place);
        // A refused asset drops out of the returned list and gets one summary line in the window's
        // info, prefixed by its name.
        const QList<qint64> passed = CheckDepreciationAssets(run, {a});
        if (c.line) {
            EXPECT_TRUE(passed.isEmpty());
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages()[0].window.info,
                      QStringList{name(a) + QString::fromUtf8(c.line)});
            // run.errors is keyed by int, so the asset id is narrowed for the lookup.
            EXPECT_EQ(run.errors.Get(int(a)), 1);
        } else {
            EXPECT_EQ(passed, QList<qint64>{a});
        }
    }
}

// The previous year's plan must be fully written off before a write-down. A book or tax side that
// has ended is reported, and when both sides have ended the write-down is refused.
TEST_F(DepreciationChecksTest, WriteDownNeedsLastYearWrittenOff)
{
    // Planned in 2009 with December still planned, and no plan of 2010 yet.
    const qint64 open = accepted({{"POD_METODA_AMORT", QString()}});
    event(open, EventType::BookPlan, QDate(2009, 1, 5));
    planRow(open, kBookKind, 2009, 12, kPeriodPlanned);
    // 1200.00 written off on both sides covers the asset's whole value, so both sides count as
    // ended.
    const qint64 ended = accepted({{"ZAKTUAL_UMORZ", 1200.0}, {"POD_ZAKTUAL_UMORZ", 1200.0}});
    const qint64 taxEnded = accepted({{"POD_ZAKTUAL_UMORZ", 1200.0}});
    {
        OperationRun run(place);
        const WriteDownGate g = WriteDownTest(run, open);
        EXPECT_FALSE(g.go);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral(
                      "Nie wszystkie umorzenia księgowe na poprzedni rok zostały dokonane.")});
    }
    messages.clear();
    {
        OperationRun run(place);
        // Both ended: refused with one message for the book side and one for the tax side, in that
        // order.
        EXPECT_FALSE(WriteDownTest(run, ended).go);
        EXPECT_EQ(
            messages.texts(),
            (QStringList{QStringLiteral("Amortyzacja księgowa środka została zakończona."),
                         QStringLiteral("Amortyzacja podatkowa środka została zakończona.")}));
    }
    messages.clear();
    {
        OperationRun run(place);
        // Only the tax side ended: the write-down may go on, with only the tax side blocked.
        const WriteDownGate g = WriteDownTest(run, taxEnded);
        EXPECT_TRUE(g.go);
        EXPECT_FALSE(g.bookBlocked);
        EXPECT_TRUE(g.taxBlocked);
    }
}

// Both assets end at 700.00 written off plus 500.00 written down, 1200.00 together. What differs
// is which event came last: the reversal goes on when the write-down is the later one, and is
// refused when a write-off followed it.
TEST_F(DepreciationChecksTest, ReversalKeepsADepreciationEndedByTheWriteDown)
{
    const QVariantMap ended{
        {"ZAKTUAL_UMORZ", 700.0}, {"ODPISY_AKT", 500.0}, {"POD_METODA_AMORT", QString()}};
    const qint64 byWriteDown = accepted(ended);
    event(byWriteDown, EventType::BookWriteOff, QDate(2010, 2, 28));
    event(byWriteDown, EventType::WriteDown, QDate(2010, 3, 10));
    const qint64 byWriteOff = accepted(ended);
    event(byWriteOff, EventType::WriteDown, QDate(2010, 2, 10));
    event(byWriteOff, EventType::BookWriteOff, QDate(2010, 3, 31));
    // A zero book rate is refused whatever the events are.
    const qint64 zeroRate = accepted({{"STAWKA", 0.0}, {"POD_METODA_AMORT", QString()}});
    {
        OperationRun run(place);
        const WriteDownGate g = ReversalTest(run, byWriteDown);
        EXPECT_TRUE(g.go);
        EXPECT_FALSE(g.bookBlocked);
        EXPECT_TRUE(messages.messages().isEmpty());
    }
    {
        OperationRun run(place);
        // messages held nothing from the previous block, so no clear is needed before this check.
        EXPECT_FALSE(ReversalTest(run, byWriteOff).go);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Amortyzacja księgowa środka została zakończona.")});
    }
    messages.clear();
    {
        OperationRun run(place);
        EXPECT_FALSE(ReversalTest(run, zeroRate).go);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Stawka amortyzacji księgowej musi być dodatnia.")});
    }
}

} // namespace
