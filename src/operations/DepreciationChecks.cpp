/*
 * Decides whether assets may take monthly depreciation, a write-down or the reversal of one.
 * DepreciationRefusal tests, in order, another user's lock, liquidation, sale, acceptance, then
 * the book and tax plan states. It returns both a list line and a single-asset message.
 * CheckDepreciationOf takes the "U" lock on a passing asset; for a single asset it reads the asset
 * again under that lock. CheckDepreciationAssets collects refusals for marked assets, then judges
 * the passed ones again once all locks are held. WriteDownTest and ReversalTest report each
 * blocking reason and return a gate with per-kind blocked flags.
 */
#include "operations/DepreciationChecks.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
#include "operations/PlanAssets.h"
#include "operations/PlanChecks.h"
#include "operations/Preconditions.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <optional>

namespace vorn {

namespace {

// The line is appended after the asset's name in the refusal list; the message is told alone when
// one asset is checked.
struct Reason
{
    QString line; // after the asset's name
    QString message;
};

const QString kBookEnded = QStringLiteral("Amortyzacja księgowa środka została zakończona.");
const QString kTaxEnded = QStringLiteral("Amortyzacja podatkowa środka została zakończona.");
const QString kBookPreviousYear =
    QStringLiteral("Nie wszystkie umorzenia księgowe na poprzedni rok zostały dokonane.");
const QString kTaxPreviousYear =
    QStringLiteral("Nie wszystkie umorzenia podatkowe na poprzedni rok zostały dokonane.");
const QString kNoBookPlan = QStringLiteral("Brak planu amortyzacji księgowej.");

// Why the book depreciation of the year cannot go on, as the first of its three tests.
enum class BookState
{
    Open,
    Ended,  // fully depreciated
    NoPlan, // no plan of the year (not one-off)
    YearDone
};

// Full depreciation is tested first. A one-off method skips both plan tests, so a one-off asset
// not fully depreciated is always Open.
BookState BookStateOf(const AssetFacts& a)
{
    if (a.fullyDepreciated(Kind::Book))
        return BookState::Ended;
    if (a.method(Kind::Book) != kMethodOneOff && !a.bookPlanOfYear)
        return BookState::NoPlan;
    // Full depreciation is already handled above, so here yearDone means no planned row is left
    // this year.
    if (a.method(Kind::Book) != kMethodOneOff && a.yearDone(Kind::Book))
        return BookState::YearDone;
    return BookState::Open;
}

std::optional<Reason> DepreciationRefusal(OperationRun& run, const AssetFacts& a)
{
    // A lock held elsewhere is reported before any state of the register.
    const LockState lock = run.locks().LockStatus(a.id);
    if (!lock.free())
        return Reason{QStringLiteral(" - ") + lock.text, lock.text};
    if (a.liquidated())
        return Reason{QStringLiteral(" - środek został zlikwidowany"),
                      QStringLiteral("Środek został zlikwidowany.")};
    if (a.sold())
        return Reason{QStringLiteral(" - środek został sprzedany"),
                      QStringLiteral("Środek został sprzedany.")};
    if (!a.accepted)
        return Reason{QStringLiteral(" - środek nie został przyjęty"),
                      QStringLiteral("Środek nie został przyjęty.")};
    const BookState book = BookStateOf(a);
    const bool bookClosed = book == BookState::Ended || book == BookState::YearDone;
    // Without tax depreciation, the book state alone decides.
    if (!a.hasTax()) {
        switch (book) {
        case BookState::Ended:
            return Reason{QStringLiteral(" - amortyzacja została zakończona"),
                          QStringLiteral("Amortyzacja środka została zakończona.")};
        case BookState::NoPlan:
            return Reason{QStringLiteral(" - brak planu amortyzacji księgowej"), kNoBookPlan};
        case BookState::YearDone:
            return Reason{QStringLiteral(" - amortyzacja zakończona w bieżącym roku"),
                          QStringLiteral("W bieżącym roku obrachunkowym \r\namortyzacja środka "
                                         "została zakończona.")};
        case BookState::Open:
            return std::nullopt;
        }
    }
    if (!a.fullyDepreciated(Kind::Tax)) {
        // An asset whose tax depreciation starts after the working year ends needs no tax plan
        // yet.
        if (a.method(Kind::Tax) != kMethodOneOff && !a.taxPlanOfYear &&
            !(a.start(Kind::Tax) > run.place().year.EndDate))
            return Reason{QStringLiteral(" - brak planu podatkowego"),
                          QStringLiteral("Brak planu amortyzacji podatkowej.")};
        // While tax depreciation still has planned months, the asset passes whatever its book
        // state.
        if (!a.yearDone(Kind::Tax))
            return std::nullopt;
        // Tax is done for the year here. A closed book refuses, a missing book plan refuses with
        // both reasons, and an open book passes.
        if (bookClosed)
            return Reason{QStringLiteral(" - amortyzacja zakończona w bieżącym roku"),
                          QStringLiteral("W bieżącym roku obrachunkowym \r\namortyzacja została "
                                         "zakończona.")};
        if (book == BookState::NoPlan)
            return Reason{QStringLiteral(" - brak planu księgowego,amortyzacja podatkowa "
                                         "zakończona w bieżącym roku"),
                          kNoBookPlan + QStringLiteral("\r\n") +
                              QStringLiteral("W bieżącym roku obrachunkowym ") +
                              QStringLiteral("\r\n") +
                              QStringLiteral("amortyzacja podatkowa została zakończona.")};
        return std::nullopt;
    }
    // Tax is fully depreciated here. The asset passes only while the book side is Open.
    if (bookClosed)
        return Reason{QStringLiteral(" - amortyzacja została zakończona"),
                      QStringLiteral("Amortyzacja środka została zakończona.")};
    if (book == BookState::NoPlan)
        return Reason{QStringLiteral(" - brak planu księgowego,podatkowa amortyzacja zakończona"),
                      kNoBookPlan + QStringLiteral("\r\n") +
                          QStringLiteral("Zakończona amortyzacja podatkowa.")};
    return std::nullopt;
}

// The type of the asset's newest event among the types, 0 when it has none.
int LastEventType(Database& firm, qint64 asset, int a, int b)
{
    // Events are ordered by descending ID, so the newest comes first. No matching event yields 0.
    return firm
        .scalar(QStringLiteral("SELECT TYP FROM %1 WHERE ID_SRODKA = :id AND TYP IN (:a, :b) "
                               "ORDER BY ID DESC")
                    .arg(tables::Events),
                {{QStringLiteral("id"), asset}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b}})
        .toInt();
}

bool PreviousComplete(OperationRun& run, qint64 asset, Kind kind, bool skipGapTest)
{
    return PreviousYearComplete(run.firm(), run.years(), run.place().year, asset, kind,
                                skipGapTest);
}

} // namespace

