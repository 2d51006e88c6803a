#pragma once

#include "register/TreeNodeEditor.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace vorn {

class Database;
class UserMessages;

// "GRUPA": one node of the kinds, places or groups tree. "Nazwa :", "Opis :", "Numer
// analityki :" (kinds and places; the window is shorter without it) and "Grupa nadrzędna :".
// A refused node keeps the editor open with the focus on the field at fault.
class TfrmObslugaDrzewaGrupy : public QDialog
{
    Q_OBJECT
public:
    TfrmObslugaDrzewaGrupy(TreeNodeEditor& editor, NodeDraft draft, UserMessages& messages,
                           QWidget* parent = nullptr);

    void confirm();
    void reject() override;
    const NodeDraft& draft() const { return m_draft; }

    QLineEdit* nameEdit() const { return edtNazwa; }
    QLineEdit* descriptionEdit() const { return edtOpis; }
    QLineEdit* analyticEdit() const { return edtNrAnalit; }
    QLabel* parentLabel() const { return lblNadrzedna; }

private:
    void readFields();

    TreeNodeEditor& m_editor;
    NodeDraft m_draft;
    UserMessages& m_messages;
    QLineEdit* edtNazwa;
    QLineEdit* edtOpis;
    QLineEdit* edtNrAnalit;
    QLabel* lblNadrzedna;
};

// Opens the editor for the current node of a tree in a mode; the ID of the saved node, none
// when nothing was saved. A node that cannot be edited in the mode is told and not opened.
std::optional<qint64> EditTreeNode(Database& firm, UserMessages& messages, TreeKind kind,
                                   NodeEditMode mode, qint64 currentId, QWidget* parent);

} // namespace vorn
