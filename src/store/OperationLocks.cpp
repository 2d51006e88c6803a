/*
 * Keeps advisory locks on assets as rows of one lock table, which are taken, checked and released
 * for one owner. TryLock draws an identifier, holds the lock table in a write transaction and lets
 * takeInside look, clear rows of holders no longer at work, and append the row; AcquireLock
 * appends without looking. Between BeginBatch and FinishBatch, rows are read up front into
 * m_lookAhead, TryLock only judges and notes free assets in m_noted, and writeBatch judges them
 * again under the table lock and inserts their rows. m_atWork caches the holder check and is
 * cleared at each entry point that starts fresh.
 */
#include "store/OperationLocks.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/IdLists.h"
#include "store/PreparedStatement.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace vorn {

QString LockStatusText(QChar code, const QString& holder)
{
    // Codes B and P share one text. Only B, P, E and the default name the holder; the other codes
    // say what is under way without naming anyone.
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

// Only a reference to the database is kept, so the Database must outlive this object; the owner's
// identifier keys every row written and every release.
OperationLocks::OperationLocks(Database& db, LockOwner owner) : m_db(db), m_owner(std::move(owner))
{
}

// The lock rows of the assets, each asset's in the order taken: a statement per part of the
// list, not one per asset.
QHash<qint64, QList<Row>> OperationLocks::rowsOf(const QList<qint64>& assets)
{
    QHash<qint64, QList<Row>> out;
    // The list is cut into slices of kIdBatch; assets.mid clamps the last slice. If kIdBatch were
    // 300, then 700 assets would run three statements of 300, 300 and 100.
    for (qsizetype at = 0; at < assets.size(); at += kIdBatch) {
        QVariantMap params;
        // IdCondition returns the condition text and fills params with its bound values.
        const QString which =
            IdCondition(QStringLiteral("IDSRODKA"), assets.mid(at, kIdBatch), &params);
        // ORDER BY ID keeps each asset's rows in the order taken, which judge relies on. An asset
        // with no rows gets no key, and callers read it through value() as an empty, free list.
        for (Row& row : m_db.rows(QStringLiteral("SELECT ID, IDUZK, KOD, IDSRODKA FROM %1 WHERE "
                                                 "%2 ORDER BY ID")
                                      .arg(tables::Locks, which),
                                  params))
            out[row.integer(QStringLiteral("IDSRODKA"))].append(std::move(row));
    }
    return out;
}

// Every row of the asset in the order taken: the user's own rows are passed over, so a lock
// of another user behind one of his still blocks him; so are the rows of holders no longer at
// work, noted in `left` for the write that takes the asset.
LockState OperationLocks::judge(const QList<Row>& rows, QList<qint64>* left)
{
    // Both sides are trimmed and compared without case, so padding or letter case in a stored
    // IDUZK never makes the owner's own row block him.
    const QString me = m_owner.identifier.trimmed();
    for (const Row& row : rows) {
        const QString holder = row.str(QStringLiteral("IDUZK"));
        if (holder.trimmed().compare(me, Qt::CaseInsensitive) == 0)
            continue;
        const QChar code = row.chr(QStringLiteral("KOD"));
        // A row without a code blocks nobody and is not removed either.
        if (code.isNull())
            continue;
        // A stale row's ID is collected only when the caller passed `left`. Plain looks skip the
        // row without noting it.
        if (!holderAtWork(holder)) {
            if (left)
                left->append(row.integer(QStringLiteral("ID")));
            continue;
        }
        // The first blocking row decides, and the rows after it are not looked at. Nothing is
        // removed in that case anyway.
        LockState state;
        state.code = code;
        state.text = LockStatusText(code, holder);
        return state;
    }
    return {};
}

LockState OperationLocks::statusInside(qint64 asset, QList<qint64>* left)
{
    // An asset that was not in BeginBatch's list falls through to a fresh read. takeInside and
    // writeBatch pass `left`, so they always judge rows as stored.
    if (m_batching && !left) {
        // Read with the batch's assets at its beginning: a lock written since is found by the
        // batch's write.
        const auto known = m_lookAhead.constFind(asset);
        if (known != m_lookAhead.cend())
            return judge(*known, nullptr);
    }
    return judge(m_db.rows(QStringLiteral("SELECT ID, IDUZK, KOD FROM %1 WHERE IDSRODKA = :asset "
                                          "ORDER BY ID")
                               .arg(tables::Locks),
                           {{QStringLiteral("asset"), asset}}),
                 left);
}

bool OperationLocks::holderAtWork(const QString& holder)
{
    // With no check supplied, every holder counts as at work, so a stale row blocks like any
    // other.
    if (!m_owner.atWork)
        return true;
    // The key is uppercased so case variants of one holder share one cache entry. The check then
    // runs once per holder per call or batch, and a throwing check caches nothing.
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
    // One delete per row, run inside the caller's transaction, which holds the lock table.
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
    // Only a free asset gets stale rows removed and the new row appended. When the asset is
    // refused nothing is written, and the drawn identifier stays unused.
    if (state.free()) {
        removeLeft(left);
        append(id, asset, code);
    }
    return state;
}

LockState OperationLocks::LockStatus(qint64 asset)
{
    // Inside a batch the cache lives as long as the batch does.
    if (!m_batching)
        m_atWork.clear();
    try {
        return statusInside(asset);
    } catch (const SqlFailure& e) {
        throw SqlFailure(kLockReadError, e.sqlError());
    }
}

QString OperationLocks::appendStatement()
{
    // Shared by append and writeBatch's prepared insert. Its placeholders must stay in the order
    // appendValues yields.
    return QStringLiteral("INSERT INTO %1 (ID, IDUZK, NAZWAUZK, IDSRODKA, KOD, DATA) VALUES "
                          "(:id, :uzk, :nazwa, :asset, :kod, :data)")
        .arg(tables::Locks);
}

QVariantList OperationLocks::appendValues(qint64 id, qint64 asset, QChar code,
                                          const QDateTime& when) const
{
    // The name is cut to its first 20 characters, and the code is stored as a one-character
    // string.
    return {id, m_owner.identifier, m_owner.name.left(20), asset, QString(code), when};
}

void OperationLocks::append(qint64 id, qint64 asset, QChar code)
{
    PreparedStatement(m_db, appendStatement())
        .run(appendValues(id, asset, code, QDateTime::currentDateTime()));
}

void OperationLocks::AcquireLock(qint64 asset, QChar code)
{
    // The identifier is drawn before the write, so a failed append leaves that number used. A
    // DataError from the counter is not wrapped. No other lock is looked at, and batch state is
    // untouched.
    const qint64 id = NextNumber(m_db, +Counter::Locks);
    try {
        append(id, asset, code);
    } catch (const SqlFailure& e) {
        throw SqlFailure(kLockTakeError, e.sqlError());
    }
}

LockState OperationLocks::TryLock(qint64 asset, QChar code)
{
    // In a batch nothing is written here: lookInBatch judges the look-ahead rows and notes the
    // lock.
    if (m_batching)
        return lookInBatch(asset, code);
    m_atWork.clear();
    // The identifier is drawn outside the write transaction and is wasted when the asset turns out
    // to be held.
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

void OperationLocks::BeginBatch(const QList<qint64>& assets)
{
    // Starting a batch discards anything a previous unfinished batch had noted or read.
    m_batching = true;
    m_atWork.clear();
    m_noted.clear();
    m_lookAhead.clear();
    try {
        const QHash<qint64, QList<Row>> rows = rowsOf(assets);
        // Every asset gets an entry, an empty list when it has no rows, so statusInside judges it
        // from the look-ahead instead of reading it again.
        for (qint64 asset : assets)
            m_lookAhead.insert(asset, rows.value(asset));
    } catch (const SqlFailure& e) {
        // Batch mode ends, so later TryLock calls write at once again.
        AbandonBatch();
        throw SqlFailure(kLockReadError, e.sqlError());
    }
}

LockState OperationLocks::lookInBatch(qint64 asset, QChar code)
{
    LockState state;
    try {
        state = statusInside(asset);
    } catch (const SqlFailure& e) {
        AbandonBatch();
        throw SqlFailure(kLockReadError, e.sqlError());
    } catch (const VornError&) {
        AbandonBatch();
        throw;
    }
    // Only free assets are noted; a refused one returns its state to the caller at once.
    if (state.free())
        m_noted.append({asset, code});
    return state;
}

QList<LostLock> OperationLocks::writeBatch()
{
    QList<LostLock> lost;
    // Nothing noted means no counter draw and no transaction.
    if (m_noted.isEmpty())
        return lost;
    // One draw of the counter for every row: its own short transaction, before the table is
    // held. An identifier of a lost lock stays unused.
    qint64 id = NextNumbers(m_db, +Counter::Locks, m_noted.size());
    // Holders are checked afresh for the write, not taken from the looks made during the batch.
    m_atWork.clear();
    WriteTransaction tx(m_db);
    m_db.lockTable(tables::Locks);
    // The rows as stored now that no other workstation writes one: each asset judged again.
    QList<qint64> assets;
    assets.reserve(m_noted.size());
    for (const auto& noted : std::as_const(m_noted))
        assets.append(noted.first);
    // The rows are read again now that the table is held; these, not the look-ahead, decide.
    QHash<qint64, QList<Row>> stored = rowsOf(InIdOrder(assets));
    PreparedStatement insert(m_db, appendStatement());
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& [asset, code] : std::as_const(m_noted)) {
        // The list is taken by reference, so the removal below also changes the list a later noted
        // entry for the same asset judges. A missing asset gets an empty list, which is judged
        // free.
        QList<Row>& rows = stored[asset];
        QList<qint64> left;
        const LockState state = judge(rows, &left);
        // A lost lock consumes no identifier. With three noted locks and the second lost, the
        // first and third get id and id+1, and id+2 stays unused.
        if (!state.free()) {
            lost.append({asset, code, state});
            continue;
        }
        if (!left.isEmpty()) {
            removeLeft(left);
            rows.removeIf(
                [&](const Row& r) { return left.contains(r.integer(QStringLiteral("ID"))); });
        }
        insert.run(appendValues(id++, asset, code, now));
    }
    tx.commit();
    return lost;
}

QList<LostLock> OperationLocks::FinishBatch()
{
    QList<LostLock> lost;
    try {
        lost = writeBatch();
    } catch (const SqlFailure& e) {
        AbandonBatch();
        throw SqlFailure(kLockTakeError, e.sqlError());
    } catch (const VornError&) {
        AbandonBatch();
        throw;
    }
    // Batch mode ends only after a successful write. The failure paths reset it through
    // AbandonBatch.
    m_noted.clear();
    m_lookAhead.clear();
    m_batching = false;
    return lost;
}

void OperationLocks::AbandonBatch()
{
    m_noted.clear();
    m_lookAhead.clear();
    m_batching = false;
}

void OperationLocks::ReleaseLocks(qint64 asset, QChar code)
{
    // Matching noted locks are dropped too, so a release during a batch keeps FinishBatch from
    // writing them. -1 and 'W' are wildcards here as in the SQL below.
    m_noted.removeIf([&](const std::pair<qint64, QChar>& noted) {
        return (asset == -1 || noted.first == asset) &&
               (code == QLatin1Char('W') || noted.second == code);
    });
    // Only the owner's rows are deleted. (-1, 'W') removes all of them; (42, 'E') removes only the
    // E rows of asset 42.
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

// The message goes in the main text, and the database's own text goes in the details.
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

// Only SqlFailure becomes a warning; any other exception still propagates.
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
        // Every slice runs in one transaction, committed only after the last one.
        WriteTransaction tx(m_db);
        for (qsizetype at = 0; at < assets.size(); at += kIdBatch) {
            QVariantMap params{{QStringLiteral("id"), m_owner.identifier}};
            QString sql = QStringLiteral("DELETE FROM %1 WHERE IDUZK = :id AND IDSRODKA IN (%2)")
                              .arg(tables::Locks, IdParameters(assets.mid(at, kIdBatch), &params));
            // params is rebuilt for each slice, so the code filter is added again each time.
            if (code != QLatin1Char('W')) {
                sql += QStringLiteral(" AND KOD = :kod");
                params.insert(QStringLiteral("kod"), QString(code));
            }
            m_db.exec(sql, params);
        }
        tx.commit();
    } catch (const SqlFailure& e) {
        // The warning carries kLockReleaseError as its text, while the database's text goes in the
        // details.
        warnOfRelease(SqlFailure(kLockReleaseError, e.sqlError()), messages);
        return false;
    }
    // Noted locks are dropped only after the delete has committed; after a failure they stay
    // noted.
    if (!m_noted.isEmpty()) {
        const QSet<qint64> released(assets.cbegin(), assets.cend());
        m_noted.removeIf([&](const std::pair<qint64, QChar>& noted) {
            return released.contains(noted.first) &&
                   (code == QLatin1Char('W') || noted.second == code);
        });
    }
    return true;
}

} // namespace vorn
