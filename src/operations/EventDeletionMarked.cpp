/*
 * Runs the marked path of EventDeletion. DeleteMarked reads the assets' names, lock texts, events
 * and orders once. It then visits the marked IDs from highest to lowest, and each one goes through
 * the checks before confirmation, the question, the checks after it and the deletion. Every change
 * goes into the UndoSets of the one MarkedPass. Those sets are saved only after the loop, or
 * passed to fail when a VornError is thrown. A refused or declined event leaves work but stays in
 * marks; a deleted event leaves both.
 */
#include "operations/EventDeletion.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/EventDeletionChecks.h"
#include "operations/EventQueries.h"
#include "operations/EventUndo.h"
#include "operations/OperationChecks.h"
#include "operations/PlanAssets.h"
#include "store/Database.h"
#include "store/Workplace.h"

#include <QHash>
#include <algorithm>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kAsset = QStringLiteral("ID_SRODKA");
const QString kFree = QStringLiteral("Wolny");

int typeOf(const Row& e)
{
    return static_cast<int>(e.integer(QStringLiteral("TYP")));
}

} // namespace

// What the marked path carries from one event to the next.
struct EventDeletion::MarkedPass
{
    UndoSets sets;
    QSet<qint64> marks;           // bselWydarzenia: what is still marked in the grid
    QSet<qint64> work;            // bstWydarzeniaPK: the events still to be visited
    QSet<qint64> orders;          // bstNazwyPK: orders whose lines were removed
    QHash<qint64, QString> locks; // each asset's lock text, read before anything is deleted
    QHash<qint64, QString> names; // the assets of the register
    QList<qint64> deleted;
    QDate earliest; // of the events deleted
    bool progressShown = false;
};

QList<qint64> EventDeletion::DeleteMarked(const QList<qint64>& marked)
{
    if (!m_run.HasRight(kEventDeletionRight) || marked.isEmpty())
        return {};
    m_run.ClearLines();
    Database& firm = m_run.firm();
    MarkedPass pass;
    // work shrinks as events are deleted, refused or declined, so visitMarked can skip a partner
    // that was already handled together with its event.
    pass.marks = QSet<qint64>(marked.begin(), marked.end());
    pass.work = pass.marks;
    QVariantMap params;
    // The assets read are those that own any marked event. Their lock texts are taken here, before
    // anything is deleted, so the later checks see the state the pass began with.
    const QList<Row> assets = firm.rows(
        QStringLiteral("SELECT ID, OKRESLENIE FROM %1 WHERE ID IN (SELECT ID_SRODKA FROM %2 "
                       "WHERE ID IN (%3)) ORDER BY ID")
            .arg(tables::Assets, tables::Events, IdParameters(marked, &params)),
        params);
    QList<qint64> ids;
    for (const Row& a : assets) {
        ids << a.integer(kId);
        pass.names.insert(ids.last(), a.str(QStringLiteral("OKRESLENIE")));
        pass.locks.insert(ids.last(), m_run.locks().LockStatus(ids.last()).text);
    }
    LoadAssetEvents(firm, pass.sets, ids);
    LoadOrdersOf(firm, pass.sets, marked);
    QList<qint64> order = marked;
    // Highest IDs come first because only an asset's newest remaining event may go. Example: 12
    // and 11 of one asset are marked and 12 is newest. Deleting 12 removes its row, so NewestEvent
    // then finds 11. In ascending order, 11 would be refused.
    std::sort(order.begin(), order.end(), std::greater<qint64>());
    try {
        for (qint64 id : order)
            visitMarked(pass, id);
        RemoveEmptyOrders(pass.sets, pass.orders);
    } catch (const VornError&) {
        m_run.ProgressFinish();
        fail(pass.sets);
        return {};
    }
    m_run.ProgressFinish();
    // Nothing is written when every event was refused or declined. A failed save returns no IDs
    // and shows no refusal lines.
    if (!pass.deleted.isEmpty() && !save(pass.sets, pass.earliest))
        return {};
    m_run.ShowLines(kEventDeletionCaption, kSomeEventsKept);
    return pass.deleted;
}

void EventDeletion::visitMarked(MarkedPass& pass, qint64 id)
{
    if (!pass.work.contains(id))
        return;
    const int i = pass.sets.events.indexOfId(id);
    // An event missing from the loaded set, or belonging to an asset that was not read, is skipped
    // without a line and stays marked.
    if (i < 0 || !pass.names.contains(pass.sets.events.at(i).integer(kAsset)))
        return;
    const Row event = pass.sets.events.at(i);
    if (refusedBeforeConfirm(pass, event))
        return;
    const int type = typeOf(event);
    int partner = -1;
    // Only a tax plan or tax write-off takes its partner along, and only a marked one. Because IDs
    // are visited highest first, the tax event comes before its book partner and deletes both.
    if (type == EventType::TaxPlan || type == EventType::TaxWriteOff) {
        partner = EventPartner(pass.sets.events, event);
        if (partner >= 0 && !pass.marks.contains(pass.sets.events.at(partner).integer(kId)))
            partner = -1;
    }
    const QString name = pass.names.value(event.integer(kAsset));
    // Declining removes the event and its partner from work, so the partner is not asked about
    // again; both stay marked.
    if (!confirm(event, name, true, partner >= 0)) {
        pass.work.remove(id);
        if (partner >= 0)
            pass.work.remove(pass.sets.events.at(partner).integer(kId));
        return;
    }
    if (refusedAfterConfirm(pass, event, partner))
        return;
    deleteMarked(pass, event, partner);
}

