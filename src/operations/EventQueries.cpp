/*
 * Finds an asset's events by an EventFilter in two matching ways: EventCondition builds the SQL
 * condition over F00007ST with bound values, and matches applies the same rules to rows already in
 * memory. MatchingEvents and EventExists therefore answer alike from either source, as long as the
 * two are kept in step. Other functions read an asset's event rows, singly or in batches of
 * assets, and compute a year's write-offs from the stored fiscal year and the asset's events.
 * EventText gives the list text of an event.
 */
#include "operations/EventQueries.h"

#include "depreciation/AssetEvents.h"
#include "depreciation/EventSums.h"
#include "store/Database.h"
#include "store/IdLists.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QDateTime>
#include <algorithm>

namespace vorn {

namespace {

const QString kEvents = tables::Events;

// Stored values are compared as they are: a DATA1 with a time of day lies after that day.
QDateTime moment(const QVariant& v)
{
    // A date-time is used as it is and a bare date becomes its midnight; anything else is parsed
    // as ISO text, and an unreadable value gives an invalid QDateTime.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

QDateTime dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Mirrors EventCondition case by case. Bounds are compared with the midnight of the day, so with
// `to` = 29 February an event at 29 February 10:00 falls outside, while one at midnight falls
// inside.
bool matches(const Row& e, const EventFilter& f)
{
    if (e.integer(QStringLiteral("ID_SRODKA")) != f.asset)
        return false;
    if (f.type > 0 && e.integer(QStringLiteral("TYP")) != f.type)
        return false;
    if (!f.withDates)
        return true;
    const QDateTime d = moment(e.value(QStringLiteral("DATA1")));
    const bool beforeTo = d.isValid() && d <= dayStart(f.to);
    // With laterThan, an event with no readable date can still match through its ID alone, as the
    // SQL OR does.
    if (f.laterThan) {
        const bool inRange = d.isValid() && d > dayStart(f.from) && beforeTo;
        return inRange || e.integer(QStringLiteral("ID")) > *f.laterThan;
    }
    if (!d.isValid())
        return false;
    // A type makes the lower bound inclusive: with `from` = 1 March, an event at 1 March midnight
    // matches when a type is given but not with type 0.
    const bool afterFrom = f.type > 0 ? d >= dayStart(f.from) : d > dayStart(f.from);
    return afterFrom && beforeTo;
}

} // namespace

QDate EverFrom()
{
    return QDate(1899, 12, 30);
}

QDate EverTo()
{
    return EverFrom().addDays(100000);
}

QString EventCondition(const EventFilter& f, QVariantMap* params)
{
    // The asset is always bound; the dates and laterThan are bound only when they are used.
    params->insert(QStringLiteral("Ids"), f.asset);
    QString sql = QStringLiteral("ID_SRODKA=:Ids");
    if (f.type > 0) {
        sql += QStringLiteral(" AND TYP=:Typ");
        params->insert(QStringLiteral("Typ"), f.type);
    }
    if (!f.withDates)
        return sql;
    params->insert(QStringLiteral("DataOd"), f.from);
    params->insert(QStringLiteral("DataDo"), f.to);
    if (f.laterThan) {
        params->insert(QStringLiteral("Id"), *f.laterThan);
        return sql + QStringLiteral(" AND ((DATA1>:DataOd AND DATA1<=:DataDo) OR (ID>:Id))");
    }
    if (f.type > 0)
        return sql + QStringLiteral(" AND DATA1>=:DataOd AND DATA1<=:DataDo");
    return sql + QStringLiteral(" AND DATA1>:DataOd AND DATA1<=:DataDo");
}

QList<Row> MatchingEvents(const QList<Row>& events, const EventFilter& filter)
{
    QList<Row> out;
    for (const Row& e : events) {
        if (matches(e, filter))
            out.append(e);
    }
    // Sorting by ID gives the same order as the SQL ORDER BY ID, and stable_sort keeps the input
    // order of rows with equal IDs.
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
        return a.integer(QStringLiteral("ID")) < b.integer(QStringLiteral("ID"));
    });
    return out;
}

