/*
 * Implements the asset commands. "add" and "edit" read a JSON object from standard input, split
 * off the control-file columns and check them, then open a session and an AssetCard, apply the
 * columns and save. "show" prints the stored card and control-file columns as text or JSON.
 * "import" loads a register file and fails as a whole if any row has a problem. Input and
 * arguments are parsed before the session opens, so a malformed object or a bad ID fails before
 * the firm's data is touched.
 */
#include "app/cli/AssetCommands.h"

#include "app/cli/CliSession.h"
#include "app/cli/JsonInput.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "register/AssetCard.h"
#include "register/AssetCardInput.h"
#include "register/AssetImport.h"
#include "register/AssetTaxFileData.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// The first word of every command in this group; it is also passed as the context when input rows
// are parsed.
const QString kAsset = QStringLiteral("asset");

// The classification in force for the firm, as the session put it in force from KST.Ini.
ClassificationTable FirmClassification(CliSession& cli)
{
    // Returns the classification held in the session state; add, edit and import hand it to the
    // card or the import.
    return cli.session().state().classification;
}

// More than one positional argument is refused by expectAtMost before the ID is parsed.
qint64 assetArgument(const Invocation& inv)
{
    inv.expectAtMost(1);
    // Within the column's range: a larger number is refused by the server's own words.
    return cmdline::ParseNumber(inv.argument(0, QStringLiteral("ID środka")),
                                QStringLiteral("ID środka"), 1, std::numeric_limits<int>::max());
}

// The columns given for an asset: those of its card, and those kept beside it for the tax
// office's control file (checked at once, before the card opens).
struct AssetInput
{
    // The asset-table columns from the input, as the card takes them.
    Row card;
    // The control-file columns taken out of the input object; it is empty when the input names
    // none of them.
    Row taxFile;
};

AssetInput rowOnInput(const Invocation& inv)
{
    QJsonObject cardObject = JsonInput::parseObject(inv.in()->readAll());
    QJsonObject taxObject;
    // take removes each control-file column from the card object, so no column goes into both
    // rows.
    for (const QString& column : AssetTaxFileColumns())
        if (cardObject.contains(column))
            taxObject.insert(column, cardObject.take(column));
    AssetInput input{JsonInput::row(cardObject, tables::Assets, kAsset),
                     JsonInput::row(taxObject, tables::AssetTaxFileData, kAsset)};
    // The check runs here, before any session opens, so a bad control-file value ends the command
    // early.
    CheckTaxFileColumns(input.taxFile);
    return input;
}

// The card takes the columns, those for the control file with them, and saves them in one
// write; a refusal is told as the card tells it.
int fillAndSave(const Invocation& inv, CliSession& cli, AssetCard& card, const AssetInput& input)
{
    const Row& given = input.card;
    // Control-file columns are set on the card only when any were given.
    if (!input.taxFile.columns().isEmpty())
        card.setTaxFileColumns(input.taxFile);
    if (const auto refusal = ApplyCardColumns(card, given)) {
        // The field at fault is named, as the import names it, unless the message does.
        QString text = refusal->message;
        // For example, field "DATA_PRZYJ" with the message "zła data" prints "DATA_PRZYJ: zła
        // data"; a message that already contains the field name is printed as it is.
        if (!refusal->field.isEmpty() && !text.contains(refusal->field))
            text = refusal->field + QStringLiteral(": ") + text;
        cli.messages().error(text);
        return ExitFailure;
    }
    const CardSaveResult result = card.save();
    // A refusal from the save is printed. A save that did not happen without a refusal only
    // returns failure, with no message here.
    if (result.refusal) {
        cli.messages().error(result.refusal->message);
        return ExitFailure;
    }
    if (!result.saved)
        return ExitFailure;
    // With --json the ID is written as a compact object such as {"ID":42} and a newline; otherwise
    // only the number is printed.
    if (inv.flag(QStringLiteral("json")))
        inv.out()->write(QJsonDocument(QJsonObject{{QStringLiteral("ID"), card.id()}})
                             .toJson(QJsonDocument::Compact) +
                         '\n');
    else
        inv.print(QString::number(card.id()));
    return ExitOk;
}

