/*
 * Builds event rows for an operation and marks new event identifiers in the caller's selections.
 * Plan events get only the common header fields laid over the caller's slots. AddEvent also runs
 * FillSlots against the edited asset row, applies any asset changes it records and flags
 * place-change events. Every path draws its identifier from the injected counter and its timestamp
 * from the injected clock, so both come from the owner.
 */
#include "operations/EventWriter.h"

#include "common/Errors.h"
#include "operations/EventSlots.h"
#include "operations/EventTypes.h"
#include "store/BitSelect.h"
#include "store/RowSet.h"

namespace vorn {

// The selections are copied, but their members are used through `->`, so the copy still reaches
// the selections the owner holds.
EventWriter::EventWriter(PlanYear year, EventUser user, std::function<qint64()> nextId,
                         EventSelections selections, std::function<QDateTime()> clock)
    : m_year(std::move(year)), m_user(std::move(user)), m_nextId(std::move(nextId)),
      m_selections(selections), m_clock(std::move(clock))
{
}

qint64 EventWriter::NewEventId()
{
    const qint64 id = m_nextId();
    // The selections are keyed by int, so the 64-bit identifier is narrowed before it is marked.
    if (m_selections.toPost)
        m_selections.toPost->Set(static_cast<int>(id), 1);
    return id;
}

Row EventWriter::PlanEventRow(qint64 id, qint64 asset, int type, const Row& fields) const
{
    // The caller's fields are copied first and the header fields are set over them, so a
    // same-named entry in `fields` (an ID, say) gives way to the writer's value.
    Row event = fields;
    event.set(QStringLiteral("ID"), id);
    event.set(QStringLiteral("ID_SRODKA"), asset);
    event.set(QStringLiteral("DATA"), m_clock());
    event.set(QStringLiteral("TYP"), qint64(type));
    event.set(QStringLiteral("ID_OPERATOR"), m_user.id);
    event.set(QStringLiteral("NAZWAOP"), m_user.name);
    event.set(QStringLiteral("DOKUMENT"), QString());
    // The comment text depends only on the event type and the working fiscal year.
    event.set(QStringLiteral("KOMENTARZ"), EventComment(type, m_year.context.Year));
    return event;
}

qint64 EventWriter::AddPlanEvent(RowSet& events, qint64 asset, int type, const Row& fields)
{
    const qint64 id = NewEventId();
    events.append(PlanEventRow(id, asset, type, fields));
    return id;
}

qint64 EventWriter::AddEvent(RowSet& events, RowSet& assets, qint64 asset, int type,
                             const EventDialog& dialog, const EventSources& sources)
{
    // Every slot is filled from this asset's own values: a writer that cannot find the
    // asset refuses instead of reading whatever record happens to be current.
    const int assetIndex = assets.indexOfId(asset);
    // indexOfId gives a negative index when no row has that ID.
    if (assetIndex < 0)
        throw DataError(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));

    // Unlike NewEventId, the identifier is marked for posting only after the row is appended. An
    // exception from FillSlots therefore leaves toPost unmarked, although the counter has already
    // advanced.
    const qint64 id = m_nextId();
    Row event;
    event.set(QStringLiteral("ID"), id);
    event.set(QStringLiteral("ID_SRODKA"), asset);
    event.set(QStringLiteral("DATA"), m_clock());
    event.set(QStringLiteral("TYP"), qint64(type));
    event.set(QStringLiteral("ID_OPERATOR"), m_user.id);
    event.set(QStringLiteral("NAZWAOP"), m_user.name);
    event.set(QStringLiteral("DOKUMENT"), QString());
    event.set(QStringLiteral("KOMENTARZ"), EventComment(type, m_year.context.Year));

    // The asset's events come pre-parsed when the sources carry them and are otherwise parsed here
    // from the raw rows. The stored asset and the edited row from `assets` both reach the slot
    // fillers.
    SlotContext context{m_year,
                        dialog,
                        sources,
                        sources.parsedEvents ? *sources.parsedEvents
                                             : AssetEvents::fromRows(sources.assetEvents),
                        sources.storedAsset,
                        assets.at(assetIndex),
                        Row(),
                        m_selections};
    FillSlots(type, context, event);
    // Only a non-empty set of changes recorded by FillSlots touches the edited asset row.
    if (!context.assetChanges.isEmpty())
        assets.update(assetIndex, context.assetChanges);

    events.append(event);
    if (m_selections.toPost)
        m_selections.toPost->Set(static_cast<int>(id), 1);
    // A place change is also put into the hand-over selection and explicitly set to 0 in the
    // marked events.
    if (type == EventType::PlaceChange) {
        if (m_selections.handOver)
            m_selections.handOver->Set(static_cast<int>(id), 1);
        if (m_selections.markedEvents)
            m_selections.markedEvents->Set(static_cast<int>(id), 0);
    }
    return id;
}

} // namespace vorn
