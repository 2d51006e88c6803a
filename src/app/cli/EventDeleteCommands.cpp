#include "app/cli/EventDeleteCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "operations/EventDeletion.h"
#include "shell/PeriodicRefresh.h"
#include "store/Workplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

qint64 eventId(const Invocation& inv)
{
    if (inv.arguments().size() != 1)
        throw cmdline::UsageError(QStringLiteral("podaj identyfikator wydarzenia"));
    return cmdline::ParseNumber(inv.arguments().first(), QStringLiteral("identyfikator wydarzenia"),
                                1, std::numeric_limits<int>::max());
}

int deleteEvent(const Invocation& inv)
{
    const qint64 id = eventId(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    const BusyScope busy;
    EventDeletion deletion(place);
    if (!deletion.DeleteCurrent(id))
        return ExitFailure;
    if (inv.flag(QStringLiteral("json")))
        inv.out()->write(
            QJsonDocument(QJsonObject{{QStringLiteral("ID"), id}}).toJson(QJsonDocument::Indented));
    else
        inv.print({QStringLiteral("Usunięto wydarzenie %1.").arg(id)});
    return ExitOk;
}

} // namespace

cmdline::CommandGroup EventDeleteCommands()
{
    return {
        {{QStringLiteral("event"), QStringLiteral("delete")},
         QStringLiteral("ID --yes"),
         QStringLiteral("usunięcie najnowszego wydarzenia środka z cofnięciem jego skutków "
                        "(prawo 71); bez --yes nic nie jest usuwane"),
         {},
         deleteEvent},
    };
}

} // namespace vorn::cli
