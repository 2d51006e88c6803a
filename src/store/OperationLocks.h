#pragma once

#include "common/Row.h"
#include "store/WriteTransaction.h"

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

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

// A lock of a batch that another workstation's lock got to first: the asset, the code asked
// for and what the other holds.
struct LostLock
{
    qint64 asset = 0;
    QChar code;
    LockState state;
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

    // The locks of the marked assets of an operation, written in one step whatever their
    // number: between BeginBatch and FinishBatch, TryLock only looks (another user's lock
    // refuses the asset at once) and notes the lock; FinishBatch draws the identifiers of
    // every noted lock at once and writes the rows in one transaction that holds the lock
    // table, looking again at each asset as it writes, so the look and the row are still one
    // step. The lock table is held only for that write, never while the operation checks its
    // assets. A lock another workstation took between the look and the write is not taken:
    // FinishBatch returns it with that workstation's status, for the operation to give the
    // asset up. It throws like TryLock when the rows cannot be written (then none is kept);
    // AbandonBatch (an error on the way) writes nothing.
    // The lock rows of `assets` are read here, a statement per few hundred of them, and the
    // batch's looks judge those (LockStatus too).
    void BeginBatch(const QList<qint64>& assets);
    QList<LostLock> FinishBatch();
    void AbandonBatch();

    const LockOwner& owner() const { return m_owner; }

private:
    QHash<qint64, QList<Row>> rowsOf(const QList<qint64>& assets);
    LockState judge(const QList<Row>& rows, QList<qint64>* left);
    LockState statusInside(qint64 asset, QList<qint64>* left = nullptr);
    static QString appendStatement();
    QVariantList appendValues(qint64 id, qint64 asset, QChar code, const QDateTime& when) const;
    bool holderAtWork(const QString& holder);
    void removeLeft(const QList<qint64>& left);
    LockState takeInside(qint64 asset, QChar code, qint64 id);
    void append(qint64 id, qint64 asset, QChar code);
    LockState lookInBatch(qint64 asset, QChar code);
    QList<LostLock> writeBatch();

    Database& m_db;
    LockOwner m_owner;
    bool m_batching = false;
    QList<std::pair<qint64, QChar>> m_noted; // the batch's locks, written at FinishBatch
    QHash<qint64, QList<Row>> m_lookAhead;   // the batch's assets' rows, read at its beginning
    QHash<QString, bool> m_atWork;           // holders looked up in the current call or batch
};

} // namespace vorn
