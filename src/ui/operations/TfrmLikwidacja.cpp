/*
 * Builds the liquidation dialog. It holds a box of the asset's facts, the liquidation date, the
 * document number with the issued number beside it, the removal reason and the print box.
 * updateNumber asks Liquidation::shownNumber on every date text change and every user edit of the
 * number. Under automatic numbering it also writes the number into the disabled edit. Confirm
 * stores the operation's outcome in m_outcome, which outcome() exposes. A saved outcome closes the
 * dialog, a refusal focuses the number or the date, and a thrown VornError is shown with the
 * dialog left open.
 */
#include "ui/operations/TfrmLikwidacja.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/operations/DisposalDialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmLikwidacja::TfrmLikwidacja(Liquidation& liquidation, QWidget* parent)
    : QDialog(parent), m_liquidation(liquidation)
{
    setObjectName(QStringLiteral("frmLikwidacja"));
    setWindowTitle(kCaption);

    detData = DisposalDateField(QStringLiteral("Data likwidacji"));
    edtNumer = new QLineEdit;
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    // Only whole numbers from 0 to 999999999 can be typed.
    edtNumer->setValidator(new QIntValidator(0, 999999999, edtNumer));
    edtNumer->setMaximumWidth(edtNumer->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
    lblNumerDok = ShownText(QStringLiteral("lblNumerDok"));
    cbxDrukuj = new QCheckBox(QStringLiteral("Drukuj dokument likwidacji"));
    cbxDrukuj->setObjectName(QStringLiteral("cbxDrukuj"));
    cmbPrzyczyna = RemovalReasonField();

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(edtNumer);
    numberRow->addWidget(lblNumerDok, 1);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data likwidacji :"), detData), detData);
    form->addRow(FieldLabel(QStringLiteral("Numer dokumentu :"), edtNumer), numberRow);
    form->addRow(FieldLabel(QStringLiteral("Przyczyna wykreślenia :"), cmbPrzyczyna), cmbPrzyczyna);
    form->addRow(QString(), cbxDrukuj);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmLikwidacja::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DisposedAssetBox(liquidation.facts()));
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    // The date is set before the textChanged connection, so the explicit updateNumber call below
    // does the first update.
    detData->setDate(liquidation.proposedDate());
    // An automatic number is the next one of the date's period: shown, never typed.
    edtNumer->setEnabled(!liquidation.automaticNumbering());
    cbxDrukuj->setEnabled(liquidation.printAllowed());
    connect(detData, &QLineEdit::textChanged, this, &TfrmLikwidacja::updateNumber);
    // textEdited ignores the setText in updateNumber, so writing the automatic number does not
    // trigger another update.
    connect(edtNumer, &QLineEdit::textEdited, this, &TfrmLikwidacja::updateNumber);
    updateNumber();
    PrepareDataEntryDialog(this);
    detData->setFocus();
}

void TfrmLikwidacja::updateNumber()
{
    const bool automatic = m_liquidation.automaticNumbering();
    try {
        // The date goes in as read, and empty or non-numeric number text becomes 0.
        const DocumentNumber shown =
            m_liquidation.shownNumber(detData->date(), edtNumer->text().toLongLong());
        if (automatic)
            edtNumer->setText(shown.text.isEmpty() ? QString() : QString::number(shown.number));
        lblNumerDok->setText(shown.text);
    } catch (const VornError& e) {
        lblNumerDok->clear();
        m_liquidation.run().messages().error(e);
    }
}

void TfrmLikwidacja::confirm()
{
    LiquidationInput input;
    input.date = detData->date();
    input.typedNumber = edtNumer->text().toLongLong();
    // A print box disabled by the operation never requests printing.
    input.printDocument = cbxDrukuj->isEnabled() && cbxDrukuj->isChecked();
    // The reason sent is the current entry's item data as a string, not its displayed text.
    input.removalReason = cmbPrzyczyna->currentData().toString();
    try {
        // The outcome is kept even when refused, so outcome() reflects the last confirm.
        m_outcome = m_liquidation.Confirm(input);
        if (m_outcome.saved) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_liquidation.run().messages().error(e);
        // Returning here leaves the focus and the previous m_outcome untouched.
        return;
    }
    FocusField(m_outcome.focus == DisposalField::Number ? static_cast<QWidget*>(edtNumer)
                                                        : static_cast<QWidget*>(detData));
}

} // namespace vorn
