/*
 * Carries out a change of place of use for the current asset or for the marked ones. Begin checks
 * the right and the assets and sets up the date question, whose confirmation runs
 * CheckPlaceChangeDate. ChoosePlace then needs that confirmed date. It keeps the candidates that
 * were not refused and are not already at the place, writes one event and the new IDUZYT per asset
 * into in-memory sets, and saves them once with the offered accounting order. m_handOver marks the
 * events due for the hand-over protocol and is cleared again when the save fails.
 */
#include "operations/PlaceChange.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/AssetFacts.h"
#include "operations/EventWriter.h"
#include "operations/OperationOrder.h"
#include "operations/Preconditions.h"
#include "postings/TemplateCodes.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

const QString kPlaceColumn = QStringLiteral("IDUZYT");

QList<Row> PlaceRows(Database& firm)
{
    // Every place of the firm is read; the rows serve both the existence check and the event
    // writer's sources.
    return firm.rows(QStringLiteral("SELECT * FROM %1").arg(tables::Places), {},
                     FindTable(tables::Places));
}

bool HasPlace(const QList<Row>& places, qint64 id)
{
    for (const Row& p : places)
        if (p.integer(QStringLiteral("ID")) == id)
            return true;
    return false;
}

} // namespace

PlaceChange::PlaceChange(Workplace& place, ProgressSink* progress)
    : m_place(place), m_run(place, progress)
{
}

PlaceChange::~PlaceChange() = default;

QList<qint64> PlaceChange::Begin(qint64 current, const QList<qint64>& marked)
{
    // Reset so that a repeated Begin keeps no assets and no hand-over events from an earlier
    // change.
    m_assets.clear();
    m_handOver.SetAll(0);
    // Returns before the date question is created. On a first Begin, protocolRequested and
    // ChoosePlace then find no question: one reports no protocol and the other returns an empty
    // outcome.
    if (!m_run.HasRight(operations::PlaceChange.right))
        return {};
    m_single = marked.isEmpty();
    if (m_single) {
        if (CheckCurrentAsset(m_run, current, operations::PlaceChange.check))
            m_assets = {current};
    } else {
        m_assets = CheckMarkedAssets(m_run, marked, operations::PlaceChange.check,
                                     operations::PlaceChange.progressCaption);
    }
    // Proposes the workplace's last operation date when it is set and valid, otherwise the first
    // day of the working year.
    const QDate proposed = m_place.lastOperationDate && m_place.lastOperationDate->isValid()
                               ? *m_place.lastOperationDate
                               : m_place.year.StartDate;
    // The question's asset check calls back into this object through `this`; the question is owned
    // here, so it cannot outlive the object.
    m_date = std::make_unique<OperationDateQuestion>(
        m_run, DateDialogTag::PlaceChange, proposed,
        [this](const QDate& date) { return CheckPlaceChangeDate(date); });
    return m_assets;
}

QList<qint64> PlaceChange::handOverEvents() const
{
    QList<qint64> ids;
    // The number of each bit set in m_handOver is an event identifier.
    for (int n : m_handOver.Numbers())
        ids << n;
    return ids;
}

// The assets the chosen place is for: the single one, or the marked ones the shared check
// and the date let through.
QList<qint64> PlaceChange::candidates()
{
    if (m_single)
        return m_assets;
    QList<qint64> ids;
    for (qint64 id : std::as_const(m_assets))
        if (!m_run.refused(id) && m_run.planB.Get(int(id)) == 0)
            ids << id;
    return ids;
}

// The candidates not already at the place; those that are are refused (told).
QList<AssetFacts> PlaceChange::movers(qint64 placeId)
{
    QList<AssetFacts> out;
    // Lines left from the date check are cleared, so the window shows only the same-place
    // refusals.
    m_run.ClearLines();
    for (qint64 id : candidates()) {
        const auto facts = ReadAssetFacts(m_place.firm, m_place.year, id);
        // An asset that passed the earlier steps but has no facts now throws, ending the change
        // before anything is written.
        if (!facts)
            throw DataError(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(id));
        if (facts->row.integer(kPlaceColumn) != placeId) {
            out << *facts;
            continue;
        }
        // Listed, not refused for good: another place may still suit the asset.
        if (m_single)
            m_place.messages.error(placechange::kSamePlace);
        else
            m_run.AddLine(facts->name() + placechange::kSamePlaceLine);
    }
    // For marked assets the window appears only when some line was added; ShowLines shows nothing
    // otherwise.
    if (!m_single)
        m_run.ShowLines(placechange::kCaption, placechange::kPlaceRefusedSome);
    return out;
}

PlaceChangeOutcome PlaceChange::ChoosePlace(qint64 placeId)
{
    PlaceChangeOutcome out;
    // With no date question, or one not yet confirmed, the outcome is empty and unsaved.
    if (!m_date || !m_date->confirmed())
        return out;
    Database& firm = m_place.firm;
    const QList<Row> places = PlaceRows(firm);
    if (!HasPlace(places, placeId)) {
        m_place.messages.error(placechange::kNoSuchPlace);
        return out;
    }
    const QList<AssetFacts> moving = movers(placeId);
    // When nothing moves, nothing is written and the locks are kept, so another place may be
    // chosen.
    if (moving.isEmpty())
        return out;

    const QDate date = m_date->date();
    const PlanYear year = PlanYear::make(m_run.years().fiscalYears(), m_place.year.Year, date);
    // One block of identifiers for all the events: one step however many assets move.
    qint64 next = NextNumbers(firm, Counter::Events, moving.size());
    // When the protocol was not asked for, the writer gets no hand-over set and no event is marked
    // for the protocol.
    TBitSelect* handOver = protocolRequested() ? &m_handOver : nullptr;
    EventWriter writer(
        year, EventUser{m_place.user.identifier, m_place.user.name}, [&next] { return next++; },
        EventSelections{&m_run.toPost, nullptr, handOver, nullptr});
    EventDialog dialog;
    dialog.operationDate = date;
    dialog.newPlace = placeId;
    EventSources sources;
    sources.places = places;
    RowSet assets(tables::Assets), events(tables::Events);
    for (const AssetFacts& facts : moving) {
        const int i = assets.adopt(facts.row);
        // Start changes accepted in checkSingleDate apply only to a single asset; marked assets
        // never have any.
        if (m_single && !m_startChanges.isEmpty())
            assets.update(i, m_startChanges);
        sources.storedAsset = facts.row;
        // The event is added while the row in `assets` still holds the old IDUZYT; the new place
        // is written into the row right after.
        out.events << writer.AddEvent(events, assets, facts.id, EventType::PlaceChange, dialog,
                                      sources);
        Row place;
        place.set(kPlaceColumn, placeId);
        assets.update(i, place);
        out.moved << facts.id;
    }
    const OperationOrder order{*TemplateCodeOf(EventType::PlaceChange), placechange::kDone, date,
                               &events, &assets};
    // Only the asset and event sets are passed in; SaveWithOrder adds the order's own sets to
    // them.
    const OrderedSave saved = SaveWithOrder(m_run, order, {&assets, &events});
    if (!saved.saved) {
        // After a refused or abandoned save, the hand-over bits of these events are cleared and an
        // empty outcome is returned. The locks stay for another try.
        for (qint64 event : std::as_const(out.events))
            m_handOver.Set(int(event), 0);
        return PlaceChangeOutcome{};
    }
    // Locks are released only once the change and its order have been saved.
    m_run.ReleaseLocks();
    out.saved = true;
    out.order = saved.order;
    return out;
}

} // namespace vorn
