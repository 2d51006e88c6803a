/*
 * Implements "event delete". It parses event IDs, opens the session, deletes the events through
 * EventDeletion and prints the IDs actually removed. It exits with failure when any named event
 * was kept. A single ID is handled as the browser's current event, several as its marked events.
 */
#include "app/cli/EventDeleteCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "operations/EventDeletion.h"
#include "shell/PeriodicRefresh.h"
#include "store/Workplace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

QList<qint64> eventIds(const Invocation& inv)
{
    if (inv.arguments().isEmpty())
        throw cmdline::UsageError(QStringLiteral("podaj identyfikator wydarzenia"));
    QList<qint64> ids;
    for (const QString& a : inv.arguments())
        ids << cmdline::ParseNumber(a, QStringLiteral("identyfikator wydarzenia"), 1,
                                    std::numeric_limits<int>::max());
    return ids;
}

// Several events are deleted as the marked events of the browser: newest first, a write-off
// or plan pair together when both are named. Fails when any named event was kept.
bool deleteEvents(EventDeletion& deletion, const QList<qint64>& ids, QList<qint64>& deleted)
{
    // One ID goes to DeleteCurrent, and deleted is filled only if that succeeds. Several IDs go to
    // DeleteMarked, and its result is sorted by descending ID for printing.
    if (ids.size() == 1) {
        if (deletion.DeleteCurrent(ids.first()))
            deleted = ids;
    } else {
        deleted = deletion.DeleteMarked(ids);
        std::sort(deleted.begin(), deleted.end(), std::greater<qint64>());
    }
    // The comparison is against the distinct IDs, so naming an ID twice does not count as a kept
    // event. For example, given 7 7 9 with 9 and 7 deleted, 2 equals 2 and the result is success.
    return deleted.size() == QSet<qint64>(ids.begin(), ids.end()).size();
}

void printDeleted(const Invocation& inv, const QList<qint64>& deleted)
{
    // When nothing was deleted, nothing is printed and the exit status alone reports the outcome.
    if (deleted.isEmpty())
        return;
    QStringList numbers;
    QJsonArray array;
    for (qint64 id : deleted) {
        numbers << QString::number(id);
        array.append(QJsonObject{{QStringLiteral("ID"), id}});
    }
    // Text output is one sentence, with a single ID or a comma-joined list. JSON output is a lone
    // object for one ID and an array for several, so readers must handle both shapes.
    if (!inv.flag(QStringLiteral("json")))
        inv.print({deleted.size() == 1 ? QStringLiteral("Usunięto wydarzenie %1.").arg(numbers[0])
                                       : QStringLiteral("Usunięto wydarzenia %1.")
                                             .arg(numbers.join(QStringLiteral(", ")))});
    else if (deleted.size() == 1)
        inv.out()->write(QJsonDocument(array.first().toObject()).toJson(QJsonDocument::Indented));
    else
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

int deleteEvent(const Invocation& inv)
{
    const QList<qint64> ids = eventIds(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    const BusyScope busy;
    EventDeletion deletion(place);
    QList<qint64> deleted;
    const bool all = deleteEvents(deletion, ids, deleted);
    printDeleted(inv, deleted);
    // A partial deletion still prints the removed IDs but exits with failure.
    return all ? ExitOk : ExitFailure;
}

} // namespace

cmdline::CommandGroup EventDeleteCommands()
{
    return {
        {{QStringLiteral("event"), QStringLiteral("delete")},
         QStringLiteral("ID [ID...] --yes"),
         QStringLiteral("usunięcie najnowszego wydarzenia środka z cofnięciem jego skutków "
                        "(prawo 71); kilka wydarzeń jak zaznaczone w oknie WYDARZENIA, od "
                        "najnowszego, z parą umorzeń lub planów naraz; bez --yes nic nie jest "
                        "usuwane"),
         {},
         deleteEvent},
    };
}

} // namespace vorn::cli
