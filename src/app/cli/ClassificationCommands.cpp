/*
 * Implements the kst commands on ClassificationEntries, which works on the session's global
 * database rather than the firm's, for the table version chosen by versionOf. Each command checks
 * its arguments and then opens a CliSession without choosing a year. It builds
 * ClassificationEntries for the logged-in user and looks symbols up with bySymbol, turning a
 * symbol that is not found into kNotFound. Listing puts the flat rows into a TreeModel linked by
 * ID and IDParent and walks it depth first; the JSON and text forms share that order. Adding goes
 * through Prepare and Save, and deleting through Delete, with their messages reported through
 * cli.messages().
 */
#include "app/cli/ClassificationCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "register/ClassificationEntries.h"
#include "register/TreeModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::Option;

namespace {

// Shared by show, add and delete for every lookup that finds nothing, including the parent symbol
// given to add.
const QString kNotFound =
    QStringLiteral("Wprowadzony symbol nie znajduje się w wybranej tabeli KŚT.");

// --table 2000|2002|2016, else the version in force for the firm.
ClassificationTable versionOf(const Invocation& inv, CliSession& cli)
{
    const auto table = inv.value(QStringLiteral("table"));
    // Without --table, the version held in the session state is used; in this file versionOf is
    // always called after cli.open().
    if (!table)
        return cli.session().state().classification;
    // The name is built as "Tabela " plus the trimmed option, so " 2016 " matches too. An unknown
    // name gives no version, which becomes a usage error quoting the untrimmed text.
    const auto version = VersionNamed(QStringLiteral("Tabela ") + table->trimmed());
    if (!version)
        throw cmdline::UsageError(
            QStringLiteral("nieznana tabela KŚT: %1 (dozwolone: 2000, 2002, 2016)").arg(*table));
    return version->id;
}

QJsonValue rate(const Row& row, const QString& column)
{
    // A NULL rate becomes JSON null rather than 0, so a missing rate stays distinguishable from a
    // zero rate.
    return row.isNull(column) ? QJsonValue() : QJsonValue(row.num(column));
}

QJsonObject entryJson(const Row& row)
{
    // IDs are written as doubles because QJsonValue stores numbers as double. A row without
    // IDPARENT gets -1.
    return QJsonObject{
        {QStringLiteral("ID"), double(row.integer(QStringLiteral("ID")))},
        {QStringLiteral("IDParent"), double(row.integer(QStringLiteral("IDPARENT"), -1))},
        {QStringLiteral("Symbol"), row.str(QStringLiteral("SYMBOL"))},
        {QStringLiteral("Nazwa"), row.str(QStringLiteral("NAZWA"))},
        {QStringLiteral("StopOd"), rate(row, QStringLiteral("STOPOD"))},
        {QStringLiteral("StopDo"), rate(row, QStringLiteral("STOPDO"))}};
}

QString entryLine(const Row& row, int depth = 0)
{
    // Indents by two spaces per depth level; for example, depth 2 puts four spaces before the
    // symbol. The symbol is followed by the name and then both rates as RateText renders them,
    // separated by tabs.
    return QStringLiteral("%1%2\t%3\t%4\t%5")
        .arg(QString(2 * depth, QLatin1Char(' ')), row.str(QStringLiteral("SYMBOL")),
             row.str(QStringLiteral("NAZWA")), RateText(row.value(QStringLiteral("STOPOD"))),
             RateText(row.value(QStringLiteral("STOPDO"))));
}

// Names the four tab-separated columns that entryLine writes.
const QString kHeader = QStringLiteral("SYMBOL\tNAZWA\tSTAWKA MIN.\tSTAWKA MAKS.");

int listEntries(const Invocation& inv)
{
    inv.expectAtMost(0);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    ClassificationEntries entries(*cli.session().globalDb(), versionOf(inv, cli),
                                  cli.session().state().user, cli.messages());
    // Links the rows through their ID and IDParent fields, so depthFirst yields each entry with
    // its depth beneath its parent.
    TreeModel tree(TreeFields{QStringLiteral("ID"),
                              QStringLiteral("IDParent"),
                              {QStringLiteral("Symbol")},
                              QStringLiteral("Symbol")});
    tree.setRows(entries.rows());
    // --json writes only the entries, without the version name and header that begin the text
    // form.
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const TreeModel::Visit& v : tree.depthFirst())
            array.append(entryJson(*v.row));
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // The text form is the version name, then the header, then one line per entry.
    QStringList lines{entries.version().name, kHeader};
    for (const TreeModel::Visit& v : tree.depthFirst())
        lines << entryLine(*v.row, v.depth);
    inv.print(lines);
    return ExitOk;
}

int showEntry(const Invocation& inv)
{
    // Exactly one positional argument: a missing one is named in the usage error, and
    // expectAtMost(1) rejects extras.
    const QString symbol = inv.argument(0, QStringLiteral("SYMBOL"));
    inv.expectAtMost(1);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    ClassificationEntries entries(*cli.session().globalDb(), versionOf(inv, cli),
                                  cli.session().state().user, cli.messages());
    const auto entry = entries.bySymbol(symbol);
    if (!entry)
        throw DataError(kNotFound);
    // The single entry is printed in the same two forms as the list, with the same version name
    // and header in text.
    if (inv.flag(QStringLiteral("json")))
        inv.out()->write(QJsonDocument(entryJson(*entry)).toJson(QJsonDocument::Indented));
    else
        inv.print({entries.version().name, kHeader, entryLine(*entry)});
    return ExitOk;
}

