/*
 * Dialog of an impairment write-down or of its reversal. The mode picks the caption, labels and
 * help context. The form the operation provides fills the date and both amounts and sets which
 * amounts are enabled. confirm passes what was typed to the operation. A saved confirmation closes
 * the dialog as accepted. A refusal keeps it open with the focus on the field the outcome names,
 * and a VornError is reported with the dialog left open.
 */
#include "ui/operations/TFrmDlgOdpisAkt.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/grid/TFloatEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TFrmDlgOdpisAkt::ModeTexts TFrmDlgOdpisAkt::textsOf(WriteDownMode mode)
{
    // Reversal gets its own texts and help context 76; every other mode falls through to the
    // write-down texts with 75.
    if (mode == WriteDownMode::Reversal)
        return {QStringLiteral("STORNO ODPISU"), QStringLiteral("Data storna :"),
                QStringLiteral("Kwota storna :"), 76};
    return {QStringLiteral("ODPIS AKTUALIZUJĄCY"), QStringLiteral("Data odpisu :"),
            QStringLiteral("Kwota odpisu :"), 75};
}

QGroupBox* TFrmDlgOdpisAkt::makeKind(Kind k, const QString& amountLabel)
{
    // One builder serves both boxes: `k` decides the titles, the object names and which member
    // edit is set.
    const bool book = k == Kind::Book;
    auto* box = new QGroupBox(book ? QStringLiteral("Amortyzacja księgowa")
                                   : QStringLiteral("Amortyzacja podatkowa"));
    box->setObjectName(book ? QStringLiteral("gbxKsiegowa") : QStringLiteral("gbxPodatkowa"));
    auto* edit = new TFloatEdit;
    edit->setObjectName(book ? QStringLiteral("edtKwota") : QStringLiteral("edtKwotaPod"));
    // A disabled amount stays readable.
    edit->ColorDisabled = edit->palette().color(QPalette::Disabled, QPalette::Text);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 16);
    auto* form = new QFormLayout(box);
    form->addRow(FieldLabel(amountLabel, edit), edit);
    (book ? edtKwota : edtKwotaPod) = edit;
    return box;
}

TFrmDlgOdpisAkt::TFrmDlgOdpisAkt(ImpairmentWriteDown& operation, QWidget* parent)
    : QDialog(parent), m_operation(operation)
{
    const ModeTexts texts = textsOf(operation.mode());
    setObjectName(QStringLiteral("FrmDlgOdpisAkt"));
    setWindowTitle(texts.caption);
    setProperty("helpContext", texts.helpContext);

    gbxKsiegowa = makeKind(Kind::Book, texts.amountLabel);
    // Both boxes show the same amount label, taken from the mode.
    gbxPodatkowa = makeKind(Kind::Tax, texts.amountLabel);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(gbxKsiegowa);
    kinds->addWidget(gbxPodatkowa);

    detData = new DateField(QStringLiteral("detData"));
    detData->addCalendar(texts.dateLabel);
    // Same width rule as the disposal date field: the date text plus twice the field's height.
    detData->setMaximumWidth(
        detData->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
        detData->sizeHint().height() * 2);
    lblData = FieldLabel(texts.dateLabel, detData);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(lblData);
    dateRow->addWidget(detData);
    dateRow->addStretch(1);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TFrmDlgOdpisAkt::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addLayout(kinds);
    layout->addLayout(buttons.row);

    // Values and enabled states are set only after every widget exists, because the edits are
    // created inside makeKind.
    const WriteDownForm& form = operation.form();
    detData->setDate(form.proposedDate);
    edtKwota->setValue(form.bookProposed);
    edtKwotaPod->setValue(form.taxProposed);
    edtKwota->setEnabled(form.bookEnabled);
    edtKwotaPod->setEnabled(form.taxEnabled);
    PrepareDataEntryDialog(this);
}

WriteDownInput TFrmDlgOdpisAkt::typed() const
{
    return {detData->date(), edtKwota->value(), edtKwotaPod->value()};
}

QWidget* TFrmDlgOdpisAkt::fieldOf(WriteDownField field) const
{
    switch (field) {
    case WriteDownField::BookAmount:
        // A disabled widget cannot take the focus, so a refusal about a disabled book amount moves
        // the focus to the tax amount instead.
        return edtKwota->isEnabled() ? edtKwota : edtKwotaPod;
    case WriteDownField::TaxAmount:
        return edtKwotaPod;
    case WriteDownField::Date:
    // Date, None and any other value fall through to the date field, so fieldOf always returns a
    // widget.
    case WriteDownField::None:
        break;
    }
    return detData;
}

void TFrmDlgOdpisAkt::confirm()
{
    // A number being typed counts once its field is left.
    if (QWidget* typing = focusWidget())
        typing->clearFocus();
    try {
        // The outcome is stored even when it is not saved, because its focus field is read below.
        m_outcome = m_operation.Confirm(typed());
        if (m_outcome.saved) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        // The error goes through the operation's messages, and the dialog stays open without
        // moving the focus.
        m_operation.run().messages().error(e);
        return;
    }
    // Reached only after an outcome that was not saved, that is, a refusal.
    fieldOf(m_outcome.focus)->setFocus();
}

} // namespace vorn
