/*
 * Defines "asset revalue". The handler parses the identifiers and the revaluation options before
 * opening a session, then checks that every asset exists. It then drives a Revaluation: order
 * answers come from the command line face, Begin receives the first asset and the marked list, and
 * Confirm receives the parsed input. The output is the done message, one line per revalued asset
 * with its event, and the order number when an order was made.
 */
#include "app/cli/RevaluationCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cli/OrderCommands.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "operations/Revaluation.h"
#include "store/Workplace.h"

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

QDate RevaluationDateOption(const Invocation& inv, const QDate& fallback)
{
    // Absent means the fallback, which the caller passes as the operation date, so the revaluation
    // date defaults to --date.
    const auto text = inv.value(QStringLiteral("revaluation-date"));
    if (!text)
        return fallback;
    const QDate d = ParseDate(*text);
    // Text that does not parse as a date is a usage error that quotes the text.
    if (!d.isValid())
        throw cmdline::UsageError(
            QStringLiteral("--revaluation-date: niepoprawna data \"%1\" (dd-mm-rrrr)").arg(*text));
    return d;
}

// The options as the dialog's fields: exactly one source of the coefficient.
RevaluationInput ReadInput(const Invocation& inv, int assets)
{
    RevaluationInput in;
    // A missing or invalid --date is refused before anything else is read.
    in.date = DateOption(inv);
    if (!in.date.isValid())
        throw cmdline::UsageError(QStringLiteral("podaj datę aktualizacji (--date dd-mm-rrrr)"));
    in.revaluationDate = RevaluationDateOption(inv, in.date);
    in.table = inv.value(QStringLiteral("table"), {});
    in.coefficient = NumberOption(inv, QStringLiteral("coefficient"), false);
    in.newValue = NumberOption(inv, QStringLiteral("new-value"), true);
    // --table is counted by its presence, the other two by their parsed values. "--table X
    // --coefficient 1,25" counts 2 and is refused, and so does giving none.
    const int sources = int(inv.has(QStringLiteral("table"))) + int(in.coefficient.has_value()) +
                        int(in.newValue.has_value());
    if (sources != 1)
        throw cmdline::UsageError(
            QStringLiteral("podaj jedno z: --table NAZWA, --coefficient K, --new-value KWOTA"));
    // A new value applies to one asset only, so it is refused with several identifiers.
    if (in.newValue && assets > 1)
        throw cmdline::UsageError(
            QStringLiteral("--new-value: nową wartość podaje się dla jednego środka"));
    // Whether the asset can take a tax revaluation is checked after Begin, once the form is known.
    in.tax = inv.flag(QStringLiteral("tax-revaluation"));
    return in;
}

int revalue(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    const RevaluationInput input = ReadInput(inv, int(ids.size()));
    // The face is built from the invocation before the session opens.
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // Every identifier must exist in the firm database before the operation starts.
    RequireAssets(place.firm, ids);
    Revaluation revaluation(place);
    // The order answers are set on the run before Begin, so any order offered later uses them.
    revaluation.run().SetOrderAnswers(face.Answers(place.firm));
    // With one asset the marked list stays empty. With several, all of them are marked and the
    // first is also the current one.
    const QList<qint64> marked = ids.size() > 1 ? ids : QList<qint64>{};
    // Begin returning empty ends the command with failure.
    if (revaluation.Begin(ids.first(), marked).isEmpty())
        return ExitFailure;
    // taxEnabled is read from the form that Begin filled.
    if (input.tax && !revaluation.form().taxEnabled)
        throw ValidationError(QStringLiteral("Środek nie ma amortyzacji podatkowej."));
    const RevaluationOutcome out = revaluation.Confirm(input);
    if (!out.saved)
        return ExitFailure;
    QStringList lines{revaluation::kDone};
    // Revalued asset i is paired with event i. If events is shorter, value(i) yields 0.
    for (int i = 0; i < out.revalued.size(); ++i)
        lines << QStringLiteral("Środek %1: wydarzenie %2.")
                     .arg(out.revalued.at(i))
                     .arg(out.events.value(i));
    if (out.order)
        lines << QStringLiteral("Polecenie księgowania: %1").arg(out.order->number);
    inv.print(lines);
    return ExitOk;
}

} // namespace

cmdline::CommandGroup RevaluationCommands()
{
    QList<cmdline::Option> options{
        {QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"), QStringLiteral("data operacji")},
        {QStringLiteral("revaluation-date"), QStringLiteral("dd-mm-rrrr"),
         QStringLiteral("data aktualizacji, na którą obowiązuje wskaźnik (domyślnie --date)")},
        {QStringLiteral("table"), QStringLiteral("NAZWA"),
         QStringLiteral("tabela aktualizacji: współczynnik według daty nabycia i KŚT środka")},
        {QStringLiteral("coefficient"), QStringLiteral("K"),
         QStringLiteral("współczynnik aktualizacji, np. 1,25")},
        {QStringLiteral("new-value"), QStringLiteral("KWOTA"),
         QStringLiteral("nowa wartość zaktualizowana (tylko jeden środek)")},
        {QStringLiteral("tax-revaluation"),
         {},
         QStringLiteral("aktualizacja podatkowa: także wartości "
                        "dla amortyzacji podatkowej")}};
    // The order offer options are appended after the revaluation's own options.
    options += OrderOfferOptions();
    return {
        {{QStringLiteral("asset"), QStringLiteral("revalue")},
         QStringLiteral("ID... --date dd-mm-rrrr [--revaluation-date dd-mm-rrrr] (--table NAZWA "
                        "| --coefficient K | --new-value KWOTA) [--tax-revaluation] [--yes] "
                        "[--order-scheme NAZWA]"),
         QStringLiteral("aktualizacja wartości środka lub zaznaczonych środków (prawo 15): "
                        "wartość i umorzenie razy współczynnik, plany roku od daty operacji"),
         options,
         revalue},
    };
}

} // namespace vorn::cli
