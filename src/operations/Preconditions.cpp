/*
 * Checks assets before an operation changes them, for the current asset (the first failure goes to
 * a message box) and for marked assets (each refusal becomes a line in the run and an entry in its
 * error set), with a separate check for deletion. FirstRefusal runs the tests in a fixed order and
 * gives the first failing reason. For marked assets the facts are read in batches and each asset
 * is locked while a MarkedLocks batch is open. Once the batch finishes, WithoutLostLocks drops
 * assets whose lock another workstation took meanwhile. JudgedAgainUnderLocks then re-reads the
 * KOD/IDUZYT state of the survivors and refuses any that changed and now fail.
 */
#include "operations/Preconditions.h"

#include "common/Messages.h"
#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
#include "operations/PlanAssets.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

const QString kNoPlace = QStringLiteral("Środek nie posiada miejsca użytkowania.");

// The reason of the first failing test, as a box text and as a line after the asset's name.
struct Refusal
{
    QString message;
    QString line;
};

// The order decides which reason is shown. A lock held by another workstation wins, then sold,
// then liquidated, then the missing place for code 'J', then the two acceptance tests, then the
// missing place for needsPlace. With the Acceptance check (checkAcceptance and acceptanceOperation
// set, code 'J'), an accepted asset with a place gets "already accepted". An asset without a place
// gets kNoPlace first.
std::optional<Refusal> FirstRefusal(OperationRun& run, const AssetFacts& a, const AssetCheck& check)
{
    const LockState lock = run.locks().LockStatus(a.id);
    if (!lock.free())
        return Refusal{lock.text, QStringLiteral(" - ") + lock.text};
    if (a.sold())
        return Refusal{QStringLiteral("Środek został sprzedany."),
                       QStringLiteral(" - środek został sprzedany")};
    if (a.liquidated())
        return Refusal{QStringLiteral("Środek został zlikwidowany."),
                       QStringLiteral(" - środek został zlikwidowany")};
    if (check.code == QLatin1Char('J') && a.withoutPlace())
        return Refusal{kNoPlace, QStringLiteral(" - ") + kNoPlace};
    if (check.checkAcceptance && check.acceptanceOperation && a.accepted)
        return Refusal{QStringLiteral("Środek został już przyjęty."),
                       QStringLiteral(" - środek został przyjęty")};
    if (check.checkAcceptance && !check.acceptanceOperation && !a.accepted)
        return Refusal{QStringLiteral("Środek nie został przyjęty."),
                       QStringLiteral(" - środek nie został przyjęty")};
    if (check.needsPlace && a.withoutPlace())
        return Refusal{kNoPlace,
                       QStringLiteral(" - środek nie został przypisany do żadnego miejsca "
                                      "użytkowania")};
    return std::nullopt;
}

} // namespace

// What the checks read of an asset's register row that another operation changes: its code
// (entered, accepted, liquidated, sold) and its place.
QString JudgedState(const Row& asset)
{
    // The two columns are joined with a slash, so a change to either the code or the place makes
    // the strings differ.
    return asset.str(QStringLiteral("KOD")) + QLatin1Char('/') +
           asset.str(QStringLiteral("IDUZYT"));
}

QList<qint64> WithoutLostLocks(OperationRun& run, const QList<LostLock>& lost,
                               const QList<qint64>& passed, const LostLockGivesUp& givesUp)
{
    // With no lost locks, `passed` comes back unchanged and no asset is read.
    if (lost.isEmpty())
        return passed;
    QSet<qint64> givenUp;
    for (const LostLock& l : lost) {
        const auto facts = ReadAssetFacts(run.firm(), run.place().year, l.asset);
        // An asset whose facts cannot be read is named by its ID as text.
        const QString name = facts ? facts->name() : QString::number(l.asset);
        run.Refuse(l.asset, name, QStringLiteral(" - ") + l.state.text);
        // Every lost lock gets a refusal line, but only the assets `givesUp` accepts are removed.
        // Without `givesUp`, all of them are removed.
        if (!givesUp || givesUp(l))
            givenUp.insert(l.asset);
    }
    QList<qint64> out;
    for (qint64 id : passed)
        if (!givenUp.contains(id))
            out << id;
    return out;
}

QList<qint64> JudgedAgainUnderLocks(OperationRun& run, const QHash<qint64, QString>& judged,
                                    const QList<qint64>& passed, const RefusalLine& refusal)
{
    // An empty list would leave IdCondition with nothing to match, so no query is run.
    if (passed.isEmpty())
        return passed;
    QVariantMap params;
    const QString which = IdCondition(QStringLiteral("ID"), passed, &params);
    QHash<qint64, QString> stored;
    for (const Row& r : run.firm().rows(
             QStringLiteral("SELECT ID, KOD, IDUZYT FROM %1 WHERE %2").arg(tables::Assets, which),
             params))
        stored.insert(r.integer(QStringLiteral("ID")), JudgedState(r));
    QList<qint64> out;
    for (qint64 id : passed) {
        // An ID missing from the query gives an empty string here, so it counts as changed and is
        // read again.
        if (stored.value(id) != judged.value(id)) {
            const auto facts = ReadAssetFacts(run.firm(), run.place().year, id);
            // A changed asset that can no longer be read, or that `refusal` lets through, stays in
            // the result.
            if (const auto line = facts ? refusal(*facts) : std::nullopt) {
                run.Refuse(id, facts->name(), *line);
                continue;
            }
        }
        out << id;
    }
    return out;
}