bool EventDeletion::refusedBeforeConfirm(MarkedPass& pass, const Row& event)
{
    const qint64 asset = event.integer(kAsset);
    const auto refuse = [&](const QString& reason) {
        m_run.AddLine(pass.names.value(asset) + QStringLiteral("- ") + EventText(&event) + reason);
        pass.work.remove(event.integer(kId));
        return true;
    };
    // Another workstation may have closed the month since the year was opened.
    if (InClosedMonth(m_run.place(), event.date(QStringLiteral("DATA1"))))
        return refuse(QStringLiteral(" - wydarzenie z zamkniętego miesiąca"));
    const int type = typeOf(event);
    // Only types numbered from BookPlan through TaxWriteOff go on to the pair and plan-origin
    // checks. Types outside that range can be refused here only for a closed month.
    if (type < EventType::BookPlan || type > EventType::TaxWriteOff)
        return false;
    if (const auto pair = CheckEventPair(pass.sets.events, event, true, pass.marks))
        return refuse(pair->line);
    if (type == EventType::BookPlan || type == EventType::TaxPlan) {
        const int origin = CheckPlanOrigin(m_run.firm(), m_run.place().year, event, pass.marks);
        if (origin == 1)
            return refuse(QStringLiteral(" - konieczność usunięcia zmiany wartości początkowej"));
        if (origin == 2)
            return refuse(QStringLiteral(" - konieczność usunięcia storna odpisu"));
    }
    return false;
}

bool EventDeletion::refusedAfterConfirm(MarkedPass& pass, const Row& event, int partner)
{
    const qint64 asset = event.integer(kAsset);
    const Row partnerRow = partner >= 0 ? pass.sets.events.at(partner) : Row();
    const auto refuse = [&](const QString& reason, const QString& partnerReason) {
        const QString name = pass.names.value(asset) + QStringLiteral("- ");
        m_run.AddLine(name + EventText(&event) + reason);
        pass.work.remove(event.integer(kId));
        if (partner >= 0) {
            m_run.AddLine(name + EventText(&partnerRow) + partnerReason);
            pass.work.remove(partnerRow.integer(kId));
        }
        return true;
    };
    const QString lock = pass.locks.value(asset);
    const QString later = QStringLiteral(" - kolejne operacje dokonane");
    // A lock held elsewhere refuses both the event and its partner, each with the lock's own text.
    if (lock != kFree)
        return refuse(QStringLiteral(" - ") + lock, QStringLiteral(" - ") + lock);
    const int newest = NewestEvent(pass.sets.events, asset);
    // Example: an asset has events 30, 31 and 33, and 33 is not marked. Deleting 31 is refused
    // because later operations exist.
    if (newest < 0 || pass.sets.events.at(newest).integer(kId) != event.integer(kId))
        return refuse(later, later);
    // Booking is checked on the event only; its partner is then refused as having later
    // operations.
    if (IsBookedEvent(pass.sets, event))
        return refuse(QStringLiteral(" - wydarzenie zaksięgowane"), later);
    return false;
}

void EventDeletion::deleteMarked(MarkedPass& pass, const Row& event, int partner)
{
    const Row partnerRow = partner >= 0 ? pass.sets.events.at(partner) : Row();
    // The progress display starts only in for-all mode, at the first deletion, and is sized by the
    // events still in work.
    if (m_forAll && !pass.progressShown) {
        m_run.ProgressStart(QStringLiteral("Proszę czekać"),
                            QStringLiteral("Trwa kasowanie wybranych wydarzeń"),
                            static_cast<int>(pass.work.size()));
        pass.progressShown = true;
    }
    if (m_forAll)
        m_run.ProgressAsset(QStringLiteral("\"") + pass.names.value(event.integer(kAsset)) +
                            QStringLiteral("\" - ") + EventText(&event));
    const FiscalYearContext& year = m_run.place().year;
    const PlanYear working =
        PlanYear::make(m_run.years().fiscalYears(), year.Year, event.date(QStringLiteral("DATA1")));
    UndoTarget target{m_run.firm(), working, pass.sets};
    for (const Row* e : {&event, partner >= 0 ? &partnerRow : nullptr}) {
        if (!e)
            continue;
        // Order IDs are collected so RemoveEmptyOrders can drop the orders this pass emptied; plan
        // types have no order.
        if (!IsPlanEventType(typeOf(*e)) && !e->isNull(QStringLiteral("LONG2")))
            pass.orders.insert(e->integer(QStringLiteral("LONG2")));
        UndoAndRemove(target, *e);
        // The deleted event is unmarked and listed once in deleted, and earliest keeps the lowest
        // DATA1 for save.
        pass.marks.remove(e->integer(kId));
        pass.work.remove(e->integer(kId));
        pass.deleted << e->integer(kId);
        const QDate date = e->date(QStringLiteral("DATA1"));
        if (!pass.earliest.isValid() || date < pass.earliest)
            pass.earliest = date;
    }
}

} // namespace vorn
