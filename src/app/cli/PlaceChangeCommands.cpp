/*
 * Registers the "asset move" command, which moves one asset or several to a new place of use on a
 * given date and reports the events recorded. The handler checks the IDs, the date and --place
 * before opening the session, then drives a PlaceChange in a fixed order: order answers are set,
 * Begin receives the current and marked assets, the date is confirmed, and ChoosePlace saves. Any
 * step that yields nothing ends with ExitFailure and nothing is printed. printMoved writes the
 * outcome either as an indented JSON array or as text lines.
 */
#include "app/cli/PlaceChangeCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cli/OrderCommands.h"
#include "app/cmdline/Invocation.h"
#include "operations/PlaceChange.h"
#include "store/Workplace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// Each moved asset is paired with the event at the same index; events.value(i) yields a default
// value instead of failing when there are fewer events than moved assets.
void printMoved(const Invocation& inv, const PlaceChangeOutcome& out, qint64 placeId)
{
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray events;
        for (int i = 0; i < out.moved.size(); ++i)
            events.append(QJsonObject{{QStringLiteral("ID"), out.events.value(i)},
                                      {QStringLiteral("ID_SRODKA"), out.moved.at(i)},
                                      {QStringLiteral("LONG3"), placeId}});
        inv.out()->write(QJsonDocument(events).toJson(QJsonDocument::Indented));
        return;
    }
    // Text output starts with the operation's done message, then one line per moved asset, and
    // adds the posting order only when the outcome holds one.
    QStringList lines{placechange::kDone};
    for (int i = 0; i < out.moved.size(); ++i)
        lines << QStringLiteral("Środek %1: miejsce %2, wydarzenie %3.")
                     .arg(out.moved.at(i))
                     .arg(placeId)
                     .arg(out.events.value(i));
    if (out.order)
        lines << QStringLiteral("Polecenie księgowania %1 (ID %2).")
                     .arg(out.order->number)
                     .arg(out.order->id);
    inv.print(lines);
}

int move(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    const QDate date = DateOption(inv);
    if (!date.isValid())
        throw cmdline::UsageError(QStringLiteral("podaj datę (--date dd-mm-rrrr)"));
    // --place is bounded from 1 to the int maximum; without a value the command stops with a usage
    // error before any session is opened.
    const auto placeId = inv.number(QStringLiteral("place"), 1, std::numeric_limits<int>::max());
    if (!placeId)
        throw cmdline::UsageError(QStringLiteral("podaj miejsce użytkowania (--place ID)"));
    // Order-offer options are read before the session opens, so their answers can be handed to the
    // operation's run before Begin.
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    PlaceChange change(place);
    change.run().SetOrderAnswers(face.Answers(place.firm));
    // One ID is passed as the current asset with an empty marked list; with several, the first is
    // also current and all are marked: ids {5} gives Begin(5, {}), ids {5, 7} gives Begin(5, {5,
    // 7}).
    const QList<qint64> marked = ids.size() > 1 ? ids : QList<qint64>{};
    if (change.Begin(ids.first(), marked).isEmpty())
        return ExitFailure;
    // A refused date stops the command before any place is chosen.
    if (!change.dateQuestion().Confirm(date))
        return ExitFailure;
    const PlaceChangeOutcome out = change.ChoosePlace(*placeId);
    // Only a saved outcome is printed.
    if (!out.saved)
        return ExitFailure;
    printMoved(inv, out, *placeId);
    return ExitOk;
}

} // namespace

cmdline::CommandGroup PlaceChangeCommands()
{
    QList<cmdline::Option> options{
        {QStringLiteral("place"), QStringLiteral("ID"),
         QStringLiteral("nowe miejsce użytkowania (F00003ST.ID)")},
        {QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"), QStringLiteral("data operacji")}};
    options += OrderOfferOptions();
    return {
        {{QStringLiteral("asset"), QStringLiteral("move")},
         QStringLiteral("ID... --place ID --date dd-mm-rrrr [--yes] [--order-scheme NAZWA]"),
         QStringLiteral("zmiana miejsca użytkowania środka lub zaznaczonych środków (prawo 19); "
                        "wypisuje wydarzenia zmiany"),
         options,
         move},
    };
}

} // namespace vorn::cli
