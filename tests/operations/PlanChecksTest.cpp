/*
 * Tests the checks that decide whether depreciation plans may be determined or corrected for
 * assets, and whether an operation date fits. They cover completeness of the previous year's plan,
 * per-asset refusals on the book and tax sides, and dates checked against later events and planned
 * write-offs. Each case builds assets with the fixture's accepted(), event() and planRow() helpers
 * and runs a check on a fresh OperationRun. It then compares the return value, the refusal lists
 * planB and planP, the scripted messages and the lock entries. List-based checks report refused
 * assets as lines of an info window, which infoLines() reads back, while single-asset checks show
 * separate messages.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/OperationRun.h"
#include "operations/PlanChecks.h"
#include "store/FirmFiscalYears.h"
#include "support/StoreTestEnv.h"

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// Adds two helpers on top of OperationFixture: one gives an asset a plan for a year, the other
// reads the refusal lines of the last info window.
class PlanChecksTest : public OperationFixture
{
protected:
    // Writes a plan event dated 5 January of the year and a single plan row for month 12 in the
    // given state, so the December row alone carries the year's state in the previous-year cases.
    // Example: plan(a, kBookKind, 2009, kPeriodPlanned) leaves December 2009 planned on the book
    // side.
    void plan(qint64 a, QChar kind, int rok, QChar state)
    {
        // Any kind other than kBookKind gets a tax plan event.
        event(a, kind == kBookKind ? EventType::BookPlan : EventType::TaxPlan, QDate(rok, 1, 5));
        planRow(a, kind, rok, 12, state);
    }
    QStringList infoLines() const
    {
        const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
        // Returns an empty list when no info window was shown, so a case expecting no lines also
        // matches that; only the last window is read, earlier ones are ignored.
        return windows.isEmpty() ? QStringList() : windows.last().window.info;
    }
};

// Checks PreviousYearComplete on the book side for place.year. A case counts as complete when the
// year before has its December written off, when no plan ever existed, when a gap after the last
// plan is explained, or when the gap test is skipped.
TEST_F(PlanChecksTest, PreviousYearCompleteAndItsGap)
{
    // 2008 is added last: years are taken in date order, not in the table's.
    InsertRow(*db, QStringLiteral("F00001ST"),
              {{"ID", 3},
               {"ROK", 2008},
               {"DATA_POCZ", QDate(2008, 1, 1)},
               {"DATA_KONCA", QDate(2008, 12, 31)},
               {"ZAMKNIETYDO", QDate(2008, 12, 31)}});
    // make creates a new asset for the case and returns its id; skipGap is passed straight to the
    // check and complete is its expected result.
    struct Case
    {
        const char* name;
        std::function<qint64()> make;
        bool skipGap;
        bool complete;
    };
    const Case cases[] = {
        {"never planned", [&] { return accepted(); }, false, true},
        {"last year written off",
         [&] {
             const qint64 a = accepted();
             // A 2009 plan with December written off: the previous year is closed.
             plan(a, kBookKind, 2009, kPeriodWrittenOff);
             return a;
         },
         false, true},
        {"last year's December still planned",
         [&] {
             const qint64 a = accepted();
             // Same, but December 2009 is still planned, so the check fails.
             plan(a, kBookKind, 2009, kPeriodPlanned);
             return a;
         },
         false, false},
        {"tax still planned does not hold the book back",
         [&] {
             const qint64 a = accepted();
             plan(a, kBookKind, 2009, kPeriodWrittenOff);
             // The 2009 tax plan is still open, yet the book-side check ignores it.
             plan(a, kTaxKind, 2009, kPeriodPlanned);
             return a;
         },
         false, true},
        {"planned in 2008, not in 2009",
         [&] {
             const qint64 a = accepted();
             // The last plan is 2008 and 2009 has none, a gap year that makes the check fail
             // unless something explains it.
             plan(a, kBookKind, 2008, kPeriodWrittenOff);
             return a;
         },
         false, false},
        {"the gap explained by a change of value",
         [&] {
             const qint64 a = accepted();
             plan(a, kBookKind, 2008, kPeriodWrittenOff);
             // A change of initial value dated inside 2009 explains the missing 2009 plan, so the
             // result turns complete.
             event(a, EventType::InitialValueChange, QDate(2009, 5, 1));
             return a;
         },
         false, true},
        {"a reversal before the gap does not explain it",
         [&] {
             const qint64 a = accepted();
             plan(a, kBookKind, 2008, kPeriodWrittenOff);
             // The reversal is dated 31 December 2008, before the gap year 2009, so the gap stays
             // unexplained.
             event(a, EventType::WriteDownReversal, QDate(2008, 12, 31));
             return a;
         },
         false, false},
        {"the gap not tested",
         [&] {
             const qint64 a = accepted();
             // Same data as the unexplained 2008 case; only skipGap = true turns the result
             // complete, which shows the gap test alone refused it.
             plan(a, kBookKind, 2008, kPeriodWrittenOff);
             return a;
         },
         true, true},
    };
    // Created after the 2008 year is inserted, and reused below after setYear().
    FirmFiscalYears years(*db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c.make() runs inside the loop, so each case gets its own asset and plans written by one
        // case never reach another.
        EXPECT_EQ(PreviousYearComplete(*db, years, place.year, c.make(), Kind::Book, c.skipGap),
                  c.complete);
    }
    // The first year of the firm has no year before it.
    const qint64 a = accepted();
    // December 2007 is left planned, which would fail the check if 2007 were examined; after
    // setYear(2008) the result is still true.
    plan(a, kBookKind, 2007, kPeriodPlanned);
    setYear(2008);
    EXPECT_TRUE(PreviousYearComplete(*db, years, place.year, a, Kind::Book, false));
}

// Checks CheckPlanAsset one asset at a time. It compares the return value, whether planB and planP
// hold 1 for the asset (side refused), the message texts in the order shown, and whether the ':P'
// lock entry was taken.
TEST_F(PlanChecksTest, PlanOfTheCurrentAsset)
{
    // result is the return of CheckPlanAsset, which stays true while at least one side can still
    // be planned; bookRefused and taxRefused are the expected refusal marks.
    struct Case
    {
        const char* name;
        std::function<qint64()> make;
        bool result;
        bool bookRefused, taxRefused;
        QStringList texts;
    };
    const Case cases[] = {
        {"both plans", [&] { return accepted(); }, true, false, false, {}},
        {"zero book rate leaves the tax plan",
         [&] {
             // A zero book rate refuses only the book side with one message; the tax side keeps
             // the result true.
             return accepted({{"STAWKA", 0.0}});
         },
         true,
         true,
         false,
         {QStringLiteral("Stawka amortyzacji księgowej musi być dodatnia.")}},
        {"one-off without tax",
         [&] {
             // A one-off book method with no tax method refuses both sides but shows a single
             // message: the missing tax method adds no text.
             return accepted({{"METODA_AMORT", "J"}, {"POD_METODA_AMORT", QString()}});
         },
         false,
         true,
         true,
         {QStringLiteral("Wybrano jednorazową metodę amortyzacji.")}},
        {"one-off both",
         [&] {
             // With the one-off method on both sides the message is still shown once, not once per
             // side.
             return accepted({{"METODA_AMORT", "J"}, {"POD_METODA_AMORT", "J"}});
         },
         false,
         true,
         true,
         {QStringLiteral("Wybrano jednorazową metodę amortyzacji.")}},
        {"plans exist",
         [&] {
             const qint64 a = accepted();
             // Existing 2010 plans refuse each side with its own text, book first.
             plan(a, kBookKind, 2010, kPeriodPlanned);
             plan(a, kTaxKind, 2010, kPeriodPlanned);
             return a;
         },
         false,
         true,
         true,
         {QStringLiteral(
              "Dla bieżącego roku obrachunkowego plan amortyzacji księgowej już istnieje."),
          QStringLiteral(
              "Dla bieżącego roku obrachunkowego plan amortyzacji podatkowej już istnieje.")}},
        {"starts after the year",
         [&] {
             // Each side is refused for its own reason: the book start of 2011 lies past the
             // year's end, and the tax side is reported as finished, book text first.
             return accepted(
                 {{"POCZ_AMORTYZACJI", QDate(2011, 1, 1)}, {"POD_ZAKTUAL_UMORZ", 1200.0}});
         },
         false,
         true,
         true,
         {QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie\r\nprzekracza datę "
                         "końca bieżącego roku obrachunkowego."),
          QStringLiteral("Amortyzacja podatkowa środka została zakończona.")}},
        {"not accepted",
         [&] { return asset(); },
         false,
         true,
         true,
         {QStringLiteral("Środek nie został przyjęty.")}},
        // The book part ends before the lock test; the lock is still tested before the tax
        // plan is taken.
        {"book depreciated, locked by another user",
         [&] {
             // ZAKTUAL_UMORZ of 1200 brings the book-finished text; the lock of kind 'Z' taken
             // under another user refuses the tax side with the second text.
             const qint64 a = accepted({{"ZAKTUAL_UMORZ", 1200.0}});
             lockBy("PIOTR", a, 'Z');
             return a;
         },
         false,
         true,
         true,
         {QStringLiteral("Amortyzacja księgowa środka została zakończona."),
          QStringLiteral("Dokonywana zmiana wartości środka.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so texts() holds only this case's messages.
        messages.clear();
        const qint64 a = c.make();
        // A fresh run per case, so planB and planP start empty and hold only this asset.
        OperationRun run(place);
        EXPECT_EQ(CheckPlanAsset(run, a), c.result);
        // The refusal lists are keyed by int, so the qint64 id is narrowed; a value of 1 marks the
        // side refused.
        EXPECT_EQ(run.planB.Get(int(a)) == 1, c.bookRefused);
        EXPECT_EQ(run.planP.Get(int(a)) == 1, c.taxRefused);
        EXPECT_EQ(messages.texts(), c.texts);
        // The ':P' lock entry is left only when the check succeeds; refusals, including the one
        // caused by another user's lock, leave none.
        EXPECT_EQ(locksOf(a).contains(QStringLiteral("ANNA:P")), c.result);
    }
}

// Checks CheckPlanDetermination over several marked assets. It returns the assets that can still
// be planned, reports every refused side as an info line, marks refusals in planB and planP and
// locks the sides it will plan.
TEST_F(PlanChecksTest, PlanDeterminationOfMarkedAssets)
{
    // Assets are created in the order both, zeroBook, oneOff, behind, sold.
    const qint64 both = accepted();
    const qint64 zeroBook = accepted({{"STAWKA", 0.0}});
    // One-off book method plus a tax side reported finished: two lines for one asset.
    const qint64 oneOff = accepted({{"METODA_AMORT", "J"}, {"POD_ZAKTUAL_UMORZ", 1200.0}});
    const qint64 behind = accepted({{"POD_POCZ_AMORT", QDate(2011, 2, 1)}});
    // The 2009 book plan left planned makes the previous year incomplete, while the 2011 tax start
    // refuses the tax side.
    plan(behind, kBookKind, 2009, kPeriodPlanned);
    const qint64 sold = accepted({{"KOD", "S"}});
    OperationRun run(place);
    // The list is passed in reverse creation order, yet the result and the info lines follow
    // creation order.
    const QList<qint64> planned =
        CheckPlanDetermination(run, {sold, behind, oneOff, zeroBook, both});
    // zeroBook stays in because its tax side can still be planned.
    EXPECT_EQ(planned, (QList<qint64>{both, zeroBook}));
    EXPECT_EQ(
        infoLines(),
        (QStringList{
            name(zeroBook) + QStringLiteral(" - stawka amortyzacji księgowej środka wynosi 0 %."),
            name(oneOff) + QStringLiteral(" - jednorazowa metoda amortyzacji księgowej."),
            name(oneOff) + QStringLiteral(" - amortyzacja podatkowa zakończona."),
            name(behind) + QStringLiteral(" - nie wszystkie umorzenia księgowe na poprzedni rok "
                                          "zostały dokonane"),
            name(behind) + QStringLiteral("- data rozpoczęcia amortyzacji podatkowej przekracza "
                                          "datę końca bieżącego roku obrachunkowego."),
            name(sold) + QStringLiteral(" - środek został sprzedany")}));
    EXPECT_EQ(messages.messages().last().window.caption,
              QStringLiteral("Wyznaczanie planów amortyzacji"));
    // Every refused side is marked: zeroBook only on the book side, the other three on both.
    EXPECT_EQ(run.planB.Numbers(),
              (QList<int>{int(zeroBook), int(oneOff), int(behind), int(sold)}));
    EXPECT_EQ(run.planP.Numbers(), (QList<int>{int(oneOff), int(behind), int(sold)}));
    // Locks are taken per side to be planned: both sides for both, only the tax side for zeroBook.
    EXPECT_EQ(locksOf(both), (QStringList{QStringLiteral("ANNA:B"), QStringLiteral("ANNA:P")}));
    EXPECT_EQ(locksOf(zeroBook), QStringList{QStringLiteral("ANNA:P")});
}

// Checks CheckPlanCorrection over a list and CheckCorrectionAsset for one asset. An asset is
// returned while it has at least one 2010 plan and no other user's 'P' lock.
TEST_F(PlanChecksTest, PlanCorrection)
{
    const qint64 both = accepted();
    plan(both, kBookKind, 2010, kPeriodPlanned);
    plan(both, kTaxKind, 2010, kPeriodPlanned);
    // No tax method: only the book plan exists, which is still enough to correct the asset.
    const qint64 bookOnly = accepted({{"POD_METODA_AMORT", QString()}});
    plan(bookOnly, kBookKind, 2010, kPeriodPlanned);
    const qint64 none = accepted();
    const qint64 edited = accepted();
    plan(edited, kBookKind, 2010, kPeriodPlanned);
    // Another user's 'P' lock refuses edited although its book plan exists.
    lockBy("PIOTR", edited, 'P');
    {
        OperationRun run(place);
        // Returned in creation order, not in the order passed.
        EXPECT_EQ(CheckPlanCorrection(run, {none, edited, bookOnly, both}),
                  (QList<qint64>{both, bookOnly}));
        // bookOnly is listed although it is returned: its line only reports the missing tax side.
        EXPECT_EQ(infoLines(),
                  (QStringList{name(bookOnly) + QStringLiteral(" - brak amortyzacji podatkowej"),
                               name(none) + QStringLiteral(" - brak planu amortyzacji księgowej"),
                               name(none) + QStringLiteral(" - brak planu amortyzacji podatkowej"),
                               name(edited) + QStringLiteral(" - Plany amortyzacji są edytowane "
                                                             "przez użytkownika \"PIOTR\".")}));
        // The last message shown carries the summary text.
        EXPECT_EQ(messages.messages().last().window.text,
                  QStringLiteral(
                      "Plany amortyzacji dla niektórych środków nie mogą zostać skorygowane."));
    }
    messages.clear();
    OperationRun run(place);
    // The single-asset form shows one message per missing plan and returns false.
    EXPECT_FALSE(CheckCorrectionAsset(run, none));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Brak planu amortyzacji księgowej.\r\nna bieżący rok "
                                          "obrachunkowy."),
                           QStringLiteral("Brak planu amortyzacji podatkowej.\r\nna bieżący rok "
                                          "obrachunkowy.")}));
}

// Checks CheckPlanOperationDate in its list form (ids in the list, last argument 0) and its
// single-asset form (empty list, id last). The date may not precede later events, and a date past
// the next planned write-off makes it ask the user.
TEST_F(PlanChecksTest, CorrectionDateAgainstLaterEvents)
{
    const qint64 later = accepted();
    plan(later, kBookKind, 2010, kPeriodPlanned);
    // The place change on 1 April 2010 comes after the tested date of 1 March.
    event(later, EventType::PlaceChange, QDate(2010, 4, 1));
    // Its next planned write-off is March 2010.
    const qint64 fine = accepted();
    event(fine, EventType::BookPlan, QDate(2010, 2, 1));
    // Only the March row exists, so the next planned write-off ends on 31 March 2010.
    planRow(fine, kBookKind, 2010, 3, kPeriodPlanned);
    {
        OperationRun run(place);
        // True with fine accepted and later refused.
        EXPECT_TRUE(CheckPlanOperationDate(run, QDate(2010, 3, 1), {later, fine}, 0));
        EXPECT_EQ(infoLines(), QStringList{name(later) + QStringLiteral(" - data operacji "
                                                                        "poprzedza daty kolejnych "
                                                                        "operacji")});
        // The refused asset is marked on both sides.
        EXPECT_EQ(run.planB.Numbers(), QList<int>{int(later)});
        EXPECT_EQ(run.planP.Numbers(), QList<int>{int(later)});
    }
    messages.clear();
    OperationRun run(place);
    // The single-asset form shows a message with the date of the last operation, 01-04-2010, and
    // returns false.
    EXPECT_FALSE(CheckPlanOperationDate(run, QDate(2010, 3, 1), {}, later));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Data wydarzenia poprzedza daty kolejnych "
                                         "wydarzeń.\r\nData ostatniej operacji :01-04-2010")});
    messages.clear();
    // 31 March is the end of fine's next planned write-off, so no question is asked.
    EXPECT_TRUE(CheckPlanOperationDate(run, QDate(2010, 3, 31), {}, fine));
    EXPECT_TRUE(messages.messages().isEmpty());
    // Scripts the answers no, then yes, for the two checks below.
    messages.answers({false, true});
    // 1 April lies past 31 March, so the question is asked; the answer no makes it return false,
    // and the next call, answered yes, returns true.
    EXPECT_FALSE(CheckPlanOperationDate(run, QDate(2010, 4, 1), {}, fine));
    EXPECT_TRUE(CheckPlanOperationDate(run, QDate(2010, 4, 1), {}, fine));
    EXPECT_EQ(messages.questions().value(0),
              QStringLiteral("Data korekty planu przekracza datę kolejnego planowanego "
                             "umorzenia.\r\nData kolejnego umorzenia : 31-03-2010\r\nCzy chcesz "
                             "kontynuować ?"));
}

// Checks CheckPlanDeterminationDate for three assets over three dates, then the single-asset form
// on two of them.
TEST_F(PlanChecksTest, DeterminationDatePerAsset)
{
    // Planned before: only in the first month of the year.
    const qint64 planned = accepted();
    plan(planned, kBookKind, 2009, kPeriodWrittenOff);
    // Never planned: not after the start of either depreciation.
    const qint64 fresh =
        accepted({{"POCZ_AMORTYZACJI", QDate(2010, 3, 1)}, {"POD_POCZ_AMORT", QDate(2010, 4, 1)}});
    // Never planned, depreciated since before the year (taken over with its balance): its
    // year starts in the first month, as for an asset planned before.
    const qint64 takenOver =
        accepted({{"POCZ_AMORTYZACJI", QDate(2009, 6, 1)}, {"POD_POCZ_AMORT", QDate(2009, 6, 1)}});
    const QString firstMonthOnly = QStringLiteral(
        " - plany amortyzacji mogą zostać wyznaczone tylko w pierwszym miesiącu roku");
    const QString afterStart =
        QStringLiteral("- data operacji przekracza daty rozpoczęcia amortyzacji");
    // On 31 January nothing is refused. On 1 March, planned fails the first-month rule and
    // takenOver, whose start counts as January, is past its start, while fresh passes because 1
    // March equals its book start. On 2 March fresh fails too.
    struct
    {
        QDate date;
        QStringList lines;
    } cases[] = {
        {QDate(2010, 1, 31), {}},
        {QDate(2010, 3, 1), {name(planned) + firstMonthOnly, name(takenOver) + afterStart}},
        {QDate(2010, 3, 2),
         {name(planned) + firstMonthOnly, name(fresh) + afterStart, name(takenOver) + afterStart}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        messages.clear();
        OperationRun run(place);
        // The result is false only when all three assets are refused, which happens only in the 2
        // March case.
        EXPECT_EQ(CheckPlanDeterminationDate(run, c.date, {planned, fresh, takenOver}, 0),
                  c.lines.size() < 3);
        EXPECT_EQ(infoLines(), c.lines);
    }
    messages.clear();
    OperationRun run(place);
    // Single-asset form: 1 February is outside the first month for an asset planned before.
    EXPECT_FALSE(CheckPlanDeterminationDate(run, QDate(2010, 2, 1), {}, planned));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Wyznaczenia planów amortyzacji można dokonać jedynie w "
                                         "pierwszym\r\nmiesiącu bieżącego roku obrachunkowego.")});
    messages.clear();
    // 15 March is after fresh's book start of 1 March.
    EXPECT_FALSE(CheckPlanDeterminationDate(run, QDate(2010, 3, 15), {}, fresh));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Data przekracza daty rozpoczęcia amortyzacji.")});
}

} // namespace