int addEntry(const Invocation& inv)
{
    // The two positional arguments are the parent's symbol and the one character added under it.
    // The new symbol is whatever draft.symbol() builds from them.
    const QString parentSymbol = inv.argument(0, QStringLiteral("SYMBOL_NADRZĘDNY"));
    const QString character = inv.argument(1, QStringLiteral("ZNAK"));
    inv.expectAtMost(2);
    // The editor's "Błędna wartość." would not say which of the two rates is wrong.
    for (const QString& option : {QStringLiteral("min"), QStringLiteral("max")}) {
        bool ok = false;
        const QString text = inv.value(option, QString());
        ParseRate(text, &ok);
        if (!ok)
            throw cmdline::UsageError(
                QStringLiteral("--%1: stawka \"%2\" nie jest liczbą").arg(option, text));
    }
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    ClassificationEntries entries(*cli.session().globalDb(), versionOf(inv, cli),
                                  cli.session().state().user, cli.messages());
    const auto parent = entries.bySymbol(parentSymbol);
    if (!parent)
        throw DataError(kNotFound);
    // Prepare gives a draft for a new subgroup under the parent's ID. The character, name and
    // rates are then set as raw text, so Save applies the editor's own checks to them.
    KstEntryDraft draft =
        entries.Prepare(KstEntryMode::NewSubgroup, parent->integer(QStringLiteral("ID")));
    draft.character = character;
    draft.name = inv.value(QStringLiteral("name"), QString());
    draft.minRate = inv.value(QStringLiteral("min"), QString());
    draft.maxRate = inv.value(QStringLiteral("max"), QString());
    // Save gives either a KstRefusal, whose message is shown as information, or an ID. An ID of 0
    // also ends with failure.
    const auto result = entries.Save(draft);
    if (const auto* refusal = std::get_if<KstRefusal>(&result)) {
        cli.messages().information(refusal->message);
        return ExitFailure;
    }
    if (std::get<qint64>(result) == 0)
        return ExitFailure;
    // The symbol printed is the draft's, built from the parent symbol and the given character.
    inv.print(QStringLiteral("Dodano grupę %1 do tabeli „%2”.")
                  .arg(draft.symbol(), entries.version().name));
    return ExitOk;
}

int deleteEntry(const Invocation& inv)
{
    const QString symbol = inv.argument(0, QStringLiteral("SYMBOL"));
    inv.expectAtMost(1);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    ClassificationEntries entries(*cli.session().globalDb(), versionOf(inv, cli),
                                  cli.session().state().user, cli.messages());
    const auto entry = entries.bySymbol(symbol);
    if (!entry)
        throw DataError(kNotFound);
    // When the result is not marked deleted, the command ends with failure. The question the help
    // mentions goes through cli.messages(), which answers No unless --yes was given.
    if (!entries.Delete(entry->integer(QStringLiteral("ID"))).deleted)
        return ExitFailure;
    inv.print(
        QStringLiteral("Usunięto grupę %1 z tabeli „%2”.").arg(symbol, entries.version().name));
    return ExitOk;
}

// One option shared by all four kst commands.
const Option kTableOption{QStringLiteral("table"), QStringLiteral("2000|2002|2016"),
                          QStringLiteral("wersja klasyfikacji (domyślnie wybrana przez firmę)")};

} // namespace

// Each entry holds the command's words, its usage synopsis, its description, its options and its
// handler.
cmdline::CommandGroup ClassificationCommands()
{
    return {
        {{QStringLiteral("kst"), QStringLiteral("list")},
         QStringLiteral("[--table 2000|2002|2016]"),
         QStringLiteral("klasyfikacja środków trwałych ze stawkami, w kolejności drzewa"),
         {kTableOption},
         listEntries},
        {{QStringLiteral("kst"), QStringLiteral("show")},
         QStringLiteral("SYMBOL [--table 2000|2002|2016]"),
         QStringLiteral("jedna grupa klasyfikacji"),
         {kTableOption},
         showEntry},
        {{QStringLiteral("kst"), QStringLiteral("add")},
         QStringLiteral("SYMBOL_NADRZĘDNY ZNAK --name NAZWA --min STAWKA --max STAWKA "
                        "[--table 2000|2002|2016]"),
         QStringLiteral("nowa podgrupa: symbol nadrzędny i jeden znak (uprawnienie 1)"),
         {kTableOption,
          Option{QStringLiteral("name"), QStringLiteral("NAZWA"), QStringLiteral("nazwa grupy")},
          Option{QStringLiteral("min"), QStringLiteral("STAWKA"),
                 QStringLiteral("stawka minimalna w procentach")},
          Option{QStringLiteral("max"), QStringLiteral("STAWKA"),
                 QStringLiteral("stawka maksymalna w procentach")}},
         addEntry},
        {{QStringLiteral("kst"), QStringLiteral("delete")},
         QStringLiteral("SYMBOL [--table 2000|2002|2016]"),
         QStringLiteral("usunięcie grupy bez podgrup (uprawnienie 3; pytanie: --yes)"),
         {kTableOption},
         deleteEntry},
    };
}

} // namespace vorn::cli
