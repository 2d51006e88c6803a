/*
 * Builds the value-revaluation dialog from the operation's form and hands what the user typed back
 * to Revaluation::Confirm. The two dates and the tax box's enabling come from the form, and the
 * table list holds the form's table names after a blank first entry. Each change of text in the
 * coefficient or new-value edit reruns updateFields, so the enabled fields always match what is
 * typed. On confirm, only enabled fields are read, and a number that will not parse stops
 * everything before the operation is called. A refusal moves the focus to the field the outcome
 * names; a thrown VornError is shown and the dialog stays open.
 */
#include "ui/operations/TfrmAktualizacja.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "operations/Revaluation.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QLineEdit* numberEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Caps the edit at the width of 18 zeros in its own font.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
    return edit;
}

} // namespace

TfrmAktualizacja::TfrmAktualizacja(Revaluation& revaluation, QWidget* parent)
    : QDialog(parent), m_revaluation(revaluation)
{
    setObjectName(QStringLiteral("frmAktualizacja"));
    setWindowTitle(kCaption);
    const RevaluationForm& f = revaluation.form();

    detDataOperacji = new DateField(QStringLiteral("detDataOperacji"));
    detDataAktualizacji = new DateField(QStringLiteral("detDataAktualizacji"));
    cbxTabela = new QComboBox;
    cbxTabela->setObjectName(QStringLiteral("cbxTabela"));
    cbxTabela->setEditable(true);
    cbxTabela->setInsertPolicy(QComboBox::NoInsert);
    // The blank first entry lets no table be chosen. Because the list is editable with NoInsert,
    // typed text is read through currentText but is never added as a new entry.
    cbxTabela->addItem(QString());
    for (const Row& t : f.tables)
        cbxTabela->addItem(t.str(QStringLiteral("NAZWA")));
    edtWspolczynnik = numberEdit(QStringLiteral("edtWspolczynnik"));
    edtNowaWartosc = numberEdit(QStringLiteral("edtNowaWartosc"));
    cbxPodatkowa = new QCheckBox(QStringLiteral("Aktualizacja podatkowa"));
    cbxPodatkowa->setObjectName(QStringLiteral("cbxPodatkowa"));

    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Data operacji :"), detDataOperacji), detDataOperacji);
    form->addRow(FieldLabel(QStringLiteral("Data aktualizacji :"), detDataAktualizacji),
                 detDataAktualizacji);
    form->addRow(FieldLabel(QStringLiteral("Tabela aktualizacji :"), cbxTabela), cbxTabela);
    form->addRow(FieldLabel(QStringLiteral("Współczynnik :"), edtWspolczynnik), edtWspolczynnik);
    form->addRow(FieldLabel(QStringLiteral("Nowa wartość :"), edtNowaWartosc), edtNowaWartosc);
    form->addRow(QString(), cbxPodatkowa);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmAktualizacja::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    detDataOperacji->setDate(f.operationDate);
    detDataAktualizacji->setDate(f.revaluationDate);
    cbxPodatkowa->setEnabled(f.taxEnabled);
    // These connections come after the dates are set and before anything is typed, so the explicit
    // call below is what sets the first enabling.
    connect(edtWspolczynnik, &QLineEdit::textChanged, this, &TfrmAktualizacja::updateFields);
    connect(edtNowaWartosc, &QLineEdit::textChanged, this, &TfrmAktualizacja::updateFields);
    updateFields();
    PrepareDataEntryDialog(this);
    detDataOperacji->setFocus();
}

// A coefficient typed disables the table and the new value; a new value typed disables the
// coefficient and the table.
void TfrmAktualizacja::updateFields()
{
    // Whitespace alone counts as not typed, because the text is trimmed before the emptiness test.
    const RevaluationFields fields =
        RevaluationFieldsEnabled(m_revaluation.form(), !edtWspolczynnik->text().trimmed().isEmpty(),
                                 !edtNowaWartosc->text().trimmed().isEmpty());
    cbxTabela->setEnabled(fields.table);
    edtWspolczynnik->setEnabled(fields.coefficient);
    edtNowaWartosc->setEnabled(fields.newValue);
}

bool TfrmAktualizacja::readNumber(QLineEdit* edit, std::optional<double>* value)
{
    // Reset first, so a disabled or empty edit leaves the value unset. Returning true then means
    // nothing to read, not a failure.
    value->reset();
    const QString text = edit->text().trimmed();
    if (!edit->isEnabled() || text.isEmpty())
        return true;
    double v = 0;
    if (ParseAmount(text, &v)) {
        *value = v;
        return true;
    }
    // The bad edit takes the focus and false stops confirm before the operation runs.
    m_revaluation.run().messages().error(QStringLiteral("Błędna wartość."));
    edit->setFocus();
    return false;
}

void TfrmAktualizacja::confirm()
{
    RevaluationInput input;
    input.date = detDataOperacji->date();
    input.revaluationDate = detDataAktualizacji->date();
    // A disabled table leaves input.table at its default, so a table name still showing in the box
    // is ignored.
    if (cbxTabela->isEnabled())
        input.table = cbxTabela->currentText().trimmed();
    // A box the form disabled never counts, even if it shows as checked.
    input.tax = cbxPodatkowa->isEnabled() && cbxPodatkowa->isChecked();
    // The coefficient is read first. If it fails, the new value is not read and Confirm is never
    // reached.
    if (!readNumber(edtWspolczynnik, &input.coefficient) ||
        !readNumber(edtNowaWartosc, &input.newValue))
        return;
    try {
        const RevaluationOutcome out = m_revaluation.Confirm(input);
        if (out.saved) {
            QDialog::accept();
            return;
        }
        switch (out.focus) {
        case RevaluationFocus::Table:
            (cbxTabela->isEnabled() ? static_cast<QWidget*>(cbxTabela)
                                    : static_cast<QWidget*>(edtWspolczynnik))
                ->setFocus();
            break;
        case RevaluationFocus::Coefficient:
            edtWspolczynnik->setFocus();
            break;
        case RevaluationFocus::NewValue:
            edtNowaWartosc->setFocus();
            break;
        // Both a date refusal and no named field send the focus to the operation date.
        case RevaluationFocus::Date:
        case RevaluationFocus::None:
            detDataOperacji->setFocus();
            break;
        }
    } catch (const VornError& e) {
        // The error is shown and nothing is focused, so the dialog stays open as it was.
        m_revaluation.run().messages().error(e);
    }
}

} // namespace vorn
