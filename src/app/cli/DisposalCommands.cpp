/*
 * Implements "asset liquidate" and "asset sell". Each handler first reads the asset identifier,
 * the required date and its own options, and builds a CliOrderFace from the invocation. It then
 * opens a session with a working year, checks the asset with RequireAssets and hands the face's
 * order answers to the operation's run. Begin and then Confirm do the work, and a false result
 * from either ends with failure. Only the first identifier is used: expectAtMost(1) after AssetIds
 * allows just one.
 */
#include "app/cli/DisposalCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cli/OrderCommands.h"
#include "app/cmdline/Invocation.h"
#include "common/Messages.h"
#include "operations/Disposal.h"
#include "store/Workplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// DateOption gives an invalid date when --date is absent, and here that becomes a usage error.
QDate RequiredDate(const Invocation& inv)
{
    const QDate date = DateOption(inv);
    if (!date.isValid())
        throw cmdline::UsageError(QStringLiteral("podaj datę (--date dd-mm-rrrr)"));
    return date;
}

void printOrder(const Invocation& inv, const DisposalOutcome& out, QStringList lines)
{
    // The order line is added only when the outcome carries a posting order.
    if (out.order)
        lines << QStringLiteral("Polecenie księgowania %1 (ID %2).")
                     .arg(out.order->number)
                     .arg(out.order->id);
    inv.print(lines);
}

int liquidate(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    inv.expectAtMost(1);
    const QDate date = RequiredDate(inv);
    // The range is 0 to INT_MAX, and a missing --number gives 0. Per the option help, the number
    // is for manual numbering of LT documents.
    const qint64 typed =
        inv.number(QStringLiteral("number"), 0, std::numeric_limits<int>::max()).value_or(0);
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // An identifier not in the firm's register is a DataError raised before the liquidation is set
    // up.
    RequireAssets(place.firm, ids);
    Liquidation liquidation(place);
    // The order answers are set on the run before Begin and Confirm, so the operation reads them
    // from the options.
    liquidation.run().SetOrderAnswers(face.Answers(place.firm));
    if (!liquidation.Begin(ids.first()))
        return ExitFailure;
    // The date and the typed number go into the input, and the removal reason is added to it;
    // without --reason the reason is empty text.
    LiquidationInput input{date, typed};
    input.removalReason = inv.value(QStringLiteral("reason"), QString());
    const DisposalOutcome out = liquidation.Confirm(input);
    if (!out.saved)
        return ExitFailure;
    // The JSON holds only the asset ID and the document number, and no posting order.
    if (inv.flag(QStringLiteral("json"))) {
        const QJsonObject o{{QStringLiteral("ID"), ids.first()},
                            {QStringLiteral("NUMERDOK"), out.documentNumber}};
        inv.out()->write(QJsonDocument(o).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // The text form is the document number, followed by the order line when there is one.
    printOrder(inv, out, {out.documentNumber});
    return ExitOk;
}

int sell(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    inv.expectAtMost(1);
    const QDate date = RequiredDate(inv);
    const QString invoice = inv.value(QStringLiteral("invoice"), QString());
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    AssetSale sale(place);
    sale.run().SetOrderAnswers(face.Answers(place.firm));
    if (!sale.Begin(ids.first()))
        return ExitFailure;
    // Without --invoice, the invoice is empty text; a missing --ksef likewise gives an empty KSeF
    // number.
    SaleInput input{date, invoice};
    input.removalReason = inv.value(QStringLiteral("reason"), QString());
    input.ksefNumber = inv.value(QStringLiteral("ksef"), QString());
    const DisposalOutcome out = sale.Confirm(input);
    if (!out.saved)
        return ExitFailure;
    // A sale prints the event it created, not a document number, and it has no JSON form.
    printOrder(inv, out, {QStringLiteral("Dokonano sprzedaży (wydarzenie %1).").arg(out.event)});
    return ExitOk;
}

} // namespace

cmdline::CommandGroup DisposalCommands()
{
    // The date and reason options are shared by both lists, and OrderOfferOptions is added to each
    // of them.
    const cmdline::Option date{QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
                               QStringLiteral("data operacji")};
    const cmdline::Option reason{QStringLiteral("reason"), QStringLiteral("KOD"),
                                 QStringLiteral("przyczyna wykreślenia do pliku JPK_ST_KR (A, S, "
                                                "X, K, D, N, I)")};
    QList<cmdline::Option> liquidation{
        date,
        {QStringLiteral("number"), QStringLiteral("N"),
         QStringLiteral("numer dokumentu LT przy numeracji ręcznej")},
        reason};
    liquidation += OrderOfferOptions();
    QList<cmdline::Option> sale{date,
                                {QStringLiteral("invoice"), QStringLiteral("TEKST"),
                                 QStringLiteral("numer faktury sprzedaży")},
                                reason,
                                {QStringLiteral("ksef"), QStringLiteral("NUMER"),
                                 QStringLiteral("numer KSeF faktury sprzedaży")}};
    sale += OrderOfferOptions();
    return {
        {{QStringLiteral("asset"), QStringLiteral("liquidate")},
         QStringLiteral("ID --date dd-mm-rrrr [--number N] [--reason KOD] [--order-scheme NAZWA]"),
         QStringLiteral("likwidacja środka (prawo 17) z dokumentem LT; wypisuje jego numer"),
         liquidation,
         liquidate},
        {{QStringLiteral("asset"), QStringLiteral("sell")},
         QStringLiteral("ID --date dd-mm-rrrr [--invoice TEKST] [--reason KOD] [--ksef NUMER] "
                        "[--order-scheme NAZWA]"),
         QStringLiteral("sprzedaż środka (prawo 18) z numerem faktury"),
         sale,
         sell},
    };
}

} // namespace vorn::cli
