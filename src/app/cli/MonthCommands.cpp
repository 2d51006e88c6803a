/*
 * Provides the three month commands over the working year. "list" computes the months with
 * MonthsToClose from the year's start, end and closed-to dates and prints them as tab-separated
 * text or as JSON. "close" and "reopen" each open a session, build a MonthClosing on the workplace
 * and call Begin before anything else. They then call Close or ReopenLast and print the closed-to
 * date that results.
 */
#include "app/cli/MonthCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "operations/MonthClosing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// Both of these texts are shown as information messages, yet the commands that show them still end
// with ExitFailure.
const QString kAllMonthsClosed =
    QStringLiteral("Wszystkie miesiące roku obrachunkowego są zamknięte.");
const QString kNoMonthClosed =
    QStringLiteral("Żaden miesiąc roku obrachunkowego nie jest zamknięty.");

int listMonths(const Invocation& inv)
{
    // The command takes no positional arguments.
    inv.expectAtMost(0);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // Each entry carries its year, its month number and its closed flag.
    const QList<ClosingMonth> months =
        MonthsToClose(place.year.StartDate, place.year.EndDate, place.year.ClosedTo);
    // Each JSON object holds ROK, MIESIAC, NAZWA (the month name) and Z. Z is the same closed flag
    // that the text form prints in its Z column.
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const ClosingMonth& m : months)
            array.append(QJsonObject{{QStringLiteral("ROK"), m.year},
                                     {QStringLiteral("MIESIAC"), m.month},
                                     {QStringLiteral("NAZWA"), MonthName(m.month)},
                                     {QStringLiteral("Z"), m.closedFlag()}});
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines{QStringLiteral("ROK\tMIESIĄC\tZ")};
    for (const ClosingMonth& m : months)
        lines << QStringLiteral("%1\t%2\t%3").arg(m.year).arg(MonthName(m.month), m.closedFlag());
    inv.print(lines);
    return ExitOk;
}

int closeMonth(const Invocation& inv)
{
    inv.expectAtMost(0);
    // The --date option is read before the session is opened.
    const QDate date = DateOption(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    MonthClosing closing(place);
    if (!closing.Begin())
        return ExitFailure;
    // A negative firstOpen means no month of the year is left open.
    const int first = closing.firstOpen();
    if (first < 0) {
        cli.messages().information(kAllMonthsClosed);
        return ExitFailure;
    }
    // A date names the month by its last day: it must be the first month not closed.
    int chosen = first;
    // Without a valid date, the first open month is closed. With a date, every month whose last
    // day equals it is matched and the last match wins; if none matches, -1 is passed to Close.
    // For example, with a January-to-December year and a --date equal to the last day of March,
    // chosen becomes March's index.
    if (date.isValid()) {
        chosen = -1;
        for (int i = 0; i < closing.months().size(); ++i)
            if (closing.months().at(i).lastDay() == date)
                chosen = i;
    }
    if (!closing.Close(chosen))
        return ExitFailure;
    // closedTo is read after Close, so the new closing boundary is printed.
    inv.print(QStringLiteral("Zamknięto do %1.").arg(FormatDate(closing.closedTo())));
    return ExitOk;
}

int reopenMonth(const Invocation& inv)
{
    inv.expectAtMost(0);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    MonthClosing closing(place);
    if (!closing.Begin())
        return ExitFailure;
    // A negative lastClosed means there is no closed month to reopen.
    if (closing.lastClosed() < 0) {
        cli.messages().information(kNoMonthClosed);
        return ExitFailure;
    }
    if (!closing.ReopenLast())
        return ExitFailure;
    // The same "Zamknięto do" text is printed after a reopening too, now showing the earlier
    // boundary.
    inv.print(QStringLiteral("Zamknięto do %1.").arg(FormatDate(closing.closedTo())));
    return ExitOk;
}

} // namespace

// Only "month close" declares an option (--date). The --yes in the usage strings is not declared
// in this group.
cmdline::CommandGroup MonthCommands()
{
    return {
        {{QStringLiteral("month"), QStringLiteral("list")},
         {},
         QStringLiteral("miesiące roku obrachunkowego, zamknięte (T) i otwarte (N)"),
         {},
         listMonths},
        {{QStringLiteral("month"), QStringLiteral("close")},
         QStringLiteral("[--date dd-mm-rrrr] --yes"),
         QStringLiteral("zamknięcie pierwszego niezamkniętego miesiąca (prawo 72)"),
         {{QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
           QStringLiteral("ostatni dzień zamykanego miesiąca")}},
         closeMonth},
        {{QStringLiteral("month"), QStringLiteral("reopen")},
         QStringLiteral("--yes"),
         QStringLiteral("otwarcie ostatniego zamkniętego miesiąca (prawo 72)"),
         {},
         reopenMonth},
    };
}

} // namespace vorn::cli