bool CheckCurrentAsset(OperationRun& run, qint64 asset, const AssetCheck& check)
{
    // An ID with no register row is an error, not a refusal.
    const auto facts = ReadAssetFacts(run.firm(), run.place().year, asset);
    if (!facts) {
        run.messages().error(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
        return false;
    }
    if (const auto refusal = FirstRefusal(run, *facts, check)) {
        run.messages().information(refusal->message);
        return false;
    }
    // FirstRefusal only saw the lock status at the time of reading, so taking the lock can still
    // fail if another workstation locked the asset in between.
    const LockState lock = run.Lock(asset, check.code);
    if (!lock.free()) {
        run.messages().information(lock.text);
        return false;
    }
    // Another workstation may have ended its operation on the asset and let its lock go between
    // the reading above and this lock (a liquidation saved meanwhile): the asset is judged again
    // as stored now that no one else can change it.
    const auto locked = ReadAssetFacts(run.firm(), run.place().year, asset);
    if (const auto refusal = locked ? FirstRefusal(run, *locked, check) : std::nullopt) {
        run.messages().information(refusal->message);
        return false;
    }
    return true;
}

QList<qint64> CheckMarkedAssets(OperationRun& run, const QList<qint64>& marked,
                                const AssetCheck& check, const QString& progressCaption)
{
    // The lines and error set are reset so the window shows only this check's refusals.
    run.ClearLines();
    run.errors.SetAll(0);
    const QList<qint64> ids = InIdOrder(marked);
    QList<qint64> passed;
    QHash<qint64, QString> judged;
    run.ProgressStart(progressCaption, {}, int(ids.size()));
    // The batch must exist before the Lock calls in the loop, and finish() must come after them.
    // finish() reports the locks another workstation took before the batch was written.
    MarkedLocks batch(run, ids);
    AssetFactsInBatches read(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        const AssetFacts* facts = read.at(i);
        // An ID with no register row gets no line and is simply left out.
        if (!facts)
            continue;
        run.ProgressAsset(facts->name());
        if (const auto refusal = FirstRefusal(run, *facts, check)) {
            run.Refuse(id, facts->name(), refusal->line);
            continue;
        }
        const LockState lock = run.Lock(id, check.code);
        if (!lock.free()) {
            run.Refuse(id, facts->name(), QStringLiteral(" - ") + lock.text);
            continue;
        }
        passed << id;
        // The state is kept as it was when judged, so JudgedAgainUnderLocks can see a change made
        // before the locks were written.
        judged.insert(id, JudgedState(facts->row));
    }
    // Lost locks are dropped first, so only assets this run holds locked are judged again.
    passed = WithoutLostLocks(run, batch.finish(), passed);
    // Adapts FirstRefusal to the line-only form: the box message is dropped and only the line
    // after the name is kept.
    passed = JudgedAgainUnderLocks(run, judged, passed, [&](const AssetFacts& a) {
        const auto refusal = FirstRefusal(run, a, check);
        return refusal ? std::optional<QString>(refusal->line) : std::nullopt;
    });
    run.ProgressFinish();
    run.ShowLines(kEventsCaption, kSomeAssetsRefused);
    return passed;
}

QList<qint64> CheckDeletion(OperationRun& run, const QList<qint64>& marked)
{
    run.ClearLines();
    run.errors.SetAll(0);
    const QList<qint64> ids = InIdOrder(marked);
    QList<qint64> passed;
    run.ProgressStart(QStringLiteral("Usuwanie środków trwałych"), {}, int(ids.size()));
    MarkedLocks batch(run, ids);
    AssetFactsInBatches read(run.firm(), run.place().year, ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint64 id = ids.at(i);
        const AssetFacts* facts = read.at(i);
        if (!facts)
            continue;
        run.ProgressAsset(facts->name());
        // Deletion refuses any accepted asset, whatever its lock.
        if (facts->accepted) {
            run.Refuse(id, facts->name(),
                       QStringLiteral(" - kartoteka wydarzeń dla tego środka nie jest pusta"));
            continue;
        }
        // The status is checked before locking with 'D'. A lock held elsewhere, or a Lock call
        // that fails, refuses the asset with that lock's text.
        LockState lock = run.locks().LockStatus(id);
        if (lock.free())
            lock = run.Lock(id, QLatin1Char('D'));
        if (!lock.free()) {
            run.Refuse(id, facts->name(), QStringLiteral(" - ") + lock.text);
            continue;
        }
        passed << id;
    }
    // Deletion does not judge assets again under locks, only drops those whose lock was lost.
    passed = WithoutLostLocks(run, batch.finish(), passed);
    run.ProgressFinish();
    run.ShowLines(QStringLiteral("Usuwanie środków"),
                  QStringLiteral("Usunięcie niektórych środków nie jest możliwe."));
    return passed;
}

} // namespace vorn
