#include "store/OperationLocks.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QDateTime>

#include <algorithm>

namespace vorn {

QString LockStatusText(QChar code, const QString& holder)
{
    switch (code.unicode()) {
    case 'B':
    case 'P':
        return QStringLiteral("Plany amortyzacji są edytowane przez użytkownika \"%1\".")
            .arg(holder);
    case 'D':
        return QStringLiteral("Trwa usuwanie środka.");
    case 'E':
        return QStringLiteral("Środek jest edytowany przez użytkownika \"%1\".").arg(holder);
    case 'J':
        return QStringLiteral("Dokonywane przyjęcie środka.");
    case 'L':
        return QStringLiteral("Dokonywana likwidacja środka.");
    case 'S':
        return QStringLiteral("Dokonywana sprzedaż środka.");
    case 'U':
        return QStringLiteral("Dokonywane umorzenie.");
    case 'X':
        return QStringLiteral("Sporządzane są wydruki.");
    case 'Z':
        return QStringLiteral("Dokonywana zmiana wartości środka.");
    default:
        // A code without words of its own (revaluation, change of place, write-down and its
        // reversal) still tells who holds the asset.
        return QStringLiteral("Środek jest zablokowany przez użytkownika \"%1\".").arg(holder);
    }
}

OperationLocks::OperationLocks(Database& db, LockOwner owner) : m_db(db), m_owner(std::move(owner))
{
}

// Every row of the asset in the order taken: the user's own rows are passed over, so a lock
// of another user behind one of his still blocks him; so are the rows of holders no longer at
// work, noted in `left` for the write that takes the asset.
LockState OperationLocks::statusInside(qint64 asset, QList<qint64>* left)
{
    const QList<Row> rows = m_db.rows(
        QStringLiteral("SELECT ID, IDUZK, KOD FROM %1 WHERE IDSRODKA = :asset ORDER BY ID")
            .arg(tables::Locks),
        {{QStringLiteral("asset"), asset}});
    const QString me = m_owner.identifier.trimmed();
    for (const Row& row : rows) {
        const QString holder = row.str(QStringLiteral("IDUZK"));
        if (holder.trimmed().compare(me, Qt::CaseInsensitive) == 0)
            continue;
        const QChar code = row.chr(QStringLiteral("KOD"));
        if (code.isNull())
            continue;
        if (!holderAtWork(holder)) {
            if (left)
                left->append(row.integer(QStringLiteral("ID")));
            continue;
        }
        LockState state;
        state.code = code;
        state.text = LockStatusText(code, holder);
        return state;
    }
    return {};
}

bool OperationLocks::holderAtWork(const QString& holder)
{
    if (!m_owner.atWork)
        return true;
    const QString key = holder.trimmed().toUpper();
    const auto known = m_atWork.constFind(key);
    if (known != m_atWork.constEnd())
        return *known;
    const bool atWork = m_owner.atWork(holder.trimmed());
    m_atWork.insert(key, atWork);
    return atWork;
}

void OperationLocks::removeLeft(const QList<qint64>& left)
{
    for (const qint64 id : left)
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE ID = :id").arg(tables::Locks),
                  {{QStringLiteral("id"), id}});
}

// The look, the removal of locks left behind and the new row: one step of the caller's
// transaction, which holds the lock table.
LockState OperationLocks::takeInside(qint64 asset, QChar code, qint64 id)
{
    QList<qint64> left;
    const LockState state = statusInside(asset, &left);
    if (state.free()) {
        removeLeft(left);
        append(id, asset, code);
    }
    return state;
}

LockState OperationLocks::LockStatus(qint64 asset)
{
    if (!m_batching)
        m_atWork.clear();
    try {
        return statusInside(asset);
    } catch (const SqlFailure& e) {
        throw SqlFailure(kLockReadError, e.sqlError());
    }
}

void OperationLocks::append(qint64 id, qint64 asset, QChar code)
{
    m_db.exec(QStringLiteral("INSERT INTO %1 (ID, IDUZK, NAZWAUZK, IDSRODKA, KOD, DATA) VALUES "
                             "(:id, :uzk, :nazwa, :asset, :kod, :data)")
                  .arg(tables::Locks),
              {{QStringLiteral("id"), id},
               {QStringLiteral("uzk"), m_owner.identifier},
               {QStringLiteral("nazwa"), m_owner.name.left(20)},
               {QStringLiteral("asset"), asset},
               {QStringLiteral("kod"), QString(code)},
               {QStringLiteral("data"), QDateTime::currentDateTime()}});
}

