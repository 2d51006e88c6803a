/*
 * Implements writeoff, the monthly write-off for one asset, several assets, or, with --all, every
 * asset accepted by the end of the session's year. The handler resolves the IDs and sets the order
 * answers on a MonthlyWriteOff. It then begins the run, confirms the date, prints the rows and
 * writes them all. One asset is passed to Begin as the current asset; several, or any set from
 * --all, are passed as the marked list. The rows print as a table or as a JSON array, and the
 * posting-order line is printed only without --json.
 */
#include "app/cli/WriteOffCommands.h"

#include "app/cli/OrderCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Domain.h"
#include "common/Money.h"
#include "operations/MonthlyWriteOff.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// Reported as an error when there are no assets, and when writing saves nothing without a refusal.
const QString kNothingWritten = QStringLiteral("Nie dokonano żadnego umorzenia.");

// JSON objects carry the raw amounts, while table lines format book and tax through FormatAmount.
void printList(const Invocation& inv, const QList<WriteOffRow>& rows)
{
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const WriteOffRow& r : rows)
            array.append(QJsonObject{{QStringLiteral("ID"), r.id},
                                     {QStringLiteral("OKRESLENIE"), r.name},
                                     {QStringLiteral("UMORZ_BILANS"), r.book},
                                     {QStringLiteral("INFORMACJA_BIL"), r.bookInfo},
                                     {QStringLiteral("UMORZ_POD"), r.tax},
                                     {QStringLiteral("INFORMACJA_POD"), r.taxInfo}});
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return;
    }
    QStringList lines{
        QStringLiteral("ID\tOKREŚLENIE\tKSIĘGOWE\tINFORMACJA\tPODATKOWE\tINFORMACJA")};
    for (const WriteOffRow& r : rows)
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(r.id)
                     .arg(r.name, FormatAmount(r.book), r.bookInfo, FormatAmount(r.tax), r.taxInfo);
    inv.print(lines);
}

int writeOff(const Invocation& inv)
{
    const bool all = inv.flag(QStringLiteral("all"));
    QList<qint64> ids;
    // --all allows no positional IDs; otherwise the IDs are read from the arguments.
    if (all)
        inv.expectAtMost(0);
    else
        ids = AssetIds(inv);
    DateOption(inv);
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // With --all the IDs come from the firm for the session's year, so a year with no accepted
    // assets ends with kNothingWritten.
    if (all)
        ids = AssetsAcceptedByYearEnd(place.firm, place.year);
    else
        RequireAssets(place.firm, ids);
    if (ids.isEmpty()) {
        cli.messages().error(kNothingWritten);
        return ExitFailure;
    }
    // One asset as the current asset of the browser, several (or all) as the marked ones.
    MonthlyWriteOff writeOff(place);
    writeOff.run().SetOrderAnswers(face.Answers(place.firm));
    // With --all even a single found asset goes in as a marked list, not as the current asset.
    const bool single = ids.size() == 1 && !all;
    // An empty result from Begin fails the command.
    if (writeOff.Begin(single ? ids.first() : 0, single ? QList<qint64>() : ids).isEmpty())
        return ExitFailure;
    // Without --date the operation's proposed date is used.
    const QDate date = inv.has(QStringLiteral("date")) ? DateOption(inv) : writeOff.proposedDate();
    if (!writeOff.ConfirmDate(date))
        return ExitFailure;
    // The rows are printed before writing, so they appear even when WriteAll then saves nothing.
    printList(inv, writeOff.rows());
    const WriteOffOutcome out = writeOff.WriteAll();
    if (!out.saved) {
        // When the outcome was refused, kNothingWritten is not added.
        if (!out.refused)
            cli.messages().error(kNothingWritten);
        return ExitFailure;
    }
    // The JSON list stays the only output of --json; `order list` shows the order.
    if (out.order && !inv.flag(QStringLiteral("json")))
        inv.print({QStringLiteral("Polecenie księgowania %1 (ID %2).")
                       .arg(out.order->number)
                       .arg(out.order->id)});
    else if (face.named())
        cli.messages().warning(QStringLiteral("Nie wystawiono polecenia księgowania."));
    return ExitOk;
}

} // namespace

// Registers writeoff with --date, --all and the shared order-offer options.
cmdline::CommandGroup WriteOffCommands()
{
    QList<cmdline::Option> options{
        {QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
         QStringLiteral("data umorzenia; bez niej data proponowana")},
        {QStringLiteral("all"),
         {},
         QStringLiteral("wszystkie środki przyjęte w roku obrachunkowym")}};
    options += OrderOfferOptions();
    return {
        {{QStringLiteral("writeoff")},
         QStringLiteral("ID... | --all [--date dd-mm-rrrr] [--order-scheme NAZWA [--order-date D] "
                        "[--posting-date D]]"),
         QStringLiteral("umorzenie miesięczne (prawo 14): lista umorzeń środków na dzień "
                        "umorzenia i zapis wszystkich pozycji, które można umorzyć; jeden "
                        "środek jak bieżący, kilka jak zaznaczone"),
         options,
         writeOff},
    };
}

} // namespace vorn::cli
