/*
 * Prepares and saves an accounting order over stored events chosen in the events browser. Prepare
 * resets all state, checks the firm right, reads the chosen events by ID and passes them to
 * prepareMarked or prepareCurrent. Those collect the template codes and the common date and adopt
 * the accepted rows into m_events, and only then is an OrderDraft built over them. Save needs a
 * successful Prepare and a draft the dialog has made. It then writes the draft's headers and lines
 * together with the adopted events in one SaveOperation.
 */
#include "operations/EventsOrder.h"

#include "common/Domain.h"
#include "common/InfoWindowRequest.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "operations/EventQueries.h"
#include "operations/OperationChecks.h"
#include "postings/TemplateCodes.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
// IDs go to the database in groups of at most this many per statement; 1200 IDs make three queries
// of 500, 500 and 200.
constexpr qsizetype kBatch = 500;

bool hasOrder(const Row& event)
{
    // A nonzero LONG2 counts as an existing order: prepareCurrent refuses such an event and
    // prepareMarked leaves it out.
    return event.integer(QStringLiteral("LONG2")) != 0;
}

} // namespace

EventsOrder::EventsOrder(Workplace& place) : m_place(place), m_events(tables::Events) {}

EventsOrder::~EventsOrder() = default;

// The events as stored, in ID order.
QList<Row> EventsOrder::read(const QList<qint64>& ids)
{
    // Sorting and dropping duplicates reads each event once and makes the concatenated batch
    // results come out in overall ID order.
    QList<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<Row> out;
    for (qsizetype from = 0; from < sorted.size(); from += kBatch) {
        QStringList list;
        for (qsizetype i = from; i < std::min(sorted.size(), from + kBatch); ++i)
            list << QString::number(sorted.at(i));
        // Only numbers are placed in the statement.
        out += m_place.firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2) ORDER BY ID")
                                     .arg(tables::Events, list.join(QLatin1Char(','))),
                                 {}, FindTable(tables::Events));
    }
    return out;
}

bool EventsOrder::Prepare(const QList<qint64>& marked, std::optional<qint64> current)
{
    // The reset runs on every call, so a refused Prepare keeps no rows, codes or draft from an
    // earlier one; m_draft stays null until the end, so draft() needs a true result.
    m_events.cancel();
    m_codes.clear();
    m_draft.reset();
    if (!m_place.rights.HasFirmRight(kRightIssueOrder, &m_place.messages))
        return false;
    bool ready = false;
    // Marks take precedence over the current event; with neither, ready stays false and nothing is
    // reported.
    if (!marked.isEmpty()) {
        ready = prepareMarked(read(marked));
    } else if (current) {
        const QList<Row> one = read({*current});
        // A current ID that is no longer stored reads as an empty list and is refused without a
        // message.
        ready = !one.isEmpty() && prepareCurrent(one.first());
    }
    if (!ready)
        return false;
    m_draft =
        std::make_unique<OrderDraft>(m_place, OrderSource{&m_events, nullptr, m_codes, m_date, {}});
    return true;
}

bool EventsOrder::prepareMarked(const QList<Row>& events)
{
    QStringList leftOut;
    QList<Row> taken;
    for (const Row& e : events) {
        const QDate date = e.date(QStringLiteral("DATA1"));
        // A closed month, or a date differing from the first event's, rejects the whole selection
        // rather than just that event. Because rows arrive in ID order, the lowest ID sets the
        // date.
        if (InClosedMonth(m_place, date)) {
            m_place.messages.error(kEventOfClosedMonth);
            return false;
        }
        if (date != events.first().date(QStringLiteral("DATA1"))) {
            m_place.messages.error(kEventDatesDiffer);
            return false;
        }
        const int type = int(e.integer(QStringLiteral("TYP")));
        // Codes are collected once each and before the left-out checks, so a left-out event still
        // contributes its template code.
        if (const std::optional<int> code = TemplateCodeOf(type); code && !m_codes.contains(*code))
            m_codes << *code;
        QString reason;
        // The first matching reason wins, so a plan event is reported as such even if it also has
        // an order.
        if (type == EventType::BookPlan || type == EventType::TaxPlan ||
            type == EventType::BookPlanCorrection || type == EventType::TaxPlanCorrection)
            reason = QStringLiteral(" - typ wydarzenia niezgodny z operacją");
        else if (type == EventType::Acceptance && e.integer(QStringLiteral("LONG4")) == 0)
            reason = QStringLiteral(" - środek z bilansem otwarcia");
        else if (hasOrder(e))
            reason = QStringLiteral(" - PK stworzone");
        if (reason.isEmpty()) {
            taken << e;
            continue;
        }
        // Only left-out events cost a lookup of the asset's name; an asset missing from the
        // register gives an empty name in the list.
        const std::optional<Row> asset = m_place.firm.firstRow(
            QStringLiteral("SELECT OKRESLENIE FROM %1 WHERE ID = :id").arg(tables::Assets),
            {{QStringLiteral("id"), e.integer(QStringLiteral("ID_SRODKA"))}});
        leftOut << (asset ? asset->str(QStringLiteral("OKRESLENIE")) : QString()) +
                       QStringLiteral(" - ") + EventText(&e) + reason;
    }
    // The warning lists the left-out events even when others remain to be posted.
    if (!leftOut.isEmpty()) {
        InfoWindowRequest w;
        w.caption = kEventsLeftOutCaption;
        w.text = kEventsLeftOut;
        w.info = leftOut;
        w.iconType = IconType::itWarning;
        m_place.messages.infoWindow(w);
    }
    // If every event was left out, Prepare fails after the warning.
    if (taken.isEmpty())
        return false;
    for (const Row& e : std::as_const(taken))
        m_events.adopt(e);
    // All taken events share one date by the checks above, so the first one's date stands for all.
    m_date = taken.first().date(QStringLiteral("DATA1"));
    return true;
}

bool EventsOrder::prepareCurrent(const Row& e)
{
    const QDate date = e.date(QStringLiteral("DATA1"));
    if (InClosedMonth(m_place, date)) {
        m_place.messages.error(kEventOfClosedMonth);
        return false;
    }
    if (hasOrder(e)) {
        m_place.messages.error(kEventHasOrder);
        return false;
    }
    // Unlike prepareMarked, no check is made on the event's type or LONG4 here.
    if (const std::optional<int> code = TemplateCodeOf(int(e.integer(QStringLiteral("TYP")))))
        m_codes << *code;
    m_events.adopt(e);
    m_date = date;
    return true;
}

std::optional<IssuedOrder> EventsOrder::Save()
{
    // Without a draft, or when the dialog did not make the order, nothing is written.
    if (!m_draft || !m_draft->made())
        return std::nullopt;
    // The adopted events go into the same save as the order's header and lines.
    if (!SaveOperation(m_place.firm, {&m_draft->headers(), &m_draft->lines(), &m_events}, true,
                       false, m_place.messages))
        return std::nullopt;
    return m_draft->issued();
}

} // namespace vorn
