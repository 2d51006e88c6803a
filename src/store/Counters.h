#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;

inline const QString kCounterAccessError = QStringLiteral("Problem z dostępem do bazy numerów.");
inline const QString kCounterOpenSuffix = QStringLiteral(" (Otworzenie bazy)");
inline const QString kCounterBusySuffix = QStringLiteral(" (Zajęte pole)");
inline const QString kCounterInsertError =
    QStringLiteral("Problem przy wstawianiu rekordu do bazy numerów.");

// How many times a counter busy at another workstation is tried before giving up, and how
// long all the attempts together may keep the user waiting: each waits its share.
constexpr int kCounterAttempts = 21;
constexpr int kCounterWaitMs = 2100;

// The next identifier of a counter of F00013ST; the first of a counter without a row is 1.
// Each number is taken in a short transaction of its own, written at once and never part of
// an operation's save, so two workstations never receive the same number. Throws DataError:
// "Problem z dostępem do bazy numerów." + " (Otworzenie bazy)" when the counters cannot be
// read, + " (Zajęte pole)" after 21 busy attempts (about two seconds in all, whatever the
// connection's own busy timeout), or "Problem przy wstawianiu rekordu do bazy
// numerów." when a new counter's row cannot be written.
qint64 NextNumber(Database& db, int counter);
// A block of `count` consecutive identifiers taken in one step, for an operation that adds
// many rows at once: the first of them; the counter is left at the last.
qint64 NextNumbers(Database& db, int counter, qint64 count);

// A counter and the table whose identifiers it gives.
struct CountedTable
{
    int counter; // Counter::…
    QString table;
};
// The counters kept level with their tables' identifiers (CatchUpCounter), in the order the
// key check goes through them.
const QList<CountedTable>& CountedTables();

// Raises the counter to its table's highest ID when it lies below, so that no new row can take
// an existing identifier; a counter without a row gets one. Never lowers a counter, so it is
// safe while other workstations draw numbers. Within the caller's write transaction (DataError
// outside one). The counter's old and new value when it was raised; none when it was level.
struct CounterRaise
{
    qint64 from = 0;
    qint64 to = 0;
};
std::optional<CounterRaise> CatchUpCounter(Database& db, int counter, const QString& table);

// The name of a counter in reports ("Środki trwałe" for 1); empty for an unknown one.
QString CounterName(int counter);

} // namespace vorn
