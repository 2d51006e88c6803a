/*
 * Builds the "ZAŁÓŻ ROK" dialog and hands a new fiscal year to FiscalYearService. The constructor
 * fills the three fields from ProposeNewYear. confirm reads the fields back into a NewYearInput
 * for CreateYear. An empty refusal accepts the dialog. Otherwise the refusal's message is shown as
 * an error or as information, and the focus moves to the field the refusal names while the dialog
 * stays open.
 */
#include "ui/session/YearEditorDialog.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/FiscalYears.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmEditRok::TfrmEditRok(FiscalYearService& years, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_years(years), m_messages(messages)
{
    setObjectName(QStringLiteral("frmEditRok"));
    setWindowTitle(QStringLiteral("ZAŁÓŻ ROK"));
    edtRok = new QLineEdit;
    edtRok->setObjectName(QStringLiteral("edtRok"));
    // The validator limits typed text to whole numbers from 1 to 9999, but an empty field can
    // still reach confirm.
    edtRok->setValidator(new QIntValidator(1, 9999, edtRok));
    edtPoczatek = new DateField(QStringLiteral("edtPoczatek"));
    edtKoniec = new DateField(QStringLiteral("edtKoniec"));
    lblPoczatek = FieldLabel(QStringLiteral("Początek roku:"), edtPoczatek);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Rok obrachunkowy:"), edtRok), edtRok);
    form->addRow(lblPoczatek, edtPoczatek);
    form->addRow(FieldLabel(QStringLiteral("Koniec roku:"), edtKoniec), edtKoniec);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmEditRok::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    // The proposal may leave rok unset, which shows as an empty field. When startEditable is
    // false, both the start date and its label are disabled, yet confirm still reads the proposed
    // start.
    const NewYearProposal proposal = m_years.ProposeNewYear();
    edtRok->setText(proposal.input.rok ? QString::number(*proposal.input.rok) : QString());
    edtPoczatek->setDate(proposal.input.start);
    edtKoniec->setDate(proposal.input.end);
    edtPoczatek->setEnabled(proposal.startEditable);
    lblPoczatek->setEnabled(proposal.startEditable);
    PrepareDataEntryDialog(this);
}

void TfrmEditRok::confirm()
{
    NewYearInput input;
    bool ok = false;
    // A year field that is empty or not a number leaves input.rok unset, so CreateYear decides how
    // to refuse it. For example, " 12 " is trimmed and parsed to 12.
    const int rok = edtRok->text().trimmed().toInt(&ok);
    if (ok)
        input.rok = rok;
    input.start = edtPoczatek->date();
    input.end = edtKoniec->date();
    try {
        const auto refusal = m_years.CreateYear(input);
        if (!refusal) {
            accept();
            return;
        }
        if (refusal->error)
            m_messages.error(refusal->message);
        else
            m_messages.information(refusal->message);
        // Any refusal field other than Rok and Start sends the focus to the end date.
        QLineEdit* field = refusal->field == YearField::Rok     ? edtRok
                           : refusal->field == YearField::Start ? edtPoczatek
                                                                : edtKoniec;
        field->setFocus();
    } catch (const VornError& e) {
        m_messages.error(e);
    }
}

} // namespace vorn
