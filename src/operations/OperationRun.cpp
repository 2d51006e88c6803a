/*
 * Keeps the state of one operation run. A lock is recorded in m_taken only when TryLock found the
 * asset free, and ReleaseLocks, also run by the destructor, gives those locks back grouped by
 * code. MarkedLocks brackets a loop over marked assets, holding the fiscal years and a lock batch
 * open until finish() or its destruction. Refusals collect as lines plus a bit in `errors` and are
 * shown together by ShowLines. The progress calls do nothing without a sink.
 */
#include "operations/OperationRun.h"

#include "common/Messages.h"
#include "common/UserRights.h"
#include "store/CheckReport.h"
#include "store/Workplace.h"

#include <QMap>
#include <QSet>

namespace vorn {

bool ReleasesEveryAsset(QChar code)
{
    // A code listed here is released once for all assets, using asset -1, rather than asset by
    // asset.
    return QStringLiteral("AMJUBP").contains(code);
}

OperationRun::OperationRun(Workplace& place, ProgressSink* progress)
    : m_place(place), m_locks(place.firm, place.user), m_years(place.firm), m_progress(progress)
{
}

OperationRun::~OperationRun()
{
    ReleaseLocks();
}

Database& OperationRun::firm() const
{
    return m_place.firm;
}

UserMessages& OperationRun::messages() const
{
    return m_place.messages;
}

bool OperationRun::HasRight(int right) const
{
    return m_place.rights.HasFirmRight(right, &m_place.messages);
}

LockState OperationRun::Lock(qint64 asset, QChar code)
{
    const LockState state = m_locks.TryLock(asset, code);
    if (state.free())
        m_taken.append({asset, code});
    return state;
}

void OperationRun::ReleaseLocks()
{
    if (m_taken.isEmpty())
        return;
    QSet<QChar> everyAsset;
    QMap<QChar, QList<qint64>> perAsset;
    // Example: taken (5,'M'), (7,'M'), (5,'X') gives one release of 'M' for asset -1 and one
    // release of 'X' for the list [5].
    for (const auto& [asset, code] : std::as_const(m_taken)) {
        if (ReleasesEveryAsset(code))
            everyAsset.insert(code);
        else
            perAsset[code].append(asset);
    }
    for (auto it = perAsset.cbegin(); it != perAsset.cend(); ++it)
        m_locks.ReleaseLocks(it.value(), it.key(), m_place.messages);
    for (QChar code : std::as_const(everyAsset))
        m_locks.ReleaseLocks(-1, code, m_place.messages);
    // Cleared so that a second call, such as the destructor's after an explicit one, releases
    // nothing again.
    m_taken.clear();
}

MarkedLocks::MarkedLocks(OperationRun& run, const QList<qint64>& assets) : m_run(run)
{
    m_run.m_years.hold();
    m_run.m_locks.BeginBatch(assets);
}

MarkedLocks::~MarkedLocks()
{
    m_run.m_years.release();
    // Only an unfinished batch is abandoned; the held years are released either way.
    if (m_open)
        m_run.m_locks.AbandonBatch();
}

QList<LostLock> MarkedLocks::finish()
{
    m_open = false;
    const QList<LostLock> lost = m_run.m_locks.FinishBatch();
    for (const LostLock& l : lost)
        m_run.m_taken.removeOne(std::pair{l.asset, l.code});
    return lost;
}

void OperationRun::ReleaseAllUserLocks()
{
    // The run's own list is emptied first, so the destructor's ReleaseLocks has nothing left to
    // release afterwards.
    m_taken.clear();
    m_locks.ReleaseLocks(-1, QLatin1Char('W'), m_place.messages);
}

void OperationRun::Refuse(qint64 asset, const QString& name, const QString& reason)
{
    m_lines << name + reason;
    errors.Set(int(asset), 1);
}

bool OperationRun::ShowLines(const QString& caption, const QString& text)
{
    if (m_lines.isEmpty())
        return false;
    InfoWindowRequest w;
    w.caption = caption;
    w.text = text;
    w.info = m_lines;
    w.iconType = IconType::itError;
    m_place.messages.infoWindow(w);
    return true;
}

// The three progress calls are no-ops when the run was made without a sink.
void OperationRun::ProgressStart(const QString& caption, const QString& text, int steps)
{
    if (m_progress)
        m_progress->start(caption, text, steps);
}

void OperationRun::ProgressAsset(const QString& name)
{
    if (!m_progress)
        return;
    m_progress->setText(name);
    m_progress->step();
}

void OperationRun::ProgressFinish()
{
    if (m_progress)
        m_progress->finish();
}

} // namespace vorn
