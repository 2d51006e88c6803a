#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {
class Database;
}

namespace vorn::test {

// One line of a worker's log: an operation it finished (see StressWorker.cpp).
struct WorkDone
{
    int worker = 0;
    QString operation;
    QString outcome;      // OK, REFUSED, CONFLICT
    qint64 asset = 0;     // the asset worked on, the first of the marked ones
    QList<qint64> assets; // every asset worked on
    qint64 heldFrom = 0;  // steady clock, ns; 0 when the operation held no lock
    qint64 heldTo = 0;
    QString detail;
};

// The lines of a worker's log file.
QList<WorkDone> ReadWorkLog(const QString& path, int worker);

// Each check gives the faults it found, one line each; none when all is well.

// Two workers never held one asset's lock at overlapping times.
QStringList OverlappingLocks(const QList<WorkDone>& done);
// No asset added twice, no acceptance document number issued twice (as logged, once more for
// each acceptance of it undone, and as stored). `unlogged`: how many undos may have been done
// without a line in the log, by workstations killed before they wrote it.
QStringList DuplicateNumbers(Database& firm, const QList<WorkDone>& done, int unlogged = 0);
// Each asset's name is the one its last saved edit gave it: no edit was silently lost.
QStringList LostEdits(Database& firm, const QList<WorkDone>& done);
// Whole operations only: an accepted asset has its event and its document, nothing else has
// either; each write-off event has its plan row marked done.
QStringList HalfOperations(Database& firm);
// Accumulated depreciation of each kind is the opening balance plus the write-off events.
QStringList WrongAccumulation(Database& firm);
// Each asset moved is at the new place of its last change of place.
QStringList WrongPlaces(Database& firm);
// The repair checks of the firm change nothing: the data they would repair is compared before
// and after running them.
QStringList RepairFindings(Database& firm);
// Refusals that told the user nothing.
QStringList UntoldRefusals(const QList<WorkDone>& done);
// The closed-to date of the fiscal year.
QDate ClosedTo(Database& firm, int rok);
// Each month of the fiscal year closed (logged "CLOSE OK ... closed MM-yyyy") as often as
// reopened, once more when the closed-to date covers it at the end and not before the work,
// once less the other way round: no closing was lost, none doubled by two workstations
// closing at once.
QStringList UnevenClosings(Database& firm, int rok, const QDate& closedBefore,
                           const QList<WorkDone>& done);
// Liquidations and sales whole and alone: no "LT" number given twice in a year (as logged, once
// more for each liquidation of it undone, and as stored), each disposed asset with its code L or S,
// its date and exactly one event 8 or 10 of that date and no write-off after it, and each
// liquidation's document of its own, named by its event. An asset whose liquidation was undone is
// in use again, without its event 8 and its document.
QStringList DisposalFaults(Database& firm, const QList<WorkDone>& done, int unlogged = 0);
// Locks left in the firm's lock table.
QStringList LeftLocks(Database& firm);

} // namespace vorn::test
