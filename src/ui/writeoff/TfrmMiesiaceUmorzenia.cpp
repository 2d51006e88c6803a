/*
 * Asks for the date of the monthly write-off, starting from the date MonthlyWriteOff proposes.
 * confirm passes the date to ConfirmDate and accepts only when it returns true. Cancelling calls
 * Close on the write-off before the dialog is rejected.
 */
#include "ui/writeoff/TfrmMiesiaceUmorzenia.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/MonthlyWriteOff.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmMiesiaceUmorzenia::TfrmMiesiaceUmorzenia(MonthlyWriteOff& writeOff, QWidget* parent)
    : QDialog(parent), m_writeOff(writeOff)
{
    setObjectName(QStringLiteral("frmMiesiaceUmorzenia"));
    setWindowTitle(kWriteOffCaption);
    detDataUmorzenia = new DateField(QStringLiteral("detDataUmorzenia"));
    detDataUmorzenia->setDate(writeOff.proposedDate());
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data umorzenia:"), detDataUmorzenia), detDataUmorzenia);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie umorzenia"));
    buttons.cancel->setToolTip(QStringLiteral("Anulowanie umorzenia"));
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmMiesiaceUmorzenia::confirm);
    layout->addLayout(buttons.row);
    // The minimum width is the title's text width plus 120 pixels, so the caption fits in the
    // window.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
    PrepareDataEntryDialog(this);
    detDataUmorzenia->setFocus();
}

void TfrmMiesiaceUmorzenia::confirm()
{
    // Errors go to the run's messages, since this dialog holds no UserMessages of its own.
    UserMessages& messages = m_writeOff.run().messages();
    try {
        if (m_writeOff.ConfirmDate(detDataUmorzenia->date())) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        messages.error(e);
    }
    // Both a false answer from ConfirmDate and a thrown error keep the dialog open and return the
    // focus to the date.
    detDataUmorzenia->setFocus();
}

void TfrmMiesiaceUmorzenia::reject()
{
    m_writeOff.Close();
    QDialog::reject();
}

} // namespace vorn
