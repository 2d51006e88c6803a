/*
 * Drives the node editor of the three trees: Prepare turns the current node and a mode into a
 * NodeDraft, Validate checks the draft against the tree's TreeSpec and the stored siblings, Save
 * validates again and writes one row through a RowSet, and Cancel decides whether the editor may
 * close. The draft carries the row as read and the original texts, so Save can write an edit over
 * that row and changed() can tell whether anything was typed. Checks and saves read the database
 * again rather than trusting the draft, and a node that is gone is refused by a thrown DataError.
 */
#include "register/TreeNodeEditor.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/TextChecks.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"

#include <QLocale>

namespace vorn {

namespace {

const QString kRootSiblingText =
    QStringLiteral("Główna grupa drzewa nie może mieć grup równorzędnych.");
const QString kNodeGoneText = QStringLiteral("Wybrana grupa nie istnieje.");
const QString kRootNameText = QStringLiteral("Nazwy głównej grupy drzewa nie można zmienić.");

// Builds the length refusal, e.g. tooLong("Nazwa", 20) gives "Nazwa może mieć najwyżej 20
// znaków.".
QString tooLong(const QString& what, int length)
{
    return QStringLiteral("%1 może mieć najwyżej %2 znaków.").arg(what).arg(length);
}

QString controlCharacters(const QString& what)
{
    return QStringLiteral("%1 nie może zawierać znaków sterujących (podziałów wiersza, "
                          "tabulacji, znaków zmiany kierunku pisma).")
        .arg(what);
}

// Names are compared as the user reads them: without regard to case, Polish letters included.
QString folded(const QString& name)
{
    // Built once on first use; upper-casing through the Polish locale makes "łąka " and "ŁĄKA"
    // fold to the same text.
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    return polish.toUpper(name.trimmed());
}

// Every mode starts from the current node, so a node deleted meanwhile elsewhere stops the editor
// before a draft is made.
Row nodeOrThrow(Database& firm, TreeKind kind, qint64 id)
{
    const auto node = TreeNode(firm, kind, id);
    if (!node)
        throw DataError(kNodeGoneText);
    return *node;
}

} // namespace

bool NodeDraft::changed() const
{
    return name != originalName || description != originalDescription ||
           analytic != originalAnalytic;
}

NodeDraft TreeNodeEditor::Prepare(TreeKind kind, NodeEditMode mode, qint64 currentId) const
{
    const Row current = nodeOrThrow(m_firm, kind, currentId);
    NodeDraft d;
    d.kind = kind;
    d.mode = mode;
    switch (mode) {
    case NodeEditMode::Edit:
        d.stored = current;
        d.id = currentId;
        // kNoParent is the default when the row gives no ID_PARENT, which makes the draft a root.
        d.parentId = current.integer(QStringLiteral("ID_PARENT"), kNoParent);
        d.name = current.str(QStringLiteral("NAZWA"));
        d.description = current.str(QStringLiteral("OPIS"));
        d.analytic = current.str(QStringLiteral("NRANALIT"));
        break;
    case NodeEditMode::NewSibling:
        d.parentId = current.integer(QStringLiteral("ID_PARENT"), kNoParent);
        // A sibling of the root would be a second top node, so NewSibling beside a root is refused
        // before any draft exists.
        if (d.parentId == kNoParent)
            throw DataError(kRootSiblingText);
        break;
    case NodeEditMode::NewChild:
        d.parentId = currentId;
        break;
    }
    // A parent missing here only leaves parentName empty; the current node is the one that must
    // exist.
    if (d.parentId != kNoParent)
        if (const auto parent = TreeNode(m_firm, kind, d.parentId))
            d.parentName = parent->str(QStringLiteral("NAZWA"));
    // For a new node the originals are empty, so changed() turns true as soon as anything is
    // typed; for an edit they are the stored texts.
    d.originalName = d.name;
    d.originalDescription = d.description;
    d.originalAnalytic = d.analytic;
    return d;
}

std::optional<NodeRefusal> TreeNodeEditor::Validate(const NodeDraft& d) const
{
    const TreeSpec& spec = SpecOf(d.kind);
    const QString name = d.name.trimmed();
    // The first failing check wins, so the focus goes to the first bad field; the name is judged
    // trimmed, as Save stores it.
    if (name.isEmpty())
        return NodeRefusal{kNoNameText, NodeField::Name};
    // Trimmed texts are compared, so a root can be saved with its surrounding spaces changed but
    // not with another name.
    if (d.mode == NodeEditMode::Edit && d.isRoot() && name != d.originalName.trimmed())
        return NodeRefusal{kRootNameText, NodeField::Name};
    if (name.size() > spec.nameLength)
        return NodeRefusal{tooLong(QStringLiteral("Nazwa"), spec.nameLength), NodeField::Name};
    if (d.description.trimmed().size() > spec.descriptionLength)
        return NodeRefusal{tooLong(QStringLiteral("Opis"), spec.descriptionLength),
                           NodeField::Description};
    // A line break or tab would break the tree's listings, a direction override make a name
    // read as another; a text stored so before is let stand.
    if (name != d.originalName.trimmed() && !IsPlainLine(name))
        return NodeRefusal{controlCharacters(QStringLiteral("Nazwa")), NodeField::Name};
    if (d.description.trimmed() != d.originalDescription.trimmed() &&
        !IsPlainLine(d.description.trimmed()))
        return NodeRefusal{controlCharacters(QStringLiteral("Opis")), NodeField::Description};
    // Only trees whose TreeSpec has NRANALIT require the number: not empty, at most
    // kAnalyticLength (16) characters, and plain when it differs from the stored one.
    if (spec.hasAnalytic) {
        const QString analytic = d.analytic.trimmed();
        if (analytic.isEmpty() || analytic.size() > kAnalyticLength ||
            (analytic != d.originalAnalytic.trimmed() && !IsPlainLine(analytic)))
            return NodeRefusal{kBadAnalyticText, NodeField::Analytic};
    }
    // The duplicate check comes last as the only one that queries the database.
    return duplicateGroup(d);
}

std::optional<NodeRefusal> TreeNodeEditor::duplicateGroup(const NodeDraft& d) const
{
    // Only groups need distinct names among siblings; an edited group skips its own row, so
    // keeping its name is no clash.
    if (d.kind != TreeKind::Groups)
        return std::nullopt;
    const QString name = folded(d.name);
    const QList<Row> siblings =
        m_firm.rows(QStringLiteral("SELECT ID, NAZWA FROM F00002ST WHERE ID_PARENT = :parent"),
                    {{QStringLiteral("parent"), d.parentId}});
    for (const Row& s : siblings) {
        if (d.mode == NodeEditMode::Edit && s.integer(QStringLiteral("ID")) == d.id)
            continue;
        if (folded(s.str(QStringLiteral("NAZWA"))) == name)
            return NodeRefusal{kDuplicateGroupText, NodeField::Name};
    }
    return std::nullopt;
}

std::variant<NodeRefusal, qint64> TreeNodeEditor::Save(NodeDraft& d)
{
    // Save does not rely on an earlier Validate call: the draft is checked again against the
    // current database.
    if (auto refusal = Validate(d))
        return *refusal;
    const TreeSpec& spec = SpecOf(d.kind);
    RowSet nodes(spec.table);
    Row values;
    values.set(QStringLiteral("NAZWA"), d.name.trimmed());
    values.set(QStringLiteral("OPIS"), d.description.trimmed());
    if (spec.hasAnalytic)
        values.set(QStringLiteral("NRANALIT"), d.analytic.trimmed());
    std::optional<NodeRefusal> duplicate;
    try {
        if (d.mode == NodeEditMode::Edit) {
            // An edit hands the RowSet the row as read and changes its row 0, the only row; all
            // values are written trimmed, as the checks judged them.
            nodes.adopt(d.stored);
            nodes.update(0, values);
        } else {
            // The ID is drawn inside the try, so a failing counter ends in the same error window
            // as a failing write.
            const qint64 id = NextNumber(m_firm, spec.counter);
            values.set(QStringLiteral("ID"), id);
            values.set(QStringLiteral("ID_PARENT"), d.parentId);
            // A new place is written not deleted, or TreeRows and TreeNode, which read only
            // USUNIETA = 'N', would never show it.
            if (d.kind == TreeKind::Places)
                values.set(QStringLiteral("USUNIETA"), QStringLiteral("N"));
            nodes.append(values);
        }
        // The name is checked again inside the write: of two workstations naming a group
        // alike at once, one keeps the name and the other is told why not.
        if (d.kind == TreeKind::Groups)
            nodes.completeOnSave([this, &d, &duplicate](Database& db, RowSet& rows) {
                // Locking the table before the recheck keeps another workstation from adding the
                // same name between check and write; the ConflictError leaves `duplicate` set for
                // the catch.
                db.lockTable(rows.table().name);
                duplicate = duplicateGroup(d);
                if (duplicate)
                    throw ConflictError(duplicate->message);
            });
        ApplyChanges(m_firm, {&nodes});
    } catch (const VornError& e) {
        // cancel() drops the pending row; a set `duplicate` means the failure was the name clash,
        // returned as a refusal instead of an error window.
        nodes.cancel();
        if (duplicate)
            return *duplicate;
        InfoWindowRequest w;
        w.caption = kCaptionError;
        w.text = kSaveFailedText;
        w.info = QStringList{e.message()};
        w.iconType = IconType::itError;
        m_messages.infoWindow(w);
        return qint64(0);
    }
    // After a write the draft becomes the saved node: stored row and trimmed originals are
    // updated, so another Save edits this row and Cancel asks nothing.
    d.id = nodes.at(0).integer(QStringLiteral("ID"));
    d.stored = nodes.at(0);
    d.originalName = d.name = d.name.trimmed();
    d.originalDescription = d.description = d.description.trimmed();
    d.originalAnalytic = d.analytic = d.analytic.trimmed();
    return d.id;
}

bool TreeNodeEditor::Cancel(const NodeDraft& d)
{
    // The question comes only when something changed, and answers No by default, keeping the
    // editor open.
    return !d.changed() || m_messages.question(kUnsavedDataQuestion, DefaultAnswer::No);
}

} // namespace vorn
