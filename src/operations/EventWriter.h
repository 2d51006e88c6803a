#pragma once

#include "common/Row.h"
#include "depreciation/PlanInputs.h"
#include "operations/EventInputs.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace vorn {

class RowSet;

// Writes the one event of an operation into the operation's unit of work: the row goes
// into the event row set, its effects on the asset into the edited asset row; nothing is
// stored until the operation's save. The writer takes the working fiscal year, the user,
// the identifier counter (counter 2) and the clock from its owner.
class EventWriter
{
public:
    EventWriter(PlanYear year, EventUser user, std::function<qint64()> nextId,
                EventSelections selections,
                std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    // Appends the event of `type` for `asset` to `events` (F00007ST) and returns its ID; the
    // row stays in the row set for the caller to complete. `assets` (F00004ST) holds the
    // asset being edited, the "new" values. Throws DataError when the asset is not there,
    // ValidationError for a write-off month without a plan row.
    qint64 AddEvent(RowSet& events, RowSet& assets, qint64 asset, int type,
                    const EventDialog& dialog, const EventSources& sources);

    // An event whose slots the operation fills itself (the plan of a year determined or
    // corrected): the writer's own fields (identifier, asset, type, time, user, comment) and
    // the operation's slots, appended to `events`. Gives its ID.
    qint64 AddPlanEvent(RowSet& events, qint64 asset, int type, const Row& fields);
    // The same in two steps, for an operation that makes thousands of such events only as its
    // save writes them: a new identifier (marked for the accounting order like every new
    // event), and later the event's row, not appended anywhere.
    qint64 NewEventId();
    Row PlanEventRow(qint64 id, qint64 asset, int type, const Row& fields) const;

    const PlanYear& year() const { return m_year; }

private:
    PlanYear m_year;
    EventUser m_user;
    std::function<qint64()> m_nextId;
    EventSelections m_selections;
    std::function<QDateTime()> m_clock;
};

} // namespace vorn