namespace {

bool CheckDepreciationOf(OperationRun& run, const AssetFacts& a, bool collect)
{
    std::optional<Reason> reason = DepreciationRefusal(run, a);
    if (!reason) {
        // The "U" lock is taken only after every test on the stored state has passed.
        const LockState lock = run.Lock(a.id, QLatin1Char('U'));
        if (!lock.free()) {
            reason = Reason{QStringLiteral(" - ") + lock.text, lock.text};
        } else if (collect) {
            return true;
        } else {
            // The asset was read before its lock was taken: another workstation may have
            // written it off and let its lock go in between. Read again under the lock.
            const auto now = ReadAssetFacts(run.firm(), run.place().year, a.id);
            reason = now ? DepreciationRefusal(run, *now) : std::nullopt;
            if (!reason)
                return true;
            // A lock taken for an asset refused on the second reading is given back at once.
            run.locks().ReleaseLocks(a.id, QLatin1Char('U'), run.messages());
        }
    }
    // Every path that reaches here has set a reason.
    if (collect)
        run.Refuse(a.id, a.name(), reason->line);
    else
        run.messages().information(reason->message);
    return false;
}

} // namespace

bool CheckDepreciationAsset(OperationRun& run, qint64 asset, bool collect)
{
    const auto a = ReadAssetFacts(run.firm(), run.place().year, asset);
    if (!a) {
        if (!collect)
            run.messages().error(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
        return false;
    }
    return CheckDepreciationOf(run, *a, collect);
}

QList<qint64> CheckDepreciationAssets(OperationRun& run, const QList<qint64>& marked)
{
    // Lines and error marks from an earlier run are cleared so the list shows only this check.
    run.ClearLines();
    run.errors.SetAll(0);
    const QList<qint64> ids = InIdOrder(marked);
    run.ProgressStart(QStringLiteral("Umorzenie miesięczne"),
                      QStringLiteral("Trwa sprawdzanie środków trwałych..."), int(ids.size()));
    QList<qint64> passed;
    QHash<qint64, QString> judged;
    MarkedLocks batch(run, ids);
    AssetFactsInBatches read(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        const AssetFacts* a = read.at(i);
        // An identifier no longer in the register is skipped without a line.
        if (!a)
            continue;
        run.ProgressAsset(a->name());
        if (CheckDepreciationOf(run, *a, true)) {
            passed << id;
            // The row's state as judged now is kept for the later rejudging under locks.
            judged.insert(id, JudgedState(a->row));
        }
    }
    // Assets whose lock the batch lost are dropped before the rejudging.
    passed = WithoutLostLocks(run, batch.finish(), passed);
    // The rejudging applies the same refusal tests, giving the list line of any refusal.
    passed = JudgedAgainUnderLocks(run, judged, passed, [&](const AssetFacts& a) {
        const auto r = DepreciationRefusal(run, a);
        return r ? std::optional<QString>(r->line) : std::nullopt;
    });
    run.ProgressFinish();
    run.ShowLines(kEventsCaption, kSomeAssetsRefused);
    return passed;
}

// A blocked kind is told but does not stop the test by itself; go stays false on any early return.
WriteDownGate WriteDownTest(OperationRun& run, qint64 asset)
{
    WriteDownGate gate;
    const auto a = ReadAssetFacts(run.firm(), run.place().year, asset);
    if (!a)
        return gate;
    UserMessages& m = run.messages();
    gate.bookBlocked = a->fullyDepreciated(Kind::Book);
    if (gate.bookBlocked)
        m.information(kBookEnded);
    gate.taxBlocked = a->hasTax() && a->fullyDepreciated(Kind::Tax);
    if (gate.taxBlocked)
        m.information(kTaxEnded);
    // For example, a fully depreciated book with no tax, or both kinds fully depreciated, stops
    // here.
    if (gate.bookBlocked && (gate.taxBlocked || !a->hasTax()))
        return gate;
    // The previous-year test runs even when the book side is blocked, and its failure stops the
    // whole write-down.
    if (!a->bookPlanOfYear && !PreviousComplete(run, asset, Kind::Book, false)) {
        m.information(kBookPreviousYear);
        return gate;
    }
    if (a->hasTax() && !a->taxPlanOfYear && !PreviousComplete(run, asset, Kind::Tax, false)) {
        m.information(kTaxPreviousYear);
        return gate;
    }
    gate.go = true;
    return gate;
}

WriteDownGate ReversalTest(OperationRun& run, qint64 asset)
{
    WriteDownGate gate;
    const auto a = ReadAssetFacts(run.firm(), run.place().year, asset);
    if (!a)
        return gate;
    UserMessages& m = run.messages();
    const bool tax = a->hasTax();
    // The reversal goes on while at least one kind depreciated by the asset is still open.
    auto goesOn = [&] { return !gate.bookBlocked || (tax && !gate.taxBlocked); };
    // A depreciation ended by the write-down itself stays open to its reversal.
    if (a->fullyDepreciated(Kind::Book) &&
        LastEventType(run.firm(), asset, EventType::BookWriteOff, EventType::WriteDown) !=
            EventType::WriteDown) {
        m.information(kBookEnded);
        gate.bookBlocked = true;
    }
    if (tax && a->fullyDepreciated(Kind::Tax) &&
        LastEventType(run.firm(), asset, EventType::TaxWriteOff, EventType::WriteDown) !=
            EventType::WriteDown) {
        m.information(kTaxEnded);
        gate.taxBlocked = true;
    }
    if (!goesOn())
        return gate;
    if (!gate.bookBlocked && a->kind(Kind::Book).rate == 0) {
        m.information(QStringLiteral("Stawka amortyzacji księgowej musi być dodatnia."));
        gate.bookBlocked = true;
    }
    // A tax rate left null skips the zero-rate test.
    if (tax && !gate.taxBlocked && !a->row.isNull(QStringLiteral("POD_STAWKA")) &&
        a->kind(Kind::Tax).rate == 0) {
        m.information(QStringLiteral("Stawka amortyzacji podatkowej musi być dodatnia."));
        gate.taxBlocked = true;
    }
    if (!goesOn())
        return gate;
    // Unlike WriteDownTest, a failed previous-year test here blocks only its own kind and passes
    // true for skipGapTest.
    if (!gate.bookBlocked && a->method(Kind::Book) != kMethodOneOff && !a->bookPlanOfYear &&
        !PreviousComplete(run, asset, Kind::Book, true)) {
        m.information(kBookPreviousYear);
        gate.bookBlocked = true;
    }
    if (tax && !gate.taxBlocked && a->method(Kind::Tax) != kMethodOneOff && !a->taxPlanOfYear &&
        !PreviousComplete(run, asset, Kind::Tax, true)) {
        m.information(kTaxPreviousYear);
        gate.taxBlocked = true;
    }
    // The gate opens when at least one kind survived every test.
    gate.go = goesOn();
    return gate;
}

} // namespace vorn
