/*
 * Collects the data of one asset sale and hands it to AssetSale for confirmation. The constructor
 * builds the fields, caps the invoice and KSeF edits at their stored lengths and starts the date
 * at the sale's proposed date. confirm packs the trimmed inputs into a SaleInput, calls Confirm
 * and keeps the returned outcome. A saved outcome closes the dialog as accepted. A VornError is
 * reported and changes nothing, and any other refusal moves focus to the field the outcome names.
 */
#include "ui/operations/TfrmSprzedazSrodka.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/operations/DisposalDialogParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The event keeps the invoice number in DOKUMENT, thirty characters long.
constexpr int kInvoiceLength = 30;
// The KSeF number of an invoice: NIP-RRRRMMDD-XXXXXX-XXXXXX-XX.
constexpr int kKsefLength = 36;

} // namespace

TfrmSprzedazSrodka::TfrmSprzedazSrodka(AssetSale& sale, QWidget* parent)
    : QDialog(parent), m_sale(sale)
{
    setObjectName(QStringLiteral("frmSprzedazSrodka"));
    setWindowTitle(kCaption);

    detData = DisposalDateField(QStringLiteral("Data sprzedaży"));
    edtNumerFaktury = new QLineEdit;
    edtNumerFaktury->setObjectName(QStringLiteral("edtNumerFaktury"));
    // Typing past thirty characters is blocked in the edit, so an over-long number never reaches
    // Confirm.
    edtNumerFaktury->setMaxLength(kInvoiceLength);
    edtNumerFaktury->setMinimumWidth(
        edtNumerFaktury->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);

    cmbPrzyczyna = RemovalReasonField();
    edtNumerKsef = new QLineEdit;
    edtNumerKsef->setObjectName(QStringLiteral("edtNumerKsef"));
    // Only the upper bound is enforced here; shorter text is not blocked by the edit.
    edtNumerKsef->setMaxLength(kKsefLength);

    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data sprzedaży :"), detData), detData);
    form->addRow(FieldLabel(QStringLiteral("Numer faktury sprzedaży :"), edtNumerFaktury),
                 edtNumerFaktury);
    form->addRow(FieldLabel(QStringLiteral("Przyczyna wykreślenia :"), cmbPrzyczyna), cmbPrzyczyna);
    form->addRow(FieldLabel(QStringLiteral("Numer KSeF faktury :"), edtNumerKsef), edtNumerKsef);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmSprzedazSrodka::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DisposedAssetBox(sale.facts()));
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    detData->setDate(sale.proposedDate());
    PrepareDataEntryDialog(this);
    detData->setFocus();
}

void TfrmSprzedazSrodka::confirm()
{
    try {
        // Trimming makes a number of blanks alone count as empty.
        SaleInput input{detData->date(), edtNumerFaktury->text().trimmed()};
        input.removalReason = cmbPrzyczyna->currentData().toString();
        input.ksefNumber = edtNumerKsef->text().trimmed();
        // Stored before the saved check, so outcome() still reports a refusal to callers and tests
        // after confirm returns.
        m_outcome = m_sale.Confirm(input);
        if (m_outcome.saved) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_sale.run().messages().error(e);
        // If Confirm threw, m_outcome keeps its previous value, so returning here avoids moving
        // focus on a stale result.
        return;
    }
    // A refusal of a sale is about its date, or about its KSeF number when the date passed.
    FocusField(m_outcome.focus == DisposalField::Date ? static_cast<QWidget*>(detData)
                                                      : static_cast<QWidget*>(edtNumerKsef));
}

} // namespace vorn