QList<Row> MatchingEvents(Database& db, const EventFilter& filter)
{
    QVariantMap params;
    const QString where = EventCondition(filter, &params);
    return db.rows(QStringLiteral("SELECT * FROM F00007ST WHERE ") + where +
                       QStringLiteral(" ORDER BY ID"),
                   params, FindTable(kEvents));
}

bool EventExists(Database& db, const EventFilter& filter)
{
    QVariantMap params;
    const QString where = EventCondition(filter, &params);
    // Any first row is enough to answer existence, so no ORDER BY is needed.
    return db.firstRow(QStringLiteral("SELECT ID FROM F00007ST WHERE ") + where, params)
        .has_value();
}

QList<Row> AssetEventRows(Database& db, qint64 asset)
{
    return db.rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA=:Ids ORDER BY ID"),
                   {{QStringLiteral("Ids"), asset}}, FindTable(kEvents));
}

QHash<qint64, QList<Row>> AssetsEventRows(Database& db, const QList<qint64>& assets)
{
    const QList<qint64> ids = InIdOrder(assets);
    QHash<qint64, QList<Row>> out;
    out.reserve(ids.size());
    const QString key = QStringLiteral("ID_SRODKA");
    // One statement is run per slice of kIdBatch ids; the binary search below relies on each slice
    // being in ascending order.
    for (qsizetype from = 0; from < ids.size(); from += kIdBatch) {
        const QList<qint64> part = ids.mid(from, kIdBatch);
        QVariantMap params;
        const QString where = IdCondition(key, part, &params);
        const QList<Row> rows =
            db.rows(QStringLiteral("SELECT * FROM F00007ST WHERE %1 ORDER BY ID").arg(where),
                    params, FindTable(kEvents));
        // A range of identifiers reads the events of the assets between those asked for too.
        for (const Row& r : rows)
            if (const qint64 id = r.integer(key);
                std::binary_search(part.cbegin(), part.cend(), id))
                out[id].append(r);
    }
    for (qint64 id : ids)
        if (!out.contains(id))
            out.insert(id, {}); // an asset without events has its empty list
    return out;
}

double YearWriteOffs(Database& db, Kind kind, qint64 asset, int rok)
{
    QList<FiscalYearRow> years;
    const auto row = db.firstRow(
        QStringLiteral(
            "SELECT ROK, DATA_POCZ, DATA_KONCA, ZAMKNIETYDO FROM F00001ST WHERE ROK=:Rok"),
        {{QStringLiteral("Rok"), rok}}, FindTable(tables::FiscalYears));
    // Only the requested year's row is read; a year missing from F00001ST yields 0 without reading
    // any events.
    if (!row)
        return 0.0;
    years.append(FiscalYearRow{rok, row->date(QStringLiteral("DATA_POCZ")),
                               row->date(QStringLiteral("DATA_KONCA")),
                               row->date(QStringLiteral("ZAMKNIETYDO"))});
    // The asset's events are read and parsed again on every call.
    return YearWriteOffs(kind, AssetEvents::fromRows(AssetEventRows(db, asset)), years, rok);
}

QString EventText(const Row* event)
{
    // A row without any values is treated like no event.
    if (!event || event->values().isEmpty())
        return {};
    const QString comment = event->str(QStringLiteral("KOMENTARZ"));
    // For a change of place without LONG4, the stored comment starts with two 16-character
    // analytic fields, so 32 characters are dropped; a shorter comment gives an empty text.
    if (event->integer(QStringLiteral("TYP")) == EventType::PlaceChange &&
        event->isNull(QStringLiteral("LONG4")))
        return comment.mid(32);
    return comment;
}

} // namespace vorn
