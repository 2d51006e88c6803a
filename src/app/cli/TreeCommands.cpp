/*
 * Implements the tree list, add, edit and delete commands over the three trees named by the first
 * positional word. Each handler parses and checks its arguments before it opens a CliSession, so a
 * usage error stops the command before the firm database is touched. Add and edit both go through
 * TreeNodeEditor: Prepare builds a NodeDraft, applyOptions overlays only the options that were
 * given, and saveNode runs Save and reports either the refusal or the saved ID. List builds a
 * TreeModel from TreeRows and walks it depth first, while delete checks that the node exists and
 * then hands removal to DeleteTreeNode.
 */
#include "app/cli/TreeCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "register/TreeDeletion.h"
#include "register/TreeModel.h"
#include "register/TreeNodeEditor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::Option;

namespace {

// The accepted tree words, used as the placeholder of the first argument and in the usage text and
// the error for an unknown word.
const QString kKinds = QStringLiteral("kinds|places|groups");

// Reads argument 0 and maps it with TreeKindNamed; an empty result becomes a usage error that
// quotes the word and the allowed list.
TreeKind kindArgument(const Invocation& inv)
{
    const QString word = inv.argument(0, kKinds);
    const auto kind = TreeKindNamed(word);
    if (!kind)
        throw cmdline::UsageError(
            QStringLiteral("nieznane drzewo: %1 (dozwolone: %2)").arg(word, kKinds));
    return *kind;
}

// Parses the positional argument at index as an ID in the range 0 to INT_MAX, with "ID" as the
// label for parse messages.
qint64 idArgument(const Invocation& inv, int index)
{
    return cmdline::ParseNumber(inv.argument(index, QStringLiteral("ID")), QStringLiteral("ID"), 0,
                                std::numeric_limits<int>::max());
}

// Maps an empty string to JSON null, so empty optional columns appear as null rather than as "" in
// --json output.
QJsonValue text(const QString& value)
{
    return value.isEmpty() ? QJsonValue() : QJsonValue(value);
}

// The kind's spec decides both the sort field given to TreeModel and whether the NRANALIT column
// is printed; both output forms follow depthFirst order.
int listTree(const Invocation& inv)
{
    const TreeKind kind = kindArgument(inv);
    // Only the tree word may be given as a positional argument.
    inv.expectAtMost(1);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    TreeFields fields;
    fields.sort = SpecOf(kind).sortField;
    TreeModel tree(fields);
    tree.setRows(TreeRows(*cli.session().firmDb(), kind));
    const bool analytic = SpecOf(kind).hasAnalytic;
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const TreeModel::Visit& v : tree.depthFirst()) {
            // A row without ID_PARENT is written with kNoParent in that field.
            QJsonObject node{{QStringLiteral("ID"), double(v.key)},
                             {QStringLiteral("ID_PARENT"),
                              double(v.row->integer(QStringLiteral("ID_PARENT"), kNoParent))},
                             {QStringLiteral("NAZWA"), v.row->str(QStringLiteral("NAZWA"))},
                             {QStringLiteral("OPIS"), text(v.row->str(QStringLiteral("OPIS")))}};
            if (analytic)
                node.insert(QStringLiteral("NRANALIT"),
                            text(v.row->str(QStringLiteral("NRANALIT"))));
            array.append(node);
        }
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines{analytic ? QStringLiteral("ID\tID_PARENT\tNAZWA\tOPIS\tNRANALIT")
                               : QStringLiteral("ID\tID_PARENT\tNAZWA\tOPIS")};
    for (const TreeModel::Visit& v : tree.depthFirst()) {
        // NAZWA is indented by two spaces per depth level, so a node at depth 2 gets four leading
        // spaces; %3%4 has no tab between them, so the indent and the name share one column.
        QString line =
            QStringLiteral("%1\t%2\t%3%4\t%5")
                .arg(v.key)
                .arg(v.row->integer(QStringLiteral("ID_PARENT"), kNoParent))
                .arg(QString(2 * v.depth, QLatin1Char(' ')), v.row->str(QStringLiteral("NAZWA")),
                     v.row->str(QStringLiteral("OPIS")));
        if (analytic)
            line += QLatin1Char('\t') + v.row->str(QStringLiteral("NRANALIT"));
        lines << line;
    }
    inv.print(lines);
    return ExitOk;
}

// The node editor's refusals and failures as the window would show them.
int saveNode(const Invocation& inv, CliSession& cli, NodeDraft& draft, const QString& done)
{
    // Save returns either a NodeRefusal or the saved ID; a refusal is shown through the session's
    // messages as information and fails the command.
    TreeNodeEditor editor(*cli.session().firmDb(), cli.messages());
    const auto result = editor.Save(draft);
    if (const auto* refusal = std::get_if<NodeRefusal>(&result)) {
        cli.messages().information(refusal->message);
        return ExitFailure;
    }
    const qint64 id = std::get<qint64>(result);
    // A zero ID counts as a save that did not happen: the command fails and prints nothing.
    if (id == 0)
        return ExitFailure;
    // With --json a compact one-line object holding the ID is written; otherwise done is filled in
    // with the ID.
    if (inv.flag(QStringLiteral("json")))
        inv.out()->write(QJsonDocument(QJsonObject{{QStringLiteral("ID"), double(id)}})
                             .toJson(QJsonDocument::Compact) +
                         "\n");
    else
        inv.print(done.arg(id));
    return ExitOk;
}

