/*
 * Builds the events browser's list. The filter dialog's state is checked by CheckEventListFilter,
 * turned into an EventListQuery by QueryOf, and ReadEventList turns that query into one SQL
 * statement joined with the asset name and the accounting order. Each row becomes an
 * EventListEntry, which EventGridRow then shapes for the grid. EventCommandsEnabled works out
 * which window commands are available from the rights, the counts and the current event. The
 * filter is kept in a QSettings group, and a stored filter that fails the check is replaced by the
 * default one, which restricts nothing.
 */
#include "operations/EventList.h"

#include "common/Domain.h"
#include "common/UserRights.h"
#include "operations/EventQueries.h"
#include "postings/AccountingOrders.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QSettings>
#include <QStringList>

namespace vorn {

namespace {

// Both LoadEventListFilter and SaveEventListFilter enter this QSettings group, so the two must
// keep using the same name.
const QString kSection = QStringLiteral("FILTRWYDARZEN");

// Collects one SQL fragment per restriction and puts its bound values into params under the names
// the fragments use; an empty query yields no fragments, so the caller adds no WHERE.
QStringList conditions(const EventListQuery& q, QVariantMap* params)
{
    QStringList where;
    if (q.asset) {
        where << QStringLiteral("W.ID_SRODKA = :srodek");
        params->insert(QStringLiteral("srodek"), *q.asset);
    }
    if (q.dates) {
        // A DATA1 with a time of day still lies on its day.
        where << QStringLiteral("W.DATA1 >= :od AND W.DATA1 < :po");
        params->insert(QStringLiteral("od"), q.dates->first);
        // The upper bound is the day after `last` and is exclusive: for 1–31 March, an event at 31
        // March 15:00 is below 1 April and is listed.
        params->insert(QStringLiteral("po"), q.dates->last.addDays(1));
    }
    if (q.types) {
        QStringList names{QStringLiteral("NULL")}; // no type: nothing, in valid SQL
        for (int type : *q.types) {
            const QString name = QStringLiteral("typ%1").arg(type);
            names << QLatin1Char(':') + name;
            params->insert(name, type);
        }
        where << QStringLiteral("W.TYP IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    return where;
}

// The order columns are read only for posted types and only when the LEFT JOIN found an order, so
// plans and events without an order keep an empty number and booked false.
EventListEntry entryOf(const Row& joined)
{
    EventListEntry e;
    e.event = joined;
    e.assetName = joined.str(QStringLiteral("NAZWA_SRODKA"));
    e.text = EventText(&joined);
    if (IsPostedType(e.type()) && !joined.isNull(QStringLiteral("ID_PK"))) {
        e.orderNumber = joined.str(QStringLiteral("NUMER_PK"));
        // The order counts as booked only when ZAKSIEGOWANE is exactly "T".
        e.booked = joined.str(QStringLiteral("ZAKSIEGOWANE_PK")) == QStringLiteral("T");
    }
    return e;
}

} // namespace

const std::array<EventTypeBox, kEventTypeBoxCount>& EventTypeBoxes()
{
    // Built once, on the first call. A box's index is also its position in EventListFilter::types
    // and in the stored "Typy" string, so reordering the boxes changes what saved filters mean.
    static const std::array<EventTypeBox, kEventTypeBoxCount> boxes{{
        {QStringLiteral("Przyjęcia"), {1}},
        {QStringLiteral("Plany roczne"), {2, 3}},
        {QStringLiteral("Umorzenia miesięczne"), {4, 5}},
        {QStringLiteral("Aktualizacje wartości"), {6}},
        {QStringLiteral("Zmiany wartości"), {7}},
        {QStringLiteral("Likwidacje"), {8}},
        {QStringLiteral("Sprzedaże"), {10}},
        {QStringLiteral("Zmiany miejsca użytkowania"), {11}},
        {QStringLiteral("Korekty planów rocznych"), {12, 13}},
        {QStringLiteral("Odpisy aktualizujące"), {14}},
        {QStringLiteral("Storna odpisów"), {15}},
    }};
    return boxes;
}

std::optional<EventFilterRefusal> CheckEventListFilter(const EventListFilter& f)
{
    if (!f.allDates) {
        if (!f.from.isValid())
            return EventFilterRefusal{kWrongEventDate, EventFilterField::From};
        if (!f.to.isValid())
            return EventFilterRefusal{kWrongEventDate, EventFilterField::To};
        if (f.from > f.to)
            return EventFilterRefusal{kWrongEventDates, EventFilterField::From};
    }
    // When the types are restricted, at least one box must be ticked; a filter with every box
    // unticked is refused.
    if (!f.allTypes && std::find(f.types.begin(), f.types.end(), true) == f.types.end())
        return EventFilterRefusal{kWrongEventTypes, EventFilterField::Types};
    return std::nullopt;
}

bool IsFiltered(const EventListFilter& f)
{
    // assetName is not consulted: only the three "all" flags decide.
    return !f.allDates || !f.allTypes || !f.allAssets;
}

qint64 EventListEntry::id() const
{
    return event.integer(QStringLiteral("ID"));
}

int EventListEntry::type() const
{
    return int(event.integer(QStringLiteral("TYP")));
}

QDate EventListEntry::date() const
{
    return event.date(QStringLiteral("DATA1"));
}

bool IsPostedType(int type)
{
    // Only the two plan types and the two plan-correction types are not posted; every other
    // number, including an unknown one, counts as posted.
    return type != EventType::BookPlan && type != EventType::TaxPlan &&
           type != EventType::TaxPlanCorrection && type != EventType::BookPlanCorrection;
}

EventListQuery QueryOf(const EventListFilter& f)
{
    EventListQuery q;
    if (!f.allAssets)
        q.asset = f.asset;
    if (!f.allDates)
        q.dates = DateRange{f.from, f.to};
    // The ticked boxes' types are concatenated in box order; with no box ticked the list is empty,
    // which conditions turns into a match of nothing.
    if (!f.allTypes) {
        QList<int> types;
        for (int b = 0; b < kEventTypeBoxCount; ++b)
            if (f.types.at(b))
                types += EventTypeBoxes().at(b).types;
        q.types = types;
    }
    return q;
}

QList<EventListEntry> ReadEventList(Database& firm, const EventListQuery& query)
{
    QVariantMap params;
    const QStringList where = conditions(query, &params);
    // The LEFT JOINs keep events whose asset row or order row is gone, and NAZWA_SRODKA or the
    // order columns then come back null. The order is found through the event's LONG2.
    QString sql = QStringLiteral("SELECT W.*, S.OKRESLENIE AS NAZWA_SRODKA, N.ID AS ID_PK, "
                                 "N.NUMERDOK AS NUMER_PK, N.ZAKSIEGOWANE AS ZAKSIEGOWANE_PK "
                                 "FROM %1 W LEFT JOIN %2 S ON S.ID = W.ID_SRODKA "
                                 "LEFT JOIN %3 N ON N.ID = W.LONG2")
                      .arg(tables::Events, tables::Assets, tables::OrderHeaders);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY W.ID");
    QList<EventListEntry> out;
    for (const Row& r : firm.rows(sql, params, FindTable(tables::Events)))
        out << entryOf(r);
    return out;
}

Row EventGridRow(const EventListEntry& e)
{
    // Starts from the stored event so its own slots stay; the display columns are set over it, and
    // DATA1 is replaced by the QDate from date().
    Row r = e.event;
    r.set(QStringLiteral("Z"), e.booked ? kBookedMark : QString());
    r.set(QStringLiteral("NAZWA"), e.assetName);
    r.set(QStringLiteral("TYP_WYDARZENIA"), e.text);
    r.set(QStringLiteral("DATA1"), e.date());
    r.set(QStringLiteral("PK"), e.orderNumber);
    return r;
}

EventCommandStates EventCommandsEnabled(const UserRights& rights, int listed, int marked,
                                        const std::optional<CurrentEvent>& current)
{
    EventCommandStates s;
    // Delete and order need at least one listed event; the document commands need the reports
    // right and a current event.
    const bool any = listed > 0;
    const bool reports = rights.HasFirmRight(kReportsRight);
    s.remove = any && rights.HasFirmRight(kRightDeleteEvents);
    if (current) {
        s.acceptanceDocument =
            reports && current->type == EventType::Acceptance && current->long4 != 0;
        s.liquidationDocument = reports && current->type == EventType::Liquidation;
    }
    s.order = any && rights.HasFirmRight(kRightIssueOrder);
    // When nothing is marked, the current event alone must be orderable. For example, a current
    // acceptance with long4 0 leaves acceptanceDocument false, so order becomes false; the same
    // happens for any acceptance when the reports right is missing, since acceptanceDocument needs
    // that right.
    if (s.order && marked == 0)
        s.order = current && IsPostedType(current->type) &&
                  (current->type != EventType::Acceptance || s.acceptanceDocument);
    return s;
}

EventListFilter LoadEventListFilter(QSettings& file)
{
    file.beginGroup(kSection);
    // Dates are stored as ISO text; a missing or unparsable value gives an invalid QDate, which
    // CheckEventListFilter refuses when the dates are restricted.
    const auto date = [&file](const char* key) {
        return QDate::fromString(file.value(QLatin1String(key)).toString(), Qt::ISODate);
    };
    EventListFilter f;
    f.allDates = file.value(QStringLiteral("WszystkieDaty"), true).toBool();
    f.from = date("Od");
    f.to = date("Do");
    f.allTypes = file.value(QStringLiteral("WszystkieTypy"), true).toBool();
    const QString types = file.value(QStringLiteral("Typy")).toString();
    // Box b is ticked when character b of "Typy" is '1'; a shorter string leaves the remaining
    // boxes unticked, so "101" ticks boxes 0 and 2 only.
    for (int b = 0; b < kEventTypeBoxCount; ++b)
        f.types[b] = b < types.size() && types.at(b) == QLatin1Char('1');
    f.allAssets = file.value(QStringLiteral("WszystkieSrodki"), true).toBool();
    f.asset = file.value(QStringLiteral("Srodek"), 0).toLongLong();
    f.assetName = file.value(QStringLiteral("NazwaSrodka")).toString();
    file.endGroup();
    // A filter that fails the dialog's check is dropped in favour of a default-constructed one, in
    // which every "all" flag is true.
    if (CheckEventListFilter(f))
        return {};
    return f;
}

void SaveEventListFilter(QSettings& file, const EventListFilter& f)
{
    file.beginGroup(kSection);
    file.setValue(QStringLiteral("WszystkieDaty"), f.allDates);
    file.setValue(QStringLiteral("Od"), f.from.toString(Qt::ISODate));
    file.setValue(QStringLiteral("Do"), f.to.toString(Qt::ISODate));
    file.setValue(QStringLiteral("WszystkieTypy"), f.allTypes);
    QString types;
    // Writes the eleven flags as a string of '0' and '1' in box order, the form
    // LoadEventListFilter reads back.
    for (bool t : f.types)
        types += t ? QLatin1Char('1') : QLatin1Char('0');
    file.setValue(QStringLiteral("Typy"), types);
    file.setValue(QStringLiteral("WszystkieSrodki"), f.allAssets);
    file.setValue(QStringLiteral("Srodek"), f.asset);
    file.setValue(QStringLiteral("NazwaSrodka"), f.assetName);
    file.endGroup();
}

} // namespace vorn
