/*
 * Implements "event list". It builds an EventListQuery from --from, --to and --type plus an
 * optional asset ID, reads the firm's event list and prints it. Output is tab-separated lines or,
 * with --json, an indented array with one object per event. Option errors surface before the
 * session opens. The asset ID is checked against the firm only after the session is open.
 */
#include "app/cli/EventCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "operations/EventList.h"
#include "operations/EventTypes.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::UsageError;

namespace {

QJsonValue jsonValue(const QVariant& v)
{
    // Invalid or null variants become JSON null and dates become ISO text. A date-time at exactly
    // midnight is shortened to its date alone, while other date-times keep their time. Every other
    // type goes through QJsonValue::fromVariant.
    if (!v.isValid() || v.isNull())
        return QJsonValue();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(Qt::ISODate);
    }
    default:
        return QJsonValue::fromVariant(v);
    }
}

QDate dateOf(const Invocation& inv, const QString& option)
{
    const std::optional<QString> text = inv.value(option);
    // An absent option yields a default, invalid QDate. Text that is present but does not parse is
    // a usage error naming the option.
    if (!text)
        return {};
    const QDate d = ParseDate(*text);
    if (!d.isValid())
        throw UsageError(
            QStringLiteral("--%1: niepoprawna data \"%2\" (dd-mm-rrrr)").arg(option, *text));
    return d;
}

// The dates as the filter dialog would take them: both or neither.
EventListQuery queryOf(const Invocation& inv)
{
    EventListFilter dates;
    // allDates is set only when neither bound was given. Whether a single bound is accepted is
    // left to CheckEventListFilter, whose refusal becomes a ValidationError.
    dates.allDates = !inv.has(QStringLiteral("from")) && !inv.has(QStringLiteral("to"));
    dates.from = dateOf(inv, QStringLiteral("from"));
    dates.to = dateOf(inv, QStringLiteral("to"));
    if (const std::optional<EventFilterRefusal> refusal = CheckEventListFilter(dates))
        throw ValidationError(refusal->message);
    EventListQuery query = QueryOf(dates);
    // --type is accepted only within 0..LastEventType. Zero or absence leaves the types that
    // QueryOf set, while any other value restricts the query to that single type.
    const std::optional<int> type = inv.number(QStringLiteral("type"), 0, LastEventType);
    if (type && *type != 0)
        query.types = QList<int>{*type};
    return query;
}

QJsonObject entryObject(const EventListEntry& e)
{
    QJsonObject o;
    // Every column of the Events table is copied under its own name, then four derived fields are
    // added. An empty order number becomes JSON null rather than an empty string.
    for (const ColumnDef& c : FindTable(tables::Events)->columns)
        o.insert(c.name, jsonValue(e.event.value(c.name)));
    o.insert(QStringLiteral("OKRESLENIE"), e.assetName);
    o.insert(QStringLiteral("TYP_WYDARZENIA"), e.text);
    o.insert(QStringLiteral("PK"), e.orderNumber.isEmpty() ? QJsonValue() : e.orderNumber);
    o.insert(QStringLiteral("ZAKSIEGOWANE"), e.booked);
    return o;
}

void printEntries(const Invocation& inv, const QList<EventListEntry>& entries)
{
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const EventListEntry& e : entries)
            array.append(entryObject(e));
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return;
    }
    // The text form is a header followed by one line per entry in the same column order. Z holds
    // "T" for booked events and is empty otherwise.
    QStringList lines{QStringLiteral("ID\tDATA\tTYP\tWYDARZENIE\tOPIS\tZ\tNAZWA ŚRODKA\tPK")};
    for (const EventListEntry& e : entries)
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                     .arg(e.id())
                     .arg(FormatDate(e.date()))
                     .arg(e.type())
                     .arg(EventTypeName(e.type()), e.text,
                          e.booked ? QStringLiteral("T") : QString(), e.assetName, e.orderNumber);
    inv.print(lines);
}

int listEvents(const Invocation& inv)
{
    // At most one positional argument is accepted: the asset ID, which AssetIds parses.
    inv.expectAtMost(1);
    EventListQuery query = queryOf(inv);
    const QList<qint64> ids = inv.arguments().isEmpty() ? QList<qint64>{} : AssetIds(inv);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    if (!ids.isEmpty()) {
        // RequireAssets checks the ID against the firm before it narrows the query, and only the
        // first ID is used.
        RequireAssets(place.firm, ids);
        query.asset = ids.first();
    }
    printEntries(inv, ReadEventList(place.firm, query));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup EventCommands()
{
    return {
        {{QStringLiteral("event"), QStringLiteral("list")},
         QStringLiteral("[ID] [--from D --to D] [--type N]"),
         QStringLiteral("wydarzenia firmy (z ID: środka) jak w oknie WYDARZENIA, w kolejności "
                        "zapisania (daty dd-mm-rrrr, obie granice włącznie)"),
         {{QStringLiteral("from"), QStringLiteral("D"), QStringLiteral("data wydarzenia od")},
          {QStringLiteral("to"), QStringLiteral("D"), QStringLiteral("data wydarzenia do")},
          {QStringLiteral("type"), QStringLiteral("N"),
           QStringLiteral("typ wydarzenia (1-15; 0: wszystkie)")}},
         listEvents},
    };
}

} // namespace vorn::cli
