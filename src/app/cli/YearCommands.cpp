/*
 * Builds the three "year" commands (list, add, delete) as a group for the command-line program's
 * table. Each handler checks its own arguments and options first, then opens a CliSession and
 * works through the session's fiscal-year service. A session that fails to open ends with
 * ExitFailure. Bad input is thrown as ValidationError or UsageError, which Program::run turns into
 * messages and exit codes.
 */
#include "app/cli/YearCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "shell/FiscalYears.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// An invalid date becomes JSON null rather than an empty string.
QJsonValue isoDate(const QDate& d)
{
    return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue();
}

// The command declares no options of its own, so Program::run lets --json through only if the
// program itself declares it.
int listYears(const Invocation& inv)
{
    inv.expectAtMost(0);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    // The years are read once, after the session is open, and feed both output forms.
    const auto years = cli.session().fiscalYears()->years();
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const FiscalYearRow& y : years)
            array.append(QJsonObject{{QStringLiteral("ROK"), y.rok},
                                     {QStringLiteral("DATA_POCZ"), isoDate(y.dataPocz)},
                                     {QStringLiteral("DATA_KONCA"), isoDate(y.dataKonca)},
                                     {QStringLiteral("ZAMKNIETYDO"), isoDate(y.zamknietyDo)}});
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // Text output is a header plus one tab-separated line per year with FormatDate dates, while
    // the JSON form uses ISO dates.
    QStringList lines{QStringLiteral("NUMER ROKU\tPOCZĄTEK ROKU\tKONIEC ROKU\tZAMKNIĘTY DO")};
    for (const FiscalYearRow& y : years)
        lines << QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(y.rok)
                     .arg(FormatDate(y.dataPocz), FormatDate(y.dataKonca),
                          FormatDate(y.zamknietyDo));
    inv.print(lines);
    return ExitOk;
}

// An absent option gives an invalid QDate, which callers read as "not given". Text that is present
// but does not parse throws a ValidationError naming the option, which ends with ExitBadInput.
QDate dateOption(const Invocation& inv, const QString& name)
{
    const auto text = inv.value(name);
    if (!text)
        return {};
    const QDate d = ParseDate(*text);
    if (!d.isValid())
        throw ValidationError(
            QStringLiteral("--%1: niepoprawna data \"%2\" (dd-mm-rrrr)").arg(name, *text));
    return d;
}

// Every option is checked before the session opens, so a mistyped value fails without opening
// anything.
int addYear(const Invocation& inv)
{
    inv.expectAtMost(0);
    NewYearInput input;
    if (const auto rok = inv.value(QStringLiteral("rok"))) {
        bool ok = false;
        // Text such as "2025a" fails toInt and throws. Without --rok, input.rok keeps its default.
        input.rok = rok->toInt(&ok);
        if (!ok)
            throw ValidationError(QStringLiteral("--rok: oczekiwano liczby"));
    }
    input.start = dateOption(inv, QStringLiteral("start"));
    input.end = dateOption(inv, QStringLiteral("end"));

    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    FiscalYearService& years = *cli.session().fiscalYears();
    // The proposal is asked for only to learn whether the start may be chosen and, if not, which
    // start is required.
    const NewYearProposal proposal = years.ProposeNewYear();
    // After the first year a year starts the day after the previous one ends.
    if (!proposal.startEditable) {
        // An omitted --start is invalid and passes this check, then takes the proposed start
        // below. Only an explicit, different date is refused.
        if (input.start.isValid() && input.start != proposal.input.start)
            throw ValidationError(QStringLiteral("--start: rok musi się zaczynać %1, dzień po "
                                                 "końcu poprzedniego roku")
                                      .arg(FormatDate(proposal.input.start)));
        input.start = proposal.input.start;
    }
    // A refusal ends with ExitFailure whether it is reported as an error or as information. The
    // flag only picks the kind of message.
    if (const auto refusal = years.CreateYear(input)) {
        if (refusal->error)
            cli.messages().error(refusal->message);
        else
            cli.messages().information(refusal->message);
        return ExitFailure;
    }
    inv.print(QStringLiteral("Założono rok %1 w firmie nr %2.")
                  .arg(*input.rok)
                  .arg(cli.session().state().firm.Numer));
    return ExitOk;
}

int deleteYear(const Invocation& inv)
{
    // Exactly one argument is required: none, or two, is a usage error.
    if (inv.arguments().size() != 1)
        throw cmdline::UsageError(QStringLiteral("podaj numer roku do usunięcia"));
    // "0", "10000" or "abc" throw a UsageError, which prints the command's usage.
    const int rok =
        cmdline::ParseNumber(inv.arguments().first(), QStringLiteral("numer roku"), 1, 9999);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    // A false result ends with ExitFailure without printing anything here.
    if (!cli.session().fiscalYears()->DeleteYear(rok, cli.session().othersWorkOnFirm()))
        return ExitFailure;
    inv.print(QStringLiteral("Usunięto rok %1 w firmie nr %2.")
                  .arg(rok)
                  .arg(cli.session().state().firm.Numer));
    return ExitOk;
}

} // namespace

// Each entry is words, synopsis, summary, own options and handler. Only "year add" declares
// options, so Program::run rejects --rok, --start or --end given to list or delete.
cmdline::CommandGroup YearCommands()
{
    const QString date = QStringLiteral("dd-mm-rrrr");
    return {
        {{QStringLiteral("year"), QStringLiteral("list")},
         {},
         QStringLiteral("lata obrachunkowe firmy"),
         {},
         listYears},
        {{QStringLiteral("year"), QStringLiteral("add")},
         QStringLiteral("--rok N [--start dd-mm-rrrr] --end dd-mm-rrrr"),
         QStringLiteral("założenie roku (prawo 81)"),
         {{QStringLiteral("rok"), QStringLiteral("N"), QStringLiteral("numer roku")},
          {QStringLiteral("start"), date,
           QStringLiteral("początek roku; po pierwszym roku dzień po końcu poprzedniego")},
          {QStringLiteral("end"), date, QStringLiteral("koniec roku (ostatni dzień miesiąca)")}},
         addYear},
        {{QStringLiteral("year"), QStringLiteral("delete")},
         QStringLiteral("ROK"),
         QStringLiteral("usunięcie ostatniego roku (prawo 82; pyta, więc potrzebne --yes)"),
         {},
         deleteYear},
    };
}

} // namespace vorn::cli