void OperationLocks::AcquireLock(qint64 asset, QChar code)
{
    const qint64 id = NextNumber(m_db, +Counter::Locks);
    try {
        append(id, asset, code);
    } catch (const SqlFailure& e) {
        throw SqlFailure(kLockTakeError, e.sqlError());
    }
}

LockState OperationLocks::TryLock(qint64 asset, QChar code)
{
    if (m_batching)
        return tryLockInBatch(asset, code);
    m_atWork.clear();
    const qint64 id = NextNumber(m_db, +Counter::Locks);
    try {
        WriteTransaction tx(m_db);
        // The look and the new row are one step: no other workstation writes a lock between.
        m_db.lockTable(tables::Locks);
        const LockState state = takeInside(asset, code, id);
        tx.commit();
        return state;
    } catch (const SqlFailure& e) {
        throw SqlFailure(kLockTakeError, e.sqlError());
    }
}

void OperationLocks::BeginBatch(qint64 expectedLocks)
{
    m_batching = true;
    m_atWork.clear();
    m_batchLeft = std::max<qint64>(1, expectedLocks);
    m_nextId = 0;
    m_lastId = -1;
}

LockState OperationLocks::tryLockInBatch(qint64 asset, QChar code)
{
    try {
        if (m_nextId > m_lastId) {
            // The counter is written on its own, so the batch's rows are committed first.
            commitBatch();
            const qint64 count = std::clamp<qint64>(m_batchLeft, 1, kLocksPerWrite);
            m_nextId = NextNumbers(m_db, +Counter::Locks, count);
            m_lastId = m_nextId + count - 1;
        }
        if (!m_batch) {
            m_batch.emplace(m_db);
            m_db.lockTable(tables::Locks);
        }
        const LockState state = takeInside(asset, code, m_nextId);
        if (state.free()) {
            ++m_nextId;
            m_batchLeft = std::max<qint64>(1, m_batchLeft - 1);
        }
        return state;
    } catch (const SqlFailure& e) {
        AbandonBatch();
        throw SqlFailure(kLockTakeError, e.sqlError());
    } catch (const VornError&) {
        AbandonBatch();
        throw;
    }
}

void OperationLocks::commitBatch()
{
    if (!m_batch)
        return;
    m_batch->commit();
    m_batch.reset();
}

void OperationLocks::FinishBatch()
{
    try {
        commitBatch();
    } catch (const SqlFailure& e) {
        AbandonBatch();
        throw SqlFailure(kLockTakeError, e.sqlError());
    }
    m_batching = false;
}

void OperationLocks::AbandonBatch()
{
    m_batch.reset();
    m_batching = false;
}

void OperationLocks::ReleaseLocks(qint64 asset, QChar code)
{
    QString sql = QStringLiteral("DELETE FROM %1 WHERE IDUZK = :id").arg(tables::Locks);
    QVariantMap params{{QStringLiteral("id"), m_owner.identifier}};
    if (code != QLatin1Char('W')) {
        sql += QStringLiteral(" AND KOD = :kod");
        params.insert(QStringLiteral("kod"), QString(code));
    }
    if (asset != -1) {
        sql += QStringLiteral(" AND IDSRODKA = :ids");
        params.insert(QStringLiteral("ids"), asset);
    }
    try {
        m_db.exec(sql, params);
    } catch (const SqlFailure& e) {
        throw SqlFailure(kLockReleaseError, e.sqlError());
    }
}

namespace {

void warnOfRelease(const SqlFailure& e, UserMessages& messages)
{
    InfoWindowRequest w;
    w.caption = kCaptionWarning;
    w.text = e.message();
    w.info = QStringList{e.sqlError().text()};
    w.iconType = IconType::itWarning;
    messages.infoWindow(w);
}

} // namespace

bool OperationLocks::ReleaseLocks(qint64 asset, QChar code, UserMessages& messages)
{
    try {
        ReleaseLocks(asset, code);
        return true;
    } catch (const SqlFailure& e) {
        warnOfRelease(e, messages);
    }
    return false;
}

bool OperationLocks::ReleaseLocks(const QList<qint64>& assets, QChar code, UserMessages& messages)
{
    try {
        WriteTransaction tx(m_db);
        for (qint64 asset : assets)
            ReleaseLocks(asset, code);
        tx.commit();
        return true;
    } catch (const SqlFailure& e) {
        warnOfRelease(e, messages);
    }
    return false;
}

} // namespace vorn
