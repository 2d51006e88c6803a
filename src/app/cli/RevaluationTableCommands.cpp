/*
 * Defines the "revaluation-table" commands over revaluation tables, their date periods, and the
 * coefficients per KŚT symbol inside each period. Each handler takes the table name as its first
 * argument and opens a Dictionary, which is a CliSession whose RevaluationTables work on the
 * global database. Most handlers then find the table by name and list, add or delete through
 * RevaluationTables. Save calls return a variant: a refusal raises DataError with its message, and
 * an identifier of 0 ends with failure. Dates typed on the command line use dd-MM-yyyy, while JSON
 * output uses ISO dates.
 */
#include "app/cli/RevaluationTableCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "register/RevaluationTables.h"
#include "store/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::Option;

namespace {

// The form for typed and printed days. kIsoForm is used only in the JSON output.
const QString kDateForm = QStringLiteral("dd-MM-yyyy");
const QString kIsoForm = QStringLiteral("yyyy-MM-dd");
const QString kNameWord = QStringLiteral("NAZWA");

// The dictionary of the session's installation.
struct Dictionary
{
    // The session is built at once, but opened only when open() is called.
    explicit Dictionary(const Invocation& inv) : cli(inv, false) {}
    bool open() { return cli.open(); }
    // Each call builds a new RevaluationTables over the global database, reporting through the
    // session's messages. Handlers therefore keep one instance in a local.
    RevaluationTables tables()
    {
        return RevaluationTables(*cli.session().globalDb(), cli.messages());
    }

    CliSession cli;
};

// A missing table raises DataError naming the trimmed name. The handlers therefore never see an
// empty row.
Row tableNamed(RevaluationTables& tables, const QString& name)
{
    const auto row = tables.tableNamed(name);
    if (!row)
        throw DataError(
            QStringLiteral("Nie ma tabeli aktualizacji o nazwie „%1”.").arg(name.trimmed()));
    return *row;
}

// A day as typed on the command line; a text that names no day stays null, and the
// dictionary's "Błędna data." tells it.
QDate dayOption(const Invocation& inv, const QString& name, const QDate& fallback)
{
    const auto text = inv.value(name);
    // The text is trimmed, then parsed with kDateForm. "2024-01-31" gives a null date, and an
    // absent option gives the fallback.
    return text ? QDate::fromString(text->trimmed(), kDateForm) : fallback;
}

qint64 saved(const RevaluationSave& result)
{
    // A refusal throws its own message. Otherwise the variant holds the saved identifier.
    if (const auto* refusal = std::get_if<RevaluationRefusal>(&result))
        throw DataError(refusal->message);
    return std::get<qint64>(result);
}

QString periodText(const Row& period)
{
    return QStringLiteral("%1 - %2").arg(
        period.date(QStringLiteral("DATA_POCZ")).toString(kDateForm),
        period.date(QStringLiteral("DATA_KONCA")).toString(kDateForm));
}

QJsonObject tableJson(const Row& table)
{
    // The identifier is written as a double, as QJsonValue stores numbers.
    return QJsonObject{{QStringLiteral("ID"), double(table.integer(QStringLiteral("ID")))},
                       {QStringLiteral("NAZWA"), table.str(QStringLiteral("NAZWA"))}};
}

QJsonObject coefficientJson(const Row& row)
{
    return QJsonObject{{QStringLiteral("ID"), double(row.integer(QStringLiteral("ID")))},
                       {QStringLiteral("KRST"), row.str(QStringLiteral("KRST"))},
                       {QStringLiteral("WSPOLCZ"), row.num(QStringLiteral("WSPOLCZ"))}};
}

int listTables(const Invocation& inv)
{
    inv.expectAtMost(0);
    Dictionary d(inv);
    if (!d.open())
        return ExitFailure;
    // Tables are listed in the order RevaluationTables returns them.
    const QList<Row> rows = d.tables().tables();
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const Row& r : rows)
            array.append(tableJson(r));
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines{QStringLiteral("ID\tNAZWA")};
    for (const Row& r : rows)
        lines << QStringLiteral("%1\t%2")
                     .arg(r.integer(QStringLiteral("ID")))
                     .arg(r.str(QStringLiteral("NAZWA")));
    inv.print(lines);
    return ExitOk;
}

