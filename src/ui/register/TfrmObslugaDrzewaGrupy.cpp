/*
 * Edits one node of a kinds, places or groups tree through TreeNodeEditor. SpecOf(kind) supplies
 * the name and description lengths and whether the analytic number row is shown. confirm and
 * reject copy the fields into the draft and let the editor decide: a refusal keeps the dialog open
 * with the faulty field focused. EditTreeNode prepares the draft first, and if preparation fails
 * it only shows a notice and never opens the dialog. It returns the draft's ID when the dialog is
 * accepted.
 */
#include "ui/register/TfrmObslugaDrzewaGrupy.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/EditorModes.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QLineEdit* field(const QString& name, int length, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    edit->setMinimumWidth(320);
    return edit;
}

} // namespace

TfrmObslugaDrzewaGrupy::TfrmObslugaDrzewaGrupy(TreeNodeEditor& editor, NodeDraft draft,
                                               UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_draft(std::move(draft)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmObslugaDrzewaGrupy"));
    // Any mode other than Edit gets the New caption suffix.
    const EditorMode mode = m_draft.mode == NodeEditMode::Edit ? EditorMode::Edit : EditorMode::New;
    setWindowTitle(QStringLiteral("GRUPA") + EditorCaptionSuffix(mode, false));
    const TreeSpec& spec = SpecOf(m_draft.kind);

    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    edtNazwa = field(QStringLiteral("edtNazwa"), spec.nameLength, m_draft.name);
    // The root's name is fixed.
    edtNazwa->setEnabled(!m_draft.isRoot());
    edtOpis = field(QStringLiteral("edtOpis"), spec.descriptionLength, m_draft.description);
    edtNrAnalit = field(QStringLiteral("edtNrAnalit"), kAnalyticLength, m_draft.analytic);
    lblNadrzedna = new QLabel(m_draft.parentName);
    lblNadrzedna->setObjectName(QStringLiteral("lblNadrzedna"));
    form->addRow(FieldLabel(QStringLiteral("Nazwa :"), edtNazwa), edtNazwa);
    form->addRow(FieldLabel(QStringLiteral("Opis :"), edtOpis), edtOpis);
    // Without the analytic row the edit is still created and hidden, and readFields still copies
    // its text into the draft.
    if (spec.hasAnalytic)
        form->addRow(FieldLabel(QStringLiteral("Numer analityki :"), edtNrAnalit), edtNrAnalit);
    else
        edtNrAnalit->hide();
    // The parent is shown by name only and cannot be changed here.
    form->addRow(QStringLiteral("Grupa nadrzędna :"), lblNadrzedna);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmObslugaDrzewaGrupy::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareDataEntryDialog(this);
    (m_draft.isRoot() ? edtOpis : edtNazwa)->setFocus();
}

void TfrmObslugaDrzewaGrupy::readFields()
{
    m_draft.name = edtNazwa->text();
    m_draft.description = edtOpis->text();
    m_draft.analytic = edtNrAnalit->text();
}

void TfrmObslugaDrzewaGrupy::confirm()
{
    readFields();
    try {
        const auto result = m_editor.Save(m_draft);
        if (const auto* refusal = std::get_if<NodeRefusal>(&result)) {
            m_messages.information(refusal->message);
            // Any field other than name or description leads to the analytic number edit.
            QLineEdit* at = refusal->field == NodeField::Name          ? edtNazwa
                            : refusal->field == NodeField::Description ? edtOpis
                                                                       : edtNrAnalit;
            at->setFocus();
            at->selectAll();
            return;
        }
        // An ID of zero keeps the dialog open without a message from this code.
        if (std::get<qint64>(result) != 0)
            accept();
    } catch (const VornError& e) {
        m_messages.error(e);
    }
}

void TfrmObslugaDrzewaGrupy::reject()
{
    readFields();
    // The draft is refreshed before Cancel; a false answer keeps the dialog open.
    if (m_editor.Cancel(m_draft))
        QDialog::reject();
}

std::optional<qint64> EditTreeNode(Database& firm, UserMessages& messages, TreeKind kind,
                                   NodeEditMode mode, qint64 currentId, QWidget* parent)
{
    TreeNodeEditor editor(firm, messages);
    NodeDraft draft;
    try {
        // A Prepare that throws means the node cannot be edited in this mode. The message is shown
        // as a notice rather than an error, and no dialog opens.
        draft = editor.Prepare(kind, mode, currentId);
    } catch (const VornError& e) {
        messages.information(e.message());
        return std::nullopt;
    }
    TfrmObslugaDrzewaGrupy dialog(editor, std::move(draft), messages, parent);
    // The editor window gets no minimize button.
    dialog.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The ID is read from the dialog's draft after the dialog is accepted.
    return dialog.draft().id;
}

} // namespace vorn
