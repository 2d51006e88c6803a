/*
 * Deletes one asset event after a chain of refusals, undoing its effects in rows loaded for the
 * asset and its orders and saving them in one save. The checks run in order: the deletion right,
 * the event's existence, a closed month, the asset's lock, the event's pair, later events,
 * booking, the user's answer and, for plan events, their origin; the first failure is told and
 * ends the deletion. The confirm step remembers a "yes to all" answer in m_forAll, so later
 * deletions by the same object skip the question. When the undo throws, every loaded set is
 * cancelled; the save itself tests the closed month again under a fiscal-year table lock.
 */
#include "operations/EventDeletion.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventDeletionChecks.h"
#include "operations/EventQueries.h"
#include "operations/EventUndo.h"
#include "operations/OperationChecks.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kAsset = QStringLiteral("ID_SRODKA");

std::optional<Row> storedEvent(Database& firm, qint64 id)
{
    return firm.firstRow(QStringLiteral("SELECT * FROM %1 WHERE ID = :e").arg(tables::Events),
                         {{QStringLiteral("e"), id}});
}

QString assetName(Database& firm, qint64 asset)
{
    const auto row =
        firm.firstRow(QStringLiteral("SELECT OKRESLENIE FROM %1 WHERE ID = :a").arg(tables::Assets),
                      {{QStringLiteral("a"), asset}});
    return row ? row->str(QStringLiteral("OKRESLENIE")) : QString();
}

// "Data wydarzenia poprzedza daty kolejnych wydarzeń." with the date of the last event
// found; empty when the event is the asset's last.
QString laterEventsRefusal(Database& firm, const Row& event)
{
    // The filter is built from the event's asset, its DATA1 and its own ID; the message shows the
    // DATA1 of the last row returned.
    const QList<Row> later = MatchingEvents(firm, EventFilter{event.integer(kAsset), 0, EverTo(),
                                                              event.date(QStringLiteral("DATA1")),
                                                              true, event.integer(kId)});
    if (later.isEmpty())
        return {};
    return kLaterEventsText + QStringLiteral("\r\n") + kLastEventDateText +
           FormatDate(later.last().date(QStringLiteral("DATA1")));
}

int typeOf(const Row& e)
{
    // TYP is read as an integer and narrowed to int for comparison with event type constants.
    return static_cast<int>(e.integer(QStringLiteral("TYP")));
}

} // namespace

EventDeletion::EventDeletion(Workplace& place, ProgressSink* progress) : m_run(place, progress) {}

bool EventDeletion::confirm(const Row& event, const QString& name, bool marked, bool partnerMarked)
{
    // After a yes-to-all answer every later call returns true without asking.
    if (m_forAll)
        return true;
    const DeletionQuestion q = DeletionQuestionOf(typeOf(event), name, marked, partnerMarked);
    const AnswerForAll answer = m_run.messages().questionForAll(q.caption, q.text, marked);
    if (answer == AnswerForAll::YesToAll)
        m_forAll = true;
    // Both yes and yes-to-all let the deletion go on.
    return answer != AnswerForAll::No;
}

// `earliest` is the date of the earliest event deleted. Another workstation may close its month
// after the checks (the deletion holds no lock that would stop the closing): the save reads the
// closed-to date again with the fiscal years locked as the closing locks them to write it.
bool EventDeletion::save(UndoSets& sets, const QDate& earliest)
{
    // Year and earliest date are captured by value because the check runs later, inside the save.
    sets.events.checkOnSave([rok = m_run.place().year.Year, earliest](Database& db, RowSet&) {
        db.lockTable(tables::FiscalYears);
        const QDate closedTo = StoredClosedTo(db, rok);
        // Example: with the year closed to the end of March, an earliest deleted event in March
        // throws a ConflictError and the save fails.
        if (closedTo.isValid() && earliest <= closedTo)
            throw ConflictError(kClosedMonthEvent);
    });
    return SaveOperation(m_run.firm(), sets.inSaveOrder(), true, false, m_run.messages());
}

bool EventDeletion::DeleteCurrent(qint64 id)
{
    if (!m_run.HasRight(kEventDeletionRight))
        return false;
    m_run.ClearLines();
    Database& firm = m_run.firm();
    UserMessages& messages = m_run.messages();
    const std::optional<Row> found = storedEvent(firm, id);
    if (!found) {
        messages.information(
            QStringLiteral("Nie znaleziono wydarzenia o identyfikatorze %1.").arg(id));
        return false;
    }
    const Row event = *found;
    const qint64 asset = event.integer(kAsset);
    UndoSets sets;
    // The sets are loaded before the checks because the pair and booking checks read them.
    LoadAssetEvents(firm, sets, {asset});
    LoadOrdersOf(firm, sets, {id});
    // Another workstation may have closed the month since the year was opened.
    if (InClosedMonth(m_run.place(), event.date(QStringLiteral("DATA1")))) {
        messages.information(kClosedMonthEvent);
        return false;
    }
    const LockState lock = m_run.locks().LockStatus(asset);
    if (!lock.free()) {
        messages.information(lock.text);
        return false;
    }
    if (const auto pair = CheckEventPair(sets.events, event, false, {})) {
        messages.information(pair->message);
        return false;
    }
    if (const QString later = laterEventsRefusal(firm, event); !later.isEmpty()) {
        messages.information(later);
        return false;
    }
    if (IsBookedEvent(sets, event)) {
        messages.information(kBookedEvent);
        return false;
    }
    if (!confirm(event, assetName(firm, asset), false, false))
        return false;
    const FiscalYearContext& year = m_run.place().year;
    // Plan events are refused when their origin test gives a nonzero result: 1 names a value
    // change, any other value a reversal.
    if (typeOf(event) == EventType::BookPlan || typeOf(event) == EventType::TaxPlan) {
        const int origin = CheckPlanOrigin(firm, year, event, {});
        if (origin != 0) {
            messages.information(origin == 1 ? kDeleteValueChangeToo : kDeleteReversalToo);
            return false;
        }
    }
    try {
        // The plan year is made for the event's own date.
        const PlanYear working = PlanYear::make(m_run.years().fiscalYears(), year.Year,
                                                event.date(QStringLiteral("DATA1")));
        UndoTarget target{firm, working, sets};
        UndoAndRemove(target, event);
        // Orders are cleaned only for non-plan events that carry an order reference in LONG2.
        if (!IsPlanEventType(typeOf(event)) && !event.isNull(QStringLiteral("LONG2")))
            RemoveEmptyOrders(sets, {event.integer(QStringLiteral("LONG2"))});
    } catch (const VornError&) {
        // Undo failures are caught only as VornError; the sets are cancelled so no partial change
        // is saved.
        fail(sets);
        return false;
    }
    // The deleted event's date is the earliest date the save must keep out of closed months.
    return save(sets, event.date(QStringLiteral("DATA1")));
}

void EventDeletion::fail(UndoSets& sets)
{
    // Every set in save order is cancelled before the failure is told.
    for (RowSet* set : sets.inSaveOrder())
        set->cancel();
    m_run.messages().error(kEventDeletionFailed);
}

} // namespace vorn
