#pragma once

#include "postings/OrderOffer.h"
#include "store/BitSelect.h"
#include "store/FirmFiscalYears.h"
#include "store/OperationLocks.h"

#include <QChar>
#include <QList>
#include <QStringList>
#include <utility>

namespace vorn {

class Database;
class ProgressSink;
class UserMessages;
struct Workplace;

// What the information window says when refused assets were left out of an operation.
inline const QString kEventsCaption = QStringLiteral("Wydarzenia");
inline const QString kSomeAssetsRefused =
    QStringLiteral("Nie można dokonać wydarzenia dla niektórych środków.");

// Whether an operation ends by releasing its code on every asset of the user (the operations
// over marked assets, and acceptance) or only on the assets it locked (those that work on
// one asset at a time).
bool ReleasesEveryAsset(QChar code);

// One run of an operation on assets, from its right check to its end. It owns what the run
// needs besides the database: the locks it took, the selection sets that carry refused assets
// and kinds from one step to the next, the refusal lines of marked assets, and the progress
// box. Locks are released when the run ends, whatever way it ends (confirmed, cancelled, or
// left by an error), so a window or command only has to let the run go out of scope.
class OperationRun
{
public:
    explicit OperationRun(Workplace& place, ProgressSink* progress = nullptr);
    ~OperationRun();
    OperationRun(const OperationRun&) = delete;
    OperationRun& operator=(const OperationRun&) = delete;

    Workplace& place() const { return m_place; }
    Database& firm() const;
    UserMessages& messages() const;
    OperationLocks& locks() { return m_locks; }
    const FiscalYearTable& years() const { return m_years; }

    // The user's right; a missing one is told as "Brak uprawnień".
    bool HasRight(int right) const;

    // Takes the lock on the asset, unless another user holds one: the status found (free
    // when the lock was taken). The check and the append are one step, so two users never
    // both pass.
    LockState Lock(qint64 asset, QChar code);
    bool holdsLocks() const { return !m_taken.isEmpty(); }
    // Ends the run's locks now (also done at the end of the run).
    void ReleaseLocks();
    // Every lock of the user, whatever its code and asset: a date dialog cancelled before the
    // operation's own dialog.
    void ReleaseAllUserLocks();

    // bselBledyWydarzen: assets refused by this run; later steps skip them.
    TBitSelect errors;
    // bselPlanB, bselPlanP: assets whose book or tax plan is not determined or corrected.
    TBitSelect planB;
    TBitSelect planP;
    // bstWydarzeniaPK: events written by this run, for the accounting order.
    TBitSelect toPost;

    bool refused(qint64 asset) { return errors.Get(int(asset)) == 1; }
    // A refused asset: one line made of its name and the reason, and the asset in `errors`.
    void Refuse(qint64 asset, const QString& name, const QString& reason);
    // A line without refusing the asset (or refusing it through another set).
    void AddLine(const QString& line) { m_lines << line; }
    const QStringList& lines() const { return m_lines; }
    void ClearLines() { m_lines.clear(); }
    // With lines: the information window with the lines as details and the error icon.
    // False when there was nothing to show.
    bool ShowLines(const QString& caption, const QString& text);

    // How the operation's offer of an accounting order is answered: the firm's flags and the
    // face of the order dialog. Without a face (the default) no order is offered.
    void SetOrderAnswers(const OrderAnswers& answers) { m_orderAnswers = answers; }
    const OrderAnswers& orderAnswers() const { return m_orderAnswers; }

    // The progress box over the assets being examined.
    void ProgressStart(const QString& caption, const QString& text, int steps);
    void ProgressAsset(const QString& name);
    void ProgressFinish();

private:
    friend class MarkedLocks;

    Workplace& m_place;
    OperationLocks m_locks;
    HeldFiscalYears m_years;
    ProgressSink* m_progress;
    QList<std::pair<qint64, QChar>> m_taken;
    QStringList m_lines;
    OrderAnswers m_orderAnswers;
};

// The locks a check over marked assets takes, written together in one step after the loop
// instead of one write per lock (see OperationLocks::BeginBatch); meanwhile the run's fiscal
// years are read once. Made before the loop over the assets and finished after it; a loop left
// by an error writes none of them.
//
//     MarkedLocks batch(run, ids);
//     for (qint64 id : ids) { ... run.Lock(id, code) ... }
//     for (const LostLock& l : batch.finish()) { ... give l.asset up ... }
class MarkedLocks
{
public:
    MarkedLocks(OperationRun& run, const QList<qint64>& assets);
    ~MarkedLocks();
    MarkedLocks(const MarkedLocks&) = delete;
    MarkedLocks& operator=(const MarkedLocks&) = delete;

    // Writes the batch's locks; throws when they cannot be kept. Returns those another
    // workstation took first, no longer among the run's locks: their assets are given up.
    QList<LostLock> finish();

private:
    OperationRun& m_run;
    bool m_open = true;
};

} // namespace vorn
