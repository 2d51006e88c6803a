/*
 * Builds the acceptance dialog for the asset that SingleAcceptance holds. Its description and four
 * dates are shown read-only, above the acceptance date, the document number and the print box.
 * updateNumber asks shownNumber for the document number whenever the date text changes or the user
 * edits the number. Under automatic numbering it writes the issued number back into the edit.
 * Confirm passes the date and the number to Accept. Acceptance closes the dialog, a refusal
 * focuses the number or the date, and a thrown VornError is shown with the dialog left open.
 */
#include "ui/operations/TfrmDataPrzyjecia.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/Acceptance.h"
#include "store/Workplace.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QLabel* shown(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    // Wide enough for the text "00-00-00000" in the label's font, so a formatted date fits.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")));
    return label;
}

} // namespace

TfrmDataPrzyjecia::TfrmDataPrzyjecia(SingleAcceptance& acceptance, QWidget* parent)
    : QDialog(parent), m_acceptance(acceptance)
{
    setObjectName(QStringLiteral("frmDataPrzyjecia"));
    setWindowTitle(kCaption);
    const Row& a = acceptance.asset();

    auto* asset = new QGroupBox(QStringLiteral("Środek trwały"));
    auto* dates = new QFormLayout(asset);
    dates->addRow(QStringLiteral("Określenie :"),
                  shown(a.str(QStringLiteral("OKRESLENIE")), QStringLiteral("lblOkreslenie")));
    dates->addRow(QStringLiteral("Data nabycia :"),
                  shown(FormatDate(a.date(QStringLiteral("DATA_NABYCIA"))),
                        QStringLiteral("lblDataNabycia")));
    dates->addRow(
        QStringLiteral("Data przyjęcia do użytkowania :"),
        shown(FormatDate(a.date(QStringLiteral("DATA_PRZYJ"))), QStringLiteral("lblDataPrzyj")));
    dates->addRow(
        QStringLiteral("Rozpoczęcie amortyzacji księgowej :"),
        shown(FormatDate(a.date(QStringLiteral("POCZ_AMORT_R"))), QStringLiteral("lblPoczAmortR")));
    dates->addRow(QStringLiteral("Rozpoczęcie amortyzacji podatkowej :"),
                  shown(FormatDate(a.date(QStringLiteral("POD_POCZ_AMORT_R"))),
                        QStringLiteral("lblPodPoczAmortR")));

    detData = new DateField(QStringLiteral("detData"));
    edtNumer = new QLineEdit;
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    // Only whole numbers from 0 to 999999999 can be typed.
    edtNumer->setValidator(new QIntValidator(0, 999999999, edtNumer));
    edtNumer->setMaximumWidth(edtNumer->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
    lblNumer = FieldLabel(QStringLiteral("Numer dokumentu :"), edtNumer);
    lblNumerDok = new QLabel;
    lblNumerDok->setObjectName(QStringLiteral("lblNumerDok"));
    lblNumerDok->setFrameShape(QFrame::StyledPanel);
    lblNumerDok->setMinimumWidth(lblNumerDok->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                                 16);
    cbxDrukuj = new QCheckBox(QStringLiteral("Drukuj dokument przyjęcia"));
    cbxDrukuj->setObjectName(QStringLiteral("cbxDrukuj"));

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(edtNumer);
    numberRow->addWidget(lblNumerDok, 1);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data przyjęcia do programu :"), detData), detData);
    form->addRow(lblNumer, numberRow);
    form->addRow(QString(), cbxDrukuj);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmDataPrzyjecia::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(asset);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    // The date is set before the textChanged connection, so this does not fire updateNumber. The
    // explicit call below does the first update.
    detData->setDate(acceptance.proposedDate());
    // An asset taken over with the opening balance gets no document.
    const bool document = acceptance.documentAllowed();
    lblNumer->setEnabled(document);
    // A number can be typed only when a document is issued and numbering is not automatic.
    edtNumer->setEnabled(document && !acceptance.automaticNumbering());
    cbxDrukuj->setEnabled(document && acceptance.printAllowed());
    lblNumerDok->setEnabled(document);
    connect(detData, &QLineEdit::textChanged, this, &TfrmDataPrzyjecia::updateNumber);
    // textEdited fires only on user edits. The setText calls in updateNumber therefore do not call
    // updateNumber again.
    connect(edtNumer, &QLineEdit::textEdited, this, &TfrmDataPrzyjecia::updateNumber);
    updateNumber();
    PrepareDataEntryDialog(this);
    detData->setFocus();
}

void TfrmDataPrzyjecia::updateNumber()
{
    // The print box is disabled when there is no document or printing is not allowed. Either way
    // the label is emptied and nothing is computed.
    if (!cbxDrukuj->isEnabled()) {
        lblNumerDok->clear();
        return;
    }
    const QDate date = detData->date();
    // A partly typed, invalid date leaves both the label and the number as they were.
    if (!date.isValid())
        return;
    bool typed = false;
    // Empty or non-numeric text gives typed false and number 0. With manual numbering the edit is
    // then reset to "0", for example after the user clears it.
    const qint64 number = edtNumer->text().toLongLong(&typed);
    if (!typed && !m_acceptance.automaticNumbering())
        edtNumer->setText(QStringLiteral("0"));
    try {
        const SingleAcceptance::ShownNumber shown = m_acceptance.shownNumber(date, number);
        if (m_acceptance.automaticNumbering())
            edtNumer->setText(shown.text.isEmpty() ? QString() : QString::number(shown.number));
        lblNumerDok->setText(shown.text);
    } catch (const VornError& e) {
        // The label is cleared so it shows no number that may no longer hold.
        lblNumerDok->clear();
        m_acceptance.run().messages().error(e);
    }
}

void TfrmDataPrzyjecia::confirm()
{
    SingleAcceptance::Input input;
    input.date = detData->date();
    // Empty text becomes 0. The text is read even when the edit is disabled.
    input.typedNumber = edtNumer->text().toLongLong();
    try {
        const SingleAcceptance::Outcome out = m_acceptance.Accept(input);
        if (out.accepted) {
            QDialog::accept();
            return;
        }
        (out.focus == AcceptanceField::Number ? static_cast<QWidget*>(edtNumer)
                                              : static_cast<QWidget*>(detData))
            ->setFocus();
    } catch (const VornError& e) {
        m_acceptance.run().messages().error(e);
    }
}

} // namespace vorn