int showTable(const Invocation& inv)
{
    const QString name = inv.argument(0, kNameWord);
    inv.expectAtMost(1);
    Dictionary d(inv);
    if (!d.open())
        return ExitFailure;
    RevaluationTables tables = d.tables();
    const Row table = tableNamed(tables, name);
    // Periods are read by the table's identifier. The coefficients of each period are read
    // separately in both branches below.
    const QList<Row> periods = tables.periods(table.integer(QStringLiteral("ID")));
    if (inv.flag(QStringLiteral("json"))) {
        QJsonObject out = tableJson(table);
        QJsonArray periodArray;
        for (const Row& p : periods) {
            QJsonArray coefficients;
            for (const Row& c : tables.coefficients(p.integer(QStringLiteral("ID"))))
                coefficients.append(coefficientJson(c));
            periodArray.append(
                QJsonObject{{QStringLiteral("ID"), double(p.integer(QStringLiteral("ID")))},
                            {QStringLiteral("DATA_POCZ"),
                             p.date(QStringLiteral("DATA_POCZ")).toString(kIsoForm)},
                            {QStringLiteral("DATA_KONCA"),
                             p.date(QStringLiteral("DATA_KONCA")).toString(kIsoForm)},
                            {QStringLiteral("WSPOLCZYNNIKI"), coefficients}});
        }
        out.insert(QStringLiteral("PRZEDZIALY"), periodArray);
        inv.out()->write(QJsonDocument(out).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines{QStringLiteral("Tabela aktualizacji: ") + table.str(QStringLiteral("NAZWA"))};
    for (const Row& p : periods) {
        lines << QStringLiteral("Przedział ") + periodText(p);
        for (const Row& c : tables.coefficients(p.integer(QStringLiteral("ID"))))
            lines << QStringLiteral("  %1\t%2")
                         .arg(c.str(QStringLiteral("KRST")),
                              CoefficientText(c.value(QStringLiteral("WSPOLCZ"))));
    }
    inv.print(lines);
    return ExitOk;
}

int addTable(const Invocation& inv)
{
    const QString name = inv.argument(0, kNameWord);
    inv.expectAtMost(1);
    Dictionary d(inv);
    if (!d.open())
        return ExitFailure;
    // 0 asks for a new table. A returned identifier of 0 means nothing was saved.
    if (saved(d.tables().SaveTable(0, name)) == 0)
        return ExitFailure;
    inv.print(QStringLiteral("Dodano tabelę aktualizacji „%1”.").arg(name.trimmed()));
    return ExitOk;
}

int deleteTable(const Invocation& inv)
{
    const QString name = inv.argument(0, kNameWord);
    inv.expectAtMost(1);
    Dictionary d(inv);
    if (!d.open())
        return ExitFailure;
    RevaluationTables tables = d.tables();
    // The table is found by name first, so an unknown name throws before any delete. A false
    // result ends with failure.
    if (!tables.DeleteTable(tableNamed(tables, name).integer(QStringLiteral("ID"))))
        return ExitFailure;
    inv.print(QStringLiteral("Usunięto tabelę aktualizacji „%1” z jej przedziałami i "
                             "współczynnikami.")
                  .arg(name.trimmed()));
    return ExitOk;
}

int addPeriod(const Invocation& inv)
{
    const QString name = inv.argument(0, kNameWord);
    inv.expectAtMost(1);
    Dictionary d(inv);
    if (!d.open())
        return ExitFailure;
    RevaluationTables tables = d.tables();
    const qint64 table = tableNamed(tables, name).integer(QStringLiteral("ID"));
    // The proposal is built from the table, the firm database and today's date. Per the command's
    // description, the first period runs from the oldest acquisition date to today, and a later
    // one starts the day after the last end.
    PeriodDraft draft = tables.ProposePeriod(table, d.cli.session().firmDb(), QDate::currentDate());
    // Only the ends given replace the proposal. "--to 31-12-2024" alone keeps the proposed start.
    draft.start = dayOption(inv, QStringLiteral("from"), draft.start);
    draft.end = dayOption(inv, QStringLiteral("to"), draft.end);
    if (saved(tables.SavePeriod(draft)) == 0)
        return ExitFailure;
    inv.print(
        QStringLiteral("Dodano przedział %1 - %2 do tabeli aktualizacji „%3”.")
            .arg(draft.start.toString(kDateForm), draft.end.toString(kDateForm), name.trimmed()));
    return ExitOk;
}

// The period of the table that holds the day.
qint64 periodHolding(RevaluationTables& tables, qint64 table, const QDate& day)
{
    // The first period whose start and end both include the day is used. A period 01-01-2020 to
    // 31-12-2020 holds 31-12-2020.
    for (const Row& p : tables.periods(table))
        if (p.date(QStringLiteral("DATA_POCZ")) <= day &&
            day <= p.date(QStringLiteral("DATA_KONCA")))
            return p.integer(QStringLiteral("ID"));
    throw DataError(QStringLiteral("Data %1 nie należy do żadnego przedziału tabeli aktualizacji.")
                        .arg(day.toString(kDateForm)));
}

int addCoefficient(const Invocation& inv)
{
    const QString name = inv.argument(0, kNameWord);
    inv.expectAtMost(1);
    // A null fallback means that an absent --date and a mistyped one both reach the usage error
    // below.
    const QDate day = dayOption(inv, QStringLiteral("date"), QDate());
    if (!day.isValid())
        throw cmdline::UsageError(QStringLiteral("--date: podaj dzień przedziału jako dd-mm-rrrr"));
    Dictionary d(inv);
    if (!d.open())
        return ExitFailure;
    RevaluationTables tables = d.tables();
    const qint64 table = tableNamed(tables, name).integer(QStringLiteral("ID"));
    CoefficientDraft draft;
    draft.period = periodHolding(tables, table, day);
    // --krst and --coefficient default to empty text. Checking them is left to SaveCoefficient,
    // whose refusal is thrown by saved().
    draft.symbol = inv.value(QStringLiteral("krst"), QString());
    draft.coefficient = inv.value(QStringLiteral("coefficient"), QString());
    if (saved(tables.SaveCoefficient(draft)) == 0)
        return ExitFailure;
    // The values are printed trimmed, as the name is.
    inv.print(QStringLiteral("Dodano współczynnik %1 dla KŚT %2 do tabeli aktualizacji „%3”.")
                  .arg(draft.coefficient.trimmed(), draft.symbol.trimmed(), name.trimmed()));
    return ExitOk;
}

} // namespace

cmdline::CommandGroup RevaluationTableCommands()
{
    // The shared first word of all six commands.
    const QString word = QStringLiteral("revaluation-table");
    return {
        {{word, QStringLiteral("list")},
         QString(),
         QStringLiteral("tabele aktualizacji wartości (słownik wspólny dla firm)"),
         {},
         listTables},
        {{word, QStringLiteral("show")},
         kNameWord,
         QStringLiteral("tabela aktualizacji z przedziałami i współczynnikami"),
         {},
         showTable},
        {{word, QStringLiteral("add")},
         kNameWord,
         QStringLiteral("nowa tabela aktualizacji"),
         {},
         addTable},
        {{word, QStringLiteral("delete")},
         kNameWord,
         QStringLiteral("usunięcie tabeli z jej przedziałami i współczynnikami (pytanie: --yes)"),
         {},
         deleteTable},
        {{word, QStringLiteral("period-add")},
         QStringLiteral("NAZWA [--from dd-mm-rrrr] [--to dd-mm-rrrr]"),
         QStringLiteral(
             "nowy przedział dat nabycia; bez dat: proponowany (pierwszy: od najstarszej "
             "daty nabycia do dziś, kolejny: dzień po końcu ostatniego)"),
         {Option{QStringLiteral("from"), QStringLiteral("dd-mm-rrrr"),
                 QStringLiteral("pierwszy dzień przedziału")},
          Option{QStringLiteral("to"), QStringLiteral("dd-mm-rrrr"),
                 QStringLiteral("ostatni dzień przedziału")}},
         addPeriod},
        {{word, QStringLiteral("coefficient-add")},
         QStringLiteral("NAZWA --date dd-mm-rrrr --krst SYMBOL --coefficient WSPÓŁCZYNNIK"),
         QStringLiteral("współczynnik dla symbolu KŚT (i symboli, które się nim zaczynają) w "
                        "przedziale zawierającym datę"),
         {Option{QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
                 QStringLiteral("dowolny dzień przedziału")},
          Option{QStringLiteral("krst"), QStringLiteral("SYMBOL"),
                 QStringLiteral("symbol lub grupa KŚT, najwyżej 4 znaki")},
          Option{QStringLiteral("coefficient"), QStringLiteral("WSPÓŁCZYNNIK"),
                 QStringLiteral("współczynnik aktualizacji, np. 1,25")}},
         addCoefficient},
    };
}

} // namespace vorn::cli