// Each option that is absent keeps the draft's prepared value, so edit changes only the fields
// that are named.
void applyOptions(const Invocation& inv, NodeDraft& draft)
{
    draft.name = inv.value(QStringLiteral("name"), draft.name);
    draft.description = inv.value(QStringLiteral("description"), draft.description);
    draft.analytic = inv.value(QStringLiteral("analytic"), draft.analytic);
}

int addNode(const Invocation& inv)
{
    const TreeKind kind = kindArgument(inv);
    inv.expectAtMost(1);
    // --parent must be present and lie within 0 to INT_MAX; it and --name are both checked before
    // the session opens.
    const auto parent = inv.number(QStringLiteral("parent"), 0, std::numeric_limits<int>::max());
    if (!parent)
        throw cmdline::UsageError(QStringLiteral("podaj --parent ID"));
    if (!inv.has(QStringLiteral("name")))
        throw cmdline::UsageError(QStringLiteral("podaj --name NAZWA"));
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    TreeNodeEditor editor(*cli.session().firmDb(), cli.messages());
    // With --sibling the --parent ID names the node beside which to add; without it, the node
    // under which to add.
    const NodeEditMode mode =
        inv.flag(QStringLiteral("sibling")) ? NodeEditMode::NewSibling : NodeEditMode::NewChild;
    NodeDraft draft = editor.Prepare(kind, mode, *parent);
    applyOptions(inv, draft);
    return saveNode(inv, cli, draft, QStringLiteral("Dodano węzeł %1."));
}

int editNode(const Invocation& inv)
{
    const TreeKind kind = kindArgument(inv);
    const qint64 id = idArgument(inv, 1);
    inv.expectAtMost(2);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    TreeNodeEditor editor(*cli.session().firmDb(), cli.messages());
    // Edit mode loads the node's current values into the draft, and applyOptions then overrides
    // them.
    NodeDraft draft = editor.Prepare(kind, NodeEditMode::Edit, id);
    applyOptions(inv, draft);
    return saveNode(inv, cli, draft, QStringLiteral("Zapisano węzeł %1."));
}

int deleteNode(const Invocation& inv)
{
    const TreeKind kind = kindArgument(inv);
    const qint64 id = idArgument(inv, 1);
    inv.expectAtMost(2);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    // The node must exist before deletion is tried; a missing node raises a data error instead of
    // returning a plain failure.
    if (!TreeNode(*cli.session().firmDb(), kind, id))
        throw DataError(QStringLiteral("Wybrana grupa nie istnieje."));
    // DeleteTreeNode removes the node together with its descendants; when it reports nothing
    // deleted, the command fails without printing.
    if (!DeleteTreeNode(*cli.session().firmDb(), kind, id, cli.messages()).deleted)
        return ExitFailure;
    inv.print(QStringLiteral("Usunięto węzeł %1 wraz z podrzędnymi.").arg(id));
    return ExitOk;
}

// Options shared by add and edit; add extends them with --parent and --sibling.
const QList<Option> kNodeOptions{
    Option{QStringLiteral("name"), QStringLiteral("NAZWA"), QStringLiteral("nazwa węzła")},
    Option{QStringLiteral("description"), QStringLiteral("OPIS"), QStringLiteral("opis")},
    Option{QStringLiteral("analytic"), QStringLiteral("NUMER"),
           QStringLiteral("numer analityki (rodzaje i miejsca)")}};

} // namespace

// Registers the four tree subcommands with their usage text, help text and options; list and
// delete take no options of their own.
cmdline::CommandGroup TreeCommands()
{
    QList<Option> addOptions = kNodeOptions;
    addOptions << Option{QStringLiteral("parent"), QStringLiteral("ID"),
                         QStringLiteral("węzeł, pod którym (albo obok którego) dodać")}
               << Option{QStringLiteral("sibling"),
                         {},
                         QStringLiteral("nowy węzeł obok wskazanego, nie pod nim")};
    return {
        {{QStringLiteral("tree"), QStringLiteral("list")},
         kKinds,
         QStringLiteral("drzewo rodzajów, miejsc użytkowania albo grup, w kolejności drzewa"),
         {},
         listTree},
        {{QStringLiteral("tree"), QStringLiteral("add")},
         kKinds + QStringLiteral(" --parent ID --name NAZWA [--description OPIS] "
                                 "[--analytic NUMER] [--sibling]"),
         QStringLiteral("nowy węzeł drzewa"),
         addOptions,
         addNode},
        {{QStringLiteral("tree"), QStringLiteral("edit")},
         kKinds + QStringLiteral(" ID [--name NAZWA] [--description OPIS] [--analytic NUMER]"),
         QStringLiteral("zmiana węzła drzewa"),
         kNodeOptions,
         editNode},
        {{QStringLiteral("tree"), QStringLiteral("delete")},
         kKinds + QStringLiteral(" ID"),
         QStringLiteral("usunięcie węzła wraz z podrzędnymi (pytanie: --yes)"),
         {},
         deleteNode},
    };
}

} // namespace vorn::cli
