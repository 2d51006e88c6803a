/*
 * Builds a small dialog with one right-aligned amount field filled from the given amount. On
 * confirm it hands the typed text to the apply callback. The dialog closes as Accepted only when
 * the callback returns true; otherwise it stays open.
 */
#include "ui/plans/TfrmEdPlanAmort.h"

#include "common/Money.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmEdPlanAmort::TfrmEdPlanAmort(double amount, Apply apply, QWidget* parent)
    : QDialog(parent), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("frmEdPlanAmort"));
    setWindowTitle(QStringLiteral("PLAN AMORTYZACJI - EDYCJA"));
    edtKwota = new QLineEdit(FormatAmountEdit(amount));
    edtKwota->setObjectName(QStringLiteral("edtKwota"));
    edtKwota->setAlignment(Qt::AlignRight);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Kwota :"), edtKwota), edtKwota);
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmEdPlanAmort::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
    PrepareDataEntryDialog(this);
    // Selecting the whole prefilled amount lets the first key typed replace it.
    edtKwota->setFocus();
    edtKwota->selectAll();
}

void TfrmEdPlanAmort::confirm()
{
    if (m_apply(edtKwota->text())) {
        accept();
        return;
    }
    // The refused text is selected again, so the user can retype it at once without clearing the
    // field first.
    edtKwota->setFocus();
    edtKwota->selectAll();
}

} // namespace vorn
