#include "ui/operations/TfrmSprzedazSrodka.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/operations/DisposalDialogParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The event keeps the invoice number in DOKUMENT, thirty characters long.
constexpr int kInvoiceLength = 30;

} // namespace

TfrmSprzedazSrodka::TfrmSprzedazSrodka(AssetSale& sale, QWidget* parent)
    : QDialog(parent), m_sale(sale)
{
    setObjectName(QStringLiteral("frmSprzedazSrodka"));
    setWindowTitle(kCaption);

    detData = DisposalDateField(QStringLiteral("Data sprzedaży"));
    edtNumerFaktury = new QLineEdit;
    edtNumerFaktury->setObjectName(QStringLiteral("edtNumerFaktury"));
    edtNumerFaktury->setMaxLength(kInvoiceLength);
    edtNumerFaktury->setMinimumWidth(
        edtNumerFaktury->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);

    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data sprzedaży :"), detData), detData);
    form->addRow(FieldLabel(QStringLiteral("Numer faktury sprzedaży :"), edtNumerFaktury),
                 edtNumerFaktury);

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
        m_outcome = m_sale.Confirm({detData->date(), edtNumerFaktury->text().trimmed()});
        if (m_outcome.saved) {
            QDialog::accept();
            return;
        }
    } catch (const VornError& e) {
        m_sale.run().messages().error(e);
        return;
    }
    // Every refusal of a sale is about its date.
    FocusField(detData);
}

} // namespace vorn
