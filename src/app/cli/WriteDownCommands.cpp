/*
 * Implements asset write-down and asset reverse-write-down. Both use one handler, which differs
 * only in the WriteDownMode passed to ImpairmentWriteDown and in the success text. The handler
 * checks its arguments and opens the session. It then begins the operation on the first asset ID
 * and confirms it with the date and the book and tax amounts. Any amount not given falls back to
 * the form's proposal. The event number is printed as a sentence or, with --json, as an object
 * together with the asset ID.
 */
#include "app/cli/WriteDownCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "operations/WriteDown.h"
#include "store/Workplace.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// The amounts not given are the ones the dialog proposes.
int writeDown(const Invocation& inv, WriteDownMode mode)
{
    const QList<qint64> ids = AssetIds(inv);
    inv.expectAtMost(1);
    const QDate date = DateOption(inv);
    // A valid date is required, and it is checked before the session opens.
    if (!date.isValid())
        throw cmdline::UsageError(QStringLiteral("podaj datę (--date dd-mm-rrrr)"));
    const auto book = NumberOption(inv, QStringLiteral("book"), true);
    const auto tax = NumberOption(inv, QStringLiteral("tax"), true);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    ImpairmentWriteDown op(place, mode);
    // Only the first ID is operated on, though RequireAssets checks all of them; a failed Begin
    // ends the command.
    if (!op.Begin(ids.first()))
        return ExitFailure;
    const WriteDownForm& form = op.form();
    // Each amount not given takes the form's proposal: with --book 500 and no --tax, the book
    // amount is 500 and the tax amount is taxProposed.
    const WriteDownOutcome out =
        op.Confirm({date, book.value_or(form.bookProposed), tax.value_or(form.taxProposed)});
    // An unsaved outcome fails the command without output.
    if (!out.saved)
        return ExitFailure;
    if (inv.flag(QStringLiteral("json"))) {
        // ID is the event created by the operation; ID_SRODKA is the asset it was made on.
        const QJsonObject o{{QStringLiteral("ID"), out.event},
                            {QStringLiteral("ID_SRODKA"), ids.first()}};
        inv.out()->write(QJsonDocument(o).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // Only the message depends on the mode.
    const QString done = mode == WriteDownMode::WriteDown
                             ? QStringLiteral("Dokonano odpisu aktualizującego (wydarzenie %1).")
                             : QStringLiteral("Dokonano storna odpisu (wydarzenie %1).");
    inv.print({done.arg(out.event)});
    return ExitOk;
}

int writeDownCommand(const Invocation& inv)
{
    return writeDown(inv, WriteDownMode::WriteDown);
}

int reversalCommand(const Invocation& inv)
{
    return writeDown(inv, WriteDownMode::Reversal);
}

} // namespace

// Both commands share the date option; their book and tax options differ only in help text, which
// names the default each mode proposes.
cmdline::CommandGroup WriteDownCommands()
{
    const cmdline::Option date{QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
                               QStringLiteral("data operacji")};
    const QList<cmdline::Option> writeDownOptions{
        date,
        {QStringLiteral("book"), QStringLiteral("KWOTA"),
         QStringLiteral("kwota odpisu dla amortyzacji księgowej (domyślnie wartość pozostała do "
                        "umorzenia)")},
        {QStringLiteral("tax"), QStringLiteral("KWOTA"),
         QStringLiteral("kwota odpisu dla amortyzacji podatkowej (domyślnie wartość pozostała "
                        "do umorzenia)")}};
    const QList<cmdline::Option> reversalOptions{
        date,
        {QStringLiteral("book"), QStringLiteral("KWOTA"),
         QStringLiteral("kwota storna dla amortyzacji księgowej (domyślnie ostatni odpis)")},
        {QStringLiteral("tax"), QStringLiteral("KWOTA"),
         QStringLiteral("kwota storna dla amortyzacji podatkowej (domyślnie ostatni odpis)")}};
    return {
        {{QStringLiteral("asset"), QStringLiteral("write-down")},
         QStringLiteral("ID --date dd-mm-rrrr [--book KWOTA] [--tax KWOTA]"),
         QStringLiteral("odpis aktualizujący środka: plany roku obcięte do wartości pozostałej; "
                        "wypisuje numer wydarzenia"),
         writeDownOptions,
         writeDownCommand},
        {{QStringLiteral("asset"), QStringLiteral("reverse-write-down")},
         QStringLiteral("ID --date dd-mm-rrrr [--book KWOTA] [--tax KWOTA]"),
         QStringLiteral("storno odpisu aktualizującego: plany roku rozłożone ponownie od "
                        "miesiąca storna"),
         reversalOptions,
         reversalCommand},
    };
}

} // namespace vorn::cli
