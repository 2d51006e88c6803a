/*
 * Asks for the single date of an operation. The title, the proposed date and whether a protocol
 * box appears all come from OperationDateQuestion. Confirm passes the date and the box state to
 * the question. A true answer closes the dialog; a false answer or a thrown VornError keeps it
 * open with the focus on the date. Any rejection tells the question Cancel before the dialog
 * closes.
 */
#include "ui/operations/TfrmDlgData.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/OperationDate.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmDlgData::TfrmDlgData(OperationDateQuestion& question, QWidget* parent)
    : QDialog(parent), m_question(question)
{
    setObjectName(QStringLiteral("frmDlgData"));
    const DateDialogLook look = question.look();
    setWindowTitle(look.title);
    detData = new DateField(QStringLiteral("detData"));
    detData->setDate(question.proposed());
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data operacji :"), detData), detData);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // Without the box, cbxProtokol stays null, and confirm treats that as unchecked.
    if (look.printProtocolBox) {
        cbxProtokol = new QCheckBox(kPrintProtocolLabel);
        cbxProtokol->setObjectName(QStringLiteral("cbxProtokol"));
        layout->addWidget(cbxProtokol);
    }
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmDlgData::confirm);
    layout->addLayout(buttons.row);
    // Room for the title in the frame.
    setMinimumWidth(fontMetrics().horizontalAdvance(look.title) + 120);
    PrepareDataEntryDialog(this);
    detData->setFocus();
}

void TfrmDlgData::confirm()
{
    try {
        // A missing box counts as not checked.
        if (m_question.Confirm(detData->date(), cbxProtokol && cbxProtokol->isChecked())) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_question.messages().error(e);
    }
    // This is reached both after a refusal and after a shown error.
    detData->setFocus();
}

void TfrmDlgData::reject()
{
    // QDialog routes Escape and the close button through reject as well, so the question is
    // cancelled on every way out.
    m_question.Cancel();
    QDialog::reject();
}

} // namespace vorn
