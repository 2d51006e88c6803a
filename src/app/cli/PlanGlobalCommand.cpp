/*
 * Registers "plan global", which prints an asset's global depreciation plan of one kind: its
 * months with their state, followed by yearly totals. The handler reads one asset ID and the
 * mandatory --kind, opens a session, builds the input with ReadGlobalPlanInput and computes it
 * with ComputeGlobalPlan. Under --json only the month list is written; the text form adds two
 * total tables, one for calendar years and one for fiscal years.
 */
#include "app/cli/PlanGlobalCommand.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Money.h"
#include "depreciation/GlobalPlan.h"
#include "operations/GlobalPlanInputs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

QString stateText(char check)
{
    // A zero check gives an empty STAN cell; any other character becomes a one-character text.
    return check == 0 ? QString() : QString(QLatin1Char(check));
}

void printJson(const Invocation& inv, const GlobalPlan& plan)
{
    QJsonArray array;
    for (const GlobalPlanMonth& m : plan.months)
        array.append(QJsonObject{{QStringLiteral("ROK"), m.rok},
                                 {QStringLiteral("MIESIAC"), m.miesiac},
                                 {QStringLiteral("KWOTA"), m.kwota},
                                 {QStringLiteral("STAN"), stateText(m.check)}});
    inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

void printTotals(QStringList& lines, const QString& title, const QList<GlobalPlanTotal>& totals)
{
    // Each total table is set off by an empty line and its title, then its own header.
    lines << QString() << title << QStringLiteral("ROK\tKWOTA\tUMORZ\tDO UMORZENIA");
    for (const GlobalPlanTotal& t : totals)
        lines << QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(t.rok)
                     .arg(FormatAmount(t.kwota), FormatAmount(t.umorz),
                          FormatAmount(t.kwotaDoUmorz));
}

void printText(const Invocation& inv, const GlobalPlan& plan)
{
    QStringList lines{QStringLiteral("MIESIĄC\tROK OBR.\tKWOTA\tDO UMORZENIA\tSTAN")};
    // The first column joins miesiac and rok with a slash; the second holds rokob, and the amounts
    // are formatted as money.
    for (const GlobalPlanMonth& m : plan.months)
        lines << QStringLiteral("%1/%2\t%3\t%4\t%5\t%6")
                     .arg(m.miesiac)
                     .arg(m.rok)
                     .arg(m.rokob)
                     .arg(FormatAmount(m.kwota), FormatAmount(m.kwotaDoUmorz), stateText(m.check));
    printTotals(lines, QStringLiteral("Lata kalendarzowe"), plan.calendarYears);
    printTotals(lines, QStringLiteral("Lata obrachunkowe"), plan.fiscalYears);
    inv.print(lines);
}

int global(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    inv.expectAtMost(1);
    const Kind kind = *KindOption(inv, true);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    // Only the first ID is used; expectAtMost(1) above keeps it the only one.
    const GlobalPlan plan = ComputeGlobalPlan(*ReadGlobalPlanInput(place.firm, ids.first(), kind));
    // The JSON form carries the months only; the yearly totals appear in the text form alone.
    if (inv.flag(QStringLiteral("json")))
        printJson(inv, plan);
    else
        printText(inv, plan);
    return ExitOk;
}

} // namespace

cmdline::CommandGroup GlobalPlanCommands()
{
    return {
        {{QStringLiteral("plan"), QStringLiteral("global")},
         QStringLiteral("ID --kind B|P"),
         QStringLiteral("globalny plan amortyzacji środka: zapisane miesiące ze stanem, dalsze "
                        "lata wyliczone do pełnego umorzenia"),
         {{QStringLiteral("kind"), QStringLiteral("B|P"),
           QStringLiteral("plan księgowy (B) albo podatkowy (P)")}},
         global},
    };
}

} // namespace vorn::cli
