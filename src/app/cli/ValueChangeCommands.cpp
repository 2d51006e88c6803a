/*
 * Implements asset change-value, which changes an asset's initial value through the ValueChange
 * operation. All arguments are checked before the session opens; then the operation begins on the
 * first asset ID, and the form's initial book and tax columns become the input. The options that
 * were given override parts of those columns through Apply, and tax options are refused when the
 * form has tax depreciation disabled. When Confirm reports the change saved, the event number and
 * any posting order number are printed.
 */
#include "app/cli/ValueChangeCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cli/OrderCommands.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "operations/ValueChange.h"
#include "store/Workplace.h"

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// A rate or coefficient: a number not below zero; nothing without the option.
std::optional<QString> RateOption(const Invocation& inv, const QString& name)
{
    // An absent option yields nullopt, so the form's value stays. A present one must lie within 0
    // to 1000 and is turned back into text by FormatAmountEdit, because the column holds rates and
    // coefficients as strings.
    if (!inv.has(name))
        return std::nullopt;
    const double value = *NumberOption(inv, name, false);
    if (value < 0 || value > 1000)
        throw cmdline::UsageError(
            QStringLiteral("--%1: oczekiwano liczby nieujemnej, np. 14 lub 1,5").arg(name));
    return FormatAmountEdit(value);
}

// Overwrites only the parts of a column that were given; fromNextMonth is always assigned, so a
// false nextMonth clears it.
void Apply(ValueChangeColumn& c, std::optional<double> amount, std::optional<QString> rate,
           std::optional<QString> coefficient, bool nextMonth)
{
    if (amount)
        c.amount = *amount;
    if (rate)
        c.rate = *rate;
    if (coefficient)
        c.coefficient = *coefficient;
    c.fromNextMonth = nextMonth;
}

int changeValue(const Invocation& inv)
{
    const QList<qint64> ids = AssetIds(inv);
    inv.expectAtMost(1);
    // The date is required; an absent or invalid one stops the command before the session opens.
    const QDate date = DateOption(inv);
    if (!date.isValid())
        throw cmdline::UsageError(QStringLiteral("podaj datę zmiany (--date dd-mm-rrrr)"));
    const auto book = NumberOption(inv, QStringLiteral("book"), true);
    const auto tax = NumberOption(inv, QStringLiteral("tax"), true);
    // At least one of --book and --tax must be given; rates and coefficients alone are refused.
    if (!book && !tax)
        throw cmdline::UsageError(QStringLiteral("podaj kwotę zmiany (--book lub --tax)"));
    const auto rate = RateOption(inv, QStringLiteral("rate"));
    const auto taxRate = RateOption(inv, QStringLiteral("tax-rate"));
    const auto coefficient = RateOption(inv, QStringLiteral("coefficient"));
    const auto taxCoefficient = RateOption(inv, QStringLiteral("tax-coefficient"));
    const bool nextMonth = inv.flag(QStringLiteral("from-next-month"));
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    RequireAssets(place.firm, ids);
    ValueChange change(place);
    // The order answers taken from the command line are set on the run before Begin.
    change.run().SetOrderAnswers(face.Answers(place.firm));
    // Only the first ID is changed, though RequireAssets checks all of them; a failed Begin ends
    // the command.
    if (!change.Begin(ids.first()))
        return ExitFailure;
    ValueChangeInput input;
    input.date = date;
    // Starting from the form's initial columns lets unspecified amounts, rates and coefficients
    // keep what the form proposes.
    input.book = change.form().book.initial;
    input.tax = change.form().tax.initial;
    // --from-next-month takes effect in a column only where the form enables it; otherwise that
    // column's fromNextMonth is cleared.
    Apply(input.book, book, rate, coefficient, nextMonth && change.form().book.nextMonthEnabled);
    // With tax depreciation disabled the tax column stays as prepared, and any tax option raises a
    // validation error instead of being ignored.
    if (change.form().tax.enabled)
        Apply(input.tax, tax, taxRate, taxCoefficient,
              nextMonth && change.form().tax.nextMonthEnabled);
    else if (tax || taxRate || taxCoefficient)
        throw ValidationError(QStringLiteral("Środek nie ma amortyzacji podatkowej."));
    const ValueChangeOutcome out = change.Confirm(input);
    // An unsaved outcome fails the command without output.
    if (!out.saved)
        return ExitFailure;
    QStringList lines{QStringLiteral("Dokonano zmiany wartości (wydarzenie %1).").arg(out.event)};
    // The posting-order line appears only when the operation issued an order.
    if (out.order)
        lines << QStringLiteral("Polecenie księgowania: %1").arg(out.order->number);
    inv.print(lines);
    return ExitOk;
}

} // namespace

// Registers asset change-value with its own options plus the shared order-offer options.
cmdline::CommandGroup ValueChangeCommands()
{
    QList<cmdline::Option> options{
        {QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"), QStringLiteral("data zmiany")},
        {QStringLiteral("book"), QStringLiteral("KWOTA"),
         QStringLiteral("zmiana wartości dla amortyzacji księgowej, ze znakiem")},
        {QStringLiteral("tax"), QStringLiteral("KWOTA"),
         QStringLiteral("zmiana wartości dla amortyzacji podatkowej, ze znakiem")},
        {QStringLiteral("rate"), QStringLiteral("R"), QStringLiteral("nowa stawka księgowa [%]")},
        {QStringLiteral("tax-rate"), QStringLiteral("R"),
         QStringLiteral("nowa stawka podatkowa [%]")},
        {QStringLiteral("coefficient"), QStringLiteral("K"),
         QStringLiteral("nowy współczynnik księgowy")},
        {QStringLiteral("tax-coefficient"), QStringLiteral("K"),
         QStringLiteral("nowy współczynnik podatkowy")},
        {QStringLiteral("from-next-month"),
         {},
         QStringLiteral("pierwszy odpis po zmianie w następnym miesiącu amortyzacji")}};
    options += OrderOfferOptions();
    return {
        {{QStringLiteral("asset"), QStringLiteral("change-value")},
         QStringLiteral("ID --date dd-mm-rrrr [--book KWOTA] [--tax KWOTA] [--rate R] "
                        "[--tax-rate R] [--coefficient K] [--tax-coefficient K] "
                        "[--from-next-month] [--yes] [--order-scheme NAZWA]"),
         QStringLiteral("zmiana wartości początkowej środka (prawo 16): ulepszenie, częściowa "
                        "likwidacja, korekta; plany roku podążają za nowymi wartościami"),
         options,
         changeValue},
    };
}

} // namespace vorn::cli
