/*
 * Edits one KŚT classification node held in a KstEntryDraft, with ClassificationEntries deciding
 * the outcome. The constructor shows the draft's fields; readFields copies them back into the
 * draft before any decision. confirm passes the draft to Save: a refusal keeps the dialog open
 * with the faulty field focused, and a nonzero saved ID accepts the dialog. reject passes the
 * draft to Cancel and closes the dialog only when Cancel agrees.
 */
#include "ui/register/TfrmEdPozKRST.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/EditorModes.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vorn {

namespace {

QLineEdit* field(const QString& name, const QString& text, int width)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMinimumWidth(width);
    return edit;
}

QLineEdit* rateField(const QString& name, const QString& text)
{
    QLineEdit* edit = field(name, text, 90);
    edit->setMaximumWidth(110);
    edit->setMaxLength(12);
    edit->setAlignment(Qt::AlignRight);
    // Accepts an optional minus, digits, at most one dot or comma, and more digits. Empty text and
    // partial input such as "-" or "12," are allowed while typing, so the actual value is checked
    // by Save.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*[.,]?[0-9]*")), edit));
    return edit;
}

} // namespace

TfrmEdPozKRST::TfrmEdPozKRST(ClassificationEntries& entries, KstEntryDraft draft,
                             UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_draft(std::move(draft)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmEdPozKRST"));
    // Edit mode sets the caption suffix, hides the symbol character and puts the first focus on
    // the name.
    const bool editing = m_draft.mode == KstEntryMode::Edit;
    setWindowTitle(QStringLiteral("GRUPA KŚT") +
                   EditorCaptionSuffix(editing ? EditorMode::Edit : EditorMode::New, false));
    setProperty("helpContext", m_draft.helpContext());

    lblStalaCzesc = new QLabel(m_draft.fixedPart);
    lblStalaCzesc->setObjectName(QStringLiteral("lblStalaCzesc"));
    edtSymbol = field(QStringLiteral("edtSymbol"), m_draft.character, 30);
    edtSymbol->setMaximumWidth(30);
    // A single character, shown after the fixed part in the label.
    edtSymbol->setMaxLength(1);
    edtSymbol->setVisible(!editing);
    edtNazwa = field(QStringLiteral("edtNazwa"), m_draft.name, 360);
    edtNazwa->setMaxLength(255);
    edtStopOd = rateField(QStringLiteral("edtStopOd"), m_draft.minRate);
    edtStopDo = rateField(QStringLiteral("edtStopDo"), m_draft.maxRate);

    auto* symbol = new QHBoxLayout;
    symbol->addWidget(lblStalaCzesc);
    symbol->addWidget(edtSymbol);
    symbol->addStretch();
    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    form->addRow(FieldLabel(QStringLiteral("Symbol :"), edtSymbol), symbol);
    form->addRow(FieldLabel(QStringLiteral("Nazwa :"), edtNazwa), edtNazwa);
    form->addRow(FieldLabel(QStringLiteral("Stawka minimalna :"), edtStopOd), edtStopOd);
    form->addRow(FieldLabel(QStringLiteral("Stawka maksymalna :"), edtStopDo), edtStopDo);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmEdPozKRST::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareDataEntryDialog(this);
    (editing ? edtNazwa : edtSymbol)->setFocus();
}

void TfrmEdPozKRST::readFields()
{
    // All four fields are copied, including the symbol field that is hidden in edit mode.
    m_draft.character = edtSymbol->text();
    m_draft.name = edtNazwa->text();
    m_draft.minRate = edtStopOd->text();
    m_draft.maxRate = edtStopDo->text();
}

void TfrmEdPozKRST::confirm()
{
    readFields();
    try {
        const auto result = m_entries.Save(m_draft);
        // Save returns either a refusal naming a field or an ID.
        if (const auto* refusal = std::get_if<KstRefusal>(&result)) {
            m_messages.information(refusal->message);
            // Any field value other than the first three leads to the maximum rate field.
            QLineEdit* at = refusal->field == KstField::Symbol    ? edtSymbol
                            : refusal->field == KstField::Name    ? edtNazwa
                            : refusal->field == KstField::MinRate ? edtStopOd
                                                                  : edtStopDo;
            at->setFocus();
            at->selectAll();
            return;
        }
        // An ID of zero leaves the dialog open without any message from this code.
        if (std::get<qint64>(result) != 0)
            accept();
    } catch (const VornError& e) {
        // An error thrown by Save is reported and the dialog stays open.
        m_messages.error(e);
    }
}

void TfrmEdPozKRST::reject()
{
    // Fields are read first so that Cancel sees what was typed; when Cancel returns false, the
    // dialog stays open.
    readFields();
    if (m_entries.Cancel(m_draft))
        QDialog::reject();
}

} // namespace vorn