int addAsset(const Invocation& inv)
{
    // "add" takes no positional arguments; the group comes only from --group.
    inv.expectAtMost(0);
    CardOpening opening;
    // The optional --group, in the range 0 to the int maximum, is stored on the opening.
    opening.group = inv.number(QStringLiteral("group"), 0, std::numeric_limits<int>::max());
    // Standard input is read and checked before the session opens.
    const AssetInput given = rowOnInput(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    opening.classification = FirmClassification(cli);
    auto card = AssetCard::Open(workplace, opening);
    if (!card)
        return ExitFailure;
    return fillAndSave(inv, cli, *card, given);
}

int editAsset(const Invocation& inv)
{
    CardOpening opening;
    // The card opens in edit mode for the argument's ID; a card that opened read-only counts as a
    // failure below.
    opening.mode = CardMode::Edit;
    opening.assetId = assetArgument(inv);
    const AssetInput given = rowOnInput(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    opening.classification = FirmClassification(cli);
    auto card = AssetCard::Open(workplace, opening);
    // A card that opened read-only has told why.
    if (!card || card->readOnly())
        return ExitFailure;
    return fillAndSave(inv, cli, *card, given);
}

// Converts a value by column type: integers become 64-bit numbers, floats become doubles, and
// dates and date-times become ISO text. Any other type becomes a string, and a null or invalid
// value becomes JSON null.
QJsonValue jsonValue(const ColumnDef& column, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    switch (column.type) {
    case ColumnType::Integer:
        return value.toLongLong();
    case ColumnType::Float:
        return value.toDouble();
    case ColumnType::Date:
        return value.toDate().toString(Qt::ISODate);
    case ColumnType::DateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

// Null and invalid values print as empty text, dates and floats go through the shared formatters,
// and other types go through toString.
QString plainValue(const ColumnDef& column, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (column.type == ColumnType::Date)
        return FormatDate(value.toDate());
    if (column.type == ColumnType::Float)
        return FormatAmount(value.toDouble());
    return value.toString();
}

int showAsset(const Invocation& inv)
{
    CardOpening opening;
    // View mode opens without a classification, unlike add and edit.
    opening.mode = CardMode::View;
    opening.assetId = assetArgument(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    auto card = AssetCard::Open(workplace, opening);
    const TableDef* layout = FindTable(tables::Assets);
    const TableDef* taxLayout = FindTable(tables::AssetTaxFileData);
    // An asset with no stored control-file data gets an empty Row, so those columns show as null
    // in JSON and as empty in text.
    const Row taxFile = StoredTaxFileColumns(workplace.firm, opening.assetId).value_or(Row{});
    if (inv.flag(QStringLiteral("json"))) {
        QJsonObject object;
        // Card columns come first, in the table layout's order, then the control-file columns in
        // AssetTaxFileColumns order; the text form keeps the same order.
        for (const ColumnDef& c : layout->columns)
            object.insert(c.name, jsonValue(c, card->stored().value(c.name)));
        for (const QString& column : AssetTaxFileColumns())
            object.insert(column, jsonValue(*taxLayout->column(column), taxFile.value(column)));
        inv.out()->write(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines;
    for (const ColumnDef& c : layout->columns)
        lines << c.name + QStringLiteral(": ") + plainValue(c, card->stored().value(c.name));
    for (const QString& column : AssetTaxFileColumns())
        lines << column + QStringLiteral(": ") +
                     plainValue(*taxLayout->column(column), taxFile.value(column));
    inv.print(lines);
    return ExitOk;
}

int importAssets(const Invocation& inv)
{
    inv.expectAtMost(1);
    const QString name = inv.argument(0, QStringLiteral("PLIK"));
    // The file is read whole before the session opens; an unreadable path throws DataError naming
    // it.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Nie można odczytać pliku %1.").arg(name));
    const QByteArray bytes = file.readAll();
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    ImportOptions options;
    options.classification = FirmClassification(cli);
    const ImportOutcome outcome = ImportAssetRegister(workplace, bytes, options);
    // Notices are printed as information whatever the outcome.
    for (const QString& notice : outcome.notices)
        cli.messages().information(notice);
    // Any problem fails the command: a line with the count of bad rows, then one line per problem,
    // go to standard error.
    if (!outcome.problems.isEmpty()) {
        QStringList lines{QStringLiteral("Plik nie został wczytany; błędne wiersze: %1.")
                              .arg(outcome.problems.size())};
        for (const ImportProblem& p : outcome.problems)
            lines << p.text();
        inv.err()->write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return ExitFailure;
    }
    if (!outcome.saved)
        return ExitFailure;
    // The text form reads, for example, "Wczytano środków: 3 (ID 10-12)." for three assets with
    // IDs 10 to 12.
    if (inv.flag(QStringLiteral("json")))
        inv.out()->write(QJsonDocument(QJsonObject{{QStringLiteral("ILOSC"), outcome.count},
                                                   {QStringLiteral("ID_OD"), outcome.firstId},
                                                   {QStringLiteral("ID_DO"), outcome.lastId}})
                             .toJson(QJsonDocument::Compact) +
                         '\n');
    else
        inv.print(QStringLiteral("Wczytano środków: %1 (ID %2-%3).")
                      .arg(outcome.count)
                      .arg(outcome.firstId)
                      .arg(outcome.lastId));
    return ExitOk;
}

} // namespace

// Each entry gives the command words, usage, help, options and handler; in this group only "add"
// declares an option.
cmdline::CommandGroup AssetCommands()
{
    return {
        {{kAsset, QStringLiteral("add")},
         QStringLiteral("[--group ID] < środek.json"),
         QStringLiteral("nowy środek z pól F00004ST na wejściu, sprawdzony jak na karcie "
                        "(prawo 1); wypisuje jego ID"),
         {{QStringLiteral("group"), QStringLiteral("ID"),
           QStringLiteral("grupa, do której środek zostanie dołączony")}},
         addAsset},
        {{kAsset, QStringLiteral("edit")},
         QStringLiteral("ID < zmiany.json"),
         QStringLiteral("zmiana pól środka na zasadach karty (prawo 2)"),
         {},
         editAsset},
        {{kAsset, QStringLiteral("show")},
         QStringLiteral("ID"),
         QStringLiteral("pola środka (--json: obiekt z polami F00004ST)"),
         {},
         showAsset},
        {{kAsset, QStringLiteral("import")},
         QStringLiteral("PLIK.csv"),
         QStringLiteral("wczytanie ewidencji z pliku; plik z błędnym wierszem nie jest "
                        "wczytywany wcale (prawo 1)"),
         {},
         importAssets},
    };
}

} // namespace vorn::cli
