#pragma once

#include "common/Row.h"
#include "register/Trees.h"

#include <QString>
#include <optional>
#include <variant>

namespace vorn {

class Database;
class UserMessages;

// How the node editor "GRUPA" is opened.
enum class NodeEditMode
{
    NewSibling = 0, // "Nowa grupa (Ctrl+Ins)": beside the current node
    NewChild = 1,   // "Nowa podgrupa (Ins)": under the current node
    Edit = 2        // "Edycja (F2)": the current node
};

enum class NodeField
{
    Name,
    Description,
    Analytic
};

// A refused node: the message and the field that gets the focus back.
struct NodeRefusal
{
    QString message;
    NodeField field;
};

inline const QString kNoNameText = QStringLiteral("Brak nazwy.");
inline const QString kBadAnalyticText = QStringLiteral("Niepoprawny numer analityki.");
inline const QString kDuplicateGroupText = QStringLiteral("Grupa o takiej nazwie już istnieje.");
inline const QString kSaveFailedText = QStringLiteral("Błąd podczas zapisu danych.");

// The node being edited, as the editor shows it.
struct NodeDraft
{
    TreeKind kind = TreeKind::Groups;
    NodeEditMode mode = NodeEditMode::Edit;
    qint64 id = 0; // 0 for a new node until it is saved
    qint64 parentId = kNoParent;
    QString parentName; // "Grupa nadrzędna :"
    Row stored;         // the node as read (Edit): a change made meanwhile elsewhere is found
    QString name;
    QString description;
    QString analytic;
    // Nothing changed since it was prepared (cancelling then asks nothing).
    QString originalName, originalDescription, originalAnalytic;

    // A root's name is fixed: the editor disables the field.
    bool isRoot() const { return parentId == kNoParent; }
    bool changed() const;
};

// The node editor "GRUPA" of the three trees: prepares the node for its mode, checks what was
// typed and saves it. Every check reads the stored tree; one that cannot read it refuses by
// throwing.
class TreeNodeEditor
{
public:
    TreeNodeEditor(Database& firm, UserMessages& messages) : m_firm(firm), m_messages(messages) {}

    // The node to edit or the new node beside or under the current node. A root has no
    // sibling; a current node that is gone cannot be edited or extended: both refused with
    // the message in a DataError.
    NodeDraft Prepare(TreeKind kind, NodeEditMode mode, qint64 currentId) const;

    // The checks of "&Zatwierdź" in order: a name (and, for a root, the name it has), the
    // lengths of the fields, an analytic number for kinds and places, and for groups no
    // other group of the same name under the same parent (compared without regard to case,
    // Polish letters included).
    std::optional<NodeRefusal> Validate(const NodeDraft& draft) const;

    // Checks and writes the node all or nothing. A new node takes its ID from the tree's
    // counter and a new place is live ("N"); an edited node must still be as it was read.
    // The refusal, or the saved node's ID. A failed write keeps nothing, shows "Błąd podczas
    // zapisu danych." with the database's text, and answers 0.
    std::variant<NodeRefusal, qint64> Save(NodeDraft& draft);

    // "&Anuluj": true when the editor may close (nothing changed, or the user agreed to
    // discard the changes).
    bool Cancel(const NodeDraft& draft);

private:
    std::optional<NodeRefusal> duplicateGroup(const NodeDraft& draft) const;

    Database& m_firm;
    UserMessages& m_messages;
};

} // namespace vorn
