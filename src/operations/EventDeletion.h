#pragma once

#include "operations/OperationRun.h"

#include <QDate>
#include <QList>
#include <QSet>

namespace vorn {

class ProgressSink;
struct UndoSets;
struct Workplace;

inline constexpr int kEventDeletionRight = 71;
inline const QString kDeletionConfirmCaption = QStringLiteral("Potwierdzenie usunięcia");
inline const QString kBothPlansCaption = QStringLiteral("Potwierdzenie skasowania");
inline const QString kEventDeletionCaption = QStringLiteral("Usuwanie wydarzeń");
inline const QString kSomeEventsKept =
    QStringLiteral("Niektóre wydarzenia nie mogły zostać usunięte.");
inline const QString kClosedMonthEvent = QStringLiteral("Wydarzenie z zamkniętego miesiąca.");
inline const QString kLaterEventsText =
    QStringLiteral("Data wydarzenia poprzedza daty kolejnych wydarzeń.");
inline const QString kLastEventDateText = QStringLiteral("Data ostatniego wydarzenia: ");
inline const QString kBookedEvent = QStringLiteral("Wydarzenie zaksięgowane.");
inline const QString kDeleteValueChangeToo =
    QStringLiteral("Należy usunąć również zmianę wartości początkowej środka.");
inline const QString kDeleteReversalToo = QStringLiteral("Należy usunąć również storno odpisu.");
inline const QString kEventDeletionFailed =
    QStringLiteral("Błąd podczas usuwania danych.Spróbuj ponownie.");

// "&Usuń" of the events browser and `vornst-cli event delete`: an operation undone by
// deleting its event. Only the newest event of an asset goes, never one of a closed month or
// one whose accounting order is booked; the events an operation wrote together go together.
// The undo of each event (EventUndo), the removal of its order lines, and of an order left
// without lines, are saved once, all or nothing.
class EventDeletion
{
public:
    explicit EventDeletion(Workplace& place, ProgressSink* progress = nullptr);

    // The current event, after the checks in their order (the first refusal told) and the
    // confirmation. True when it was deleted.
    bool DeleteCurrent(qint64 event);
    // The marked events, newest first; refused ones are listed under "Usuwanie wydarzeń" and
    // stay marked. The events deleted.
    QList<qint64> DeleteMarked(const QList<qint64>& marked);

private:
    bool confirm(const Row& event, const QString& name, bool marked, bool partnerMarked);
    bool save(UndoSets& sets, const QDate& earliest);
    void fail(UndoSets& sets);

    // The marked path, one event at a time.
    struct MarkedPass;
    void visitMarked(MarkedPass& pass, qint64 id);
    bool refusedBeforeConfirm(MarkedPass& pass, const Row& event);
    bool refusedAfterConfirm(MarkedPass& pass, const Row& event, int partner);
    void deleteMarked(MarkedPass& pass, const Row& event, int partner);

    OperationRun m_run;
    bool m_forAll = false;
};

} // namespace vorn
