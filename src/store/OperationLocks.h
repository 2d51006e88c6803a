#pragma once

#include "store/WriteTransaction.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vorn {

class Database;
class UserMessages;

// Whether the holder of locks (his login identifier) is at work now, that is his program
// still says so in the login register. Throws (a DataError) when that cannot be read.
using HolderAtWork = std::function<bool(const QString& holder)>;

// Who takes locks: the logged-in user's login identifier and name, and how to tell whether
// another holder is still at work (without it, every holder is).
struct LockOwner
{
    QString identifier;
    QString name;
    HolderAtWork atWork = {};
};

struct LockState
{
    QChar code = QLatin1Char('W'); // 'W': free
    QString text = QStringLiteral("Wolny");
    bool free() const { return code == QLatin1Char('W'); }
};

// Refusals when the lock table cannot be read or written. Each is thrown as SqlFailure
// with the database's own text beside it (or as the counter's own DataError).
inline const QString kLockReadError =
    QStringLiteral("Nie można sprawdzić, czy środek nie jest zajęty przez innego użytkownika.");
inline const QString kLockTakeError = QStringLiteral("Nie można założyć blokady środka.");
inline const QString kLockReleaseError =
    QStringLiteral("Nie można zdjąć blokad środków. Zostaną zdjęte przy następnym uruchomieniu "
                   "programu.");

// The status text another user sees for a lock code; a code without a text of its own names
// the holder.
QString LockStatusText(QChar code, const QString& holder);

// Advisory locks of operations on assets, rows of F00012ST. A user's own rows never block
// him; rows are appended and deleted, never updated; each is written at once, outside any
// operation's save.
//
// A lock whose holder is no longer at work (his program died and its login went stale)
// blocks nobody: it is passed over like one's own, and the write that takes the asset
// removes it.
//
// Every check fails closed: when the lock table cannot be read or written the call throws,
// so an operation is refused rather than run beside another user's on the same asset.
class OperationLocks
{
public:
    OperationLocks(Database& db, LockOwner owner);

    // The first lock of another user on the asset; free when there is none. Throws
    // SqlFailure (kLockReadError) when the lock table cannot be read.
    LockState LockStatus(qint64 asset);
    // Appends a lock row. Throws when it cannot be written (kLockTakeError, or the
    // counter's DataError).
    void AcquireLock(qint64 asset, QChar code);
    // Checks and locks in one step, so two users cannot both pass the check in the same
    // instant: the asset's status, free when the lock was taken. Throws like the two above.
    LockState TryLock(qint64 asset, QChar code);
    // Removes the user's own rows: asset -1 means every asset, code 'W' every code. Throws
    // SqlFailure (kLockReleaseError) when they cannot be removed; they then stay until the
    // user's next start, which clears them.
    void ReleaseLocks(qint64 asset, QChar code);
    // The same for the end of an operation, whose outcome must not be lost to a failed
    // release: the failure is shown as a warning with the database's text in the details.
    // False when the rows stay.
    bool ReleaseLocks(qint64 asset, QChar code, UserMessages& messages);
    // The same for several assets in one write.
    bool ReleaseLocks(const QList<qint64>& assets, QChar code, UserMessages& messages);

    // The locks of the marked assets of an operation, taken in a few writes instead of two
    // per asset: between BeginBatch and FinishBatch, TryLock appends its rows inside one
    // transaction that holds the lock table, committed every kLocksPerWrite rows and at
    // FinishBatch. Until a commit, another workstation's lock of the same asset waits for
    // it, so the check and the append still form one step. FinishBatch throws like TryLock
    // when the rows cannot be kept; AbandonBatch (an error on the way) keeps nothing.
    void BeginBatch(qint64 expectedLocks);
    void FinishBatch();
    void AbandonBatch();

    const LockOwner& owner() const { return m_owner; }

    static constexpr qint64 kLocksPerWrite = 500;

private:
    LockState statusInside(qint64 asset, QList<qint64>* left = nullptr);
    bool holderAtWork(const QString& holder);
    void removeLeft(const QList<qint64>& left);
    LockState takeInside(qint64 asset, QChar code, qint64 id);
    void append(qint64 id, qint64 asset, QChar code);
    LockState tryLockInBatch(qint64 asset, QChar code);
    void commitBatch();

    Database& m_db;
    LockOwner m_owner;
    bool m_batching = false;
    qint64 m_batchLeft = 0; // locks still expected in the batch
    qint64 m_nextId = 0;    // identifiers drawn for the batch's rows, from m_nextId
    qint64 m_lastId = -1;   // to m_lastId
    std::optional<WriteTransaction> m_batch;
    QHash<QString, bool> m_atWork; // holders looked up in the current call or batch
};

} // namespace vorn
