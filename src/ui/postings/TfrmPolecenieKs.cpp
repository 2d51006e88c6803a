/*
 * A modal dialog in which the user sets the number, issue date, posting date and posting scheme of
 * an accounting order offered by an OrderDraft. The constructor fills the fields from
 * draft.proposal() and links the number and issue date to updateNumber(), which asks the draft for
 * the document number the two give and shows it beside the number field. editScheme() opens the
 * schemes window through the replaceable chooseScheme function and then reloads the scheme list,
 * because schemes may have been changed there. confirm() gathers the fields into an OrderInput and
 * passes it to OrderDraft::Confirm, whose answer either accepts the dialog or names the field to
 * focus. OrderDialogWindow runs the dialog modally and turns its result into an OrderDialogResult.
 */
#include "ui/postings/TfrmPolecenieKs.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "postings/AccountingOrders.h"
#include "store/Workplace.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"
#include "ui/postings/TfrmSchemat.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmPolecenieKs::TfrmPolecenieKs(OrderDraft& draft, QWidget* parent)
    : QDialog(parent), m_draft(draft)
{
    setObjectName(QStringLiteral("frmPolecenieKs"));
    setWindowTitle(kCaption);

    edtNumer = new QLineEdit;
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    // The validator accepts only digits from 0 up to 999999999, and the field is sized to about
    // twelve digit widths.
    edtNumer->setValidator(new QIntValidator(0, 999999999, edtNumer));
    edtNumer->setMaximumWidth(edtNumer->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
    lblNumerDok = new QLabel;
    lblNumerDok->setObjectName(QStringLiteral("lblNumerDok"));
    lblNumerDok->setFrameShape(QFrame::StyledPanel);
    lblNumerDok->setMinimumWidth(lblNumerDok->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                                 14);
    detDataWyst = new DateField(QStringLiteral("detDataWyst"));
    detDataKsieg = new DateField(QStringLiteral("detDataKsieg"));
    cbxWzorzec = new QComboBox;
    cbxWzorzec->setObjectName(QStringLiteral("cbxWzorzec"));
    cbxWzorzec->setMinimumWidth(cbxWzorzec->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    btnWzorzec = new QPushButton(QStringLiteral("..."));
    btnWzorzec->setObjectName(QStringLiteral("btnWzorzec"));
    btnWzorzec->setToolTip(QStringLiteral("Edycja wzorca (Ctrl+W)"));
    // The button never takes the focus, so tabbing skips it; from the keyboard the scheme editor
    // is reached with Ctrl+W.
    btnWzorzec->setFocusPolicy(Qt::NoFocus);
    btnWzorzec->setMaximumWidth(btnWzorzec->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                                16);
    cbxDrukuj = new QCheckBox(QStringLiteral("&Drukuj polecenie księgowania"));
    cbxDrukuj->setObjectName(QStringLiteral("cbxDrukuj"));
    // Aggregated lines are not offered: the box stays hidden and changes nothing.
    cbxAgreguj = new QCheckBox(QStringLiteral("&Agreguj pozycje"));
    cbxAgreguj->setObjectName(QStringLiteral("cbxAgreguj"));
    cbxAgreguj->hide();

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(edtNumer);
    numberRow->addWidget(lblNumerDok, 1);
    auto* schemeRow = new QHBoxLayout;
    schemeRow->addWidget(cbxWzorzec, 1);
    schemeRow->addWidget(btnWzorzec);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Numer dokumentu : "), edtNumer), numberRow);
    form->addRow(FieldLabel(QStringLiteral("Data wystawienia PK :"), detDataWyst), detDataWyst);
    form->addRow(FieldLabel(QStringLiteral("Data księgowania PK :"), detDataKsieg), detDataKsieg);
    form->addRow(FieldLabel(QStringLiteral("Wzorzec księgowań :"), cbxWzorzec), schemeRow);
    form->addRow(QString(), cbxDrukuj);
    form->addRow(QString(), cbxAgreguj);

    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie PK"));
    buttons.cancel->setToolTip(QStringLiteral("Anulowanie operacji"));
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmPolecenieKs::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    auto* edit = new QAction(QStringLiteral("Edycja Wzorca"), this);
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // The shortcut works wherever the focus is inside the dialog, and the same action is also
    // listed in the dialog's context menu.
    edit->setShortcutContext(Qt::WindowShortcut);
    addAction(edit);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(edit, &QAction::triggered, this, &TfrmPolecenieKs::editScheme);
    connect(btnWzorzec, &QPushButton::clicked, this, &TfrmPolecenieKs::editScheme);

    // By default this runs TfrmSchemat in choosing mode and returns an empty optional when that
    // window is cancelled; tests replace it with a fixed answer.
    chooseScheme = [this]() -> std::optional<qint64> {
        TfrmSchemat schemes(m_draft.place(), TfrmSchemat::Mode::Choosing, this);
        if (schemes.exec() != QDialog::Accepted)
            return std::nullopt;
        return schemes.chosenScheme();
    };

    const OrderInput proposal = draft.proposal();
    edtNumer->setText(proposal.number);
    // With automatic numbering the draft decides the number, so the field only shows it and cannot
    // be edited.
    edtNumer->setEnabled(!draft.automaticNumbering());
    detDataWyst->setDate(proposal.issueDate);
    detDataKsieg->setDate(proposal.postingDate);
    cbxDrukuj->setChecked(proposal.print);
    for (const PostingScheme& s : draft.schemes())
        cbxWzorzec->addItem(s.name, s.id);
    if (proposal.scheme)
        cbxWzorzec->setCurrentIndex(cbxWzorzec->findData(*proposal.scheme));
    connect(edtNumer, &QLineEdit::textEdited, this, &TfrmPolecenieKs::updateNumber);
    // DateField is a QLineEdit, so any change to the issue date text recomputes the shown number,
    // as typing into the number field does.
    connect(detDataWyst, &QLineEdit::textChanged, this, &TfrmPolecenieKs::updateNumber);
    updateNumber();
    PrepareDataEntryDialog(this);
    // Automatic numbers need no typing: the user starts at the issue date.
    (draft.automaticNumbering() ? detDataWyst : edtNumer)->setFocus();
}

void TfrmPolecenieKs::updateNumber()
{
    const QDate issue = detDataWyst->date();
    // An incomplete or invalid issue date leaves the number and label as they are until the date
    // is valid.
    if (!issue.isValid())
        return;
    bool typed = false;
    edtNumer->text().toLongLong(&typed);
    // With manual numbering, an empty number field is replaced by "0" so the draft always gets a
    // number to work with; for example, clearing the field and then changing the date shows "0".
    if (!typed && !m_draft.automaticNumbering())
        edtNumer->setText(QStringLiteral("0"));
    try {
        const OrderDraft::ShownNumber shown = m_draft.shownNumber(edtNumer->text(), issue);
        // In automatic mode the field mirrors the number the draft chose, and it is cleared when
        // the draft shows no text for it.
        if (m_draft.automaticNumbering())
            edtNumer->setText(shown.text.isEmpty() ? QString() : QString::number(shown.number));
        lblNumerDok->setText(shown.text);
    } catch (const VornError& e) {
        lblNumerDok->clear();
        m_draft.place().messages.error(e);
    }
}

void TfrmPolecenieKs::loadSchemes(std::optional<qint64> select)
{
    cbxWzorzec->clear();
    // Reads the schemes again from the firm's store rather than from the draft's list, so schemes
    // added or renamed in the schemes window appear.
    for (const PostingScheme& s : PostingSchemes(m_draft.place().firm).schemes())
        cbxWzorzec->addItem(s.name, s.id);
    if (select)
        cbxWzorzec->setCurrentIndex(cbxWzorzec->findData(*select));
}

void TfrmPolecenieKs::editScheme()
{
    // currentData() is an invalid QVariant when no scheme is selected, and then nothing is
    // reselected after a cancelled choice.
    const QVariant before = cbxWzorzec->currentData();
    try {
        const std::optional<qint64> chosen = chooseScheme();
        // The schemes may have been changed there; the list follows.
        loadSchemes(chosen ? chosen
                           : (before.isValid() ? std::optional<qint64>(before.toLongLong())
                                               : std::nullopt));
    } catch (const VornError& e) {
        m_draft.place().messages.error(e);
    }
    cbxWzorzec->setFocus();
}

void TfrmPolecenieKs::confirm()
{
    OrderInput in;
    in.number = edtNumer->text();
    in.issueDate = detDataWyst->date();
    in.postingDate = detDataKsieg->date();
    // A box with no current item leaves in.scheme empty, so the draft decides whether a missing
    // scheme is allowed.
    if (cbxWzorzec->currentIndex() >= 0)
        in.scheme = cbxWzorzec->currentData().toLongLong();
    in.print = cbxDrukuj->isChecked();
    try {
        switch (m_draft.Confirm(in)) {
        case OrderField::None:
            QDialog::accept();
            return;
        case OrderField::Number:
            (edtNumer->isEnabled() ? static_cast<QWidget*>(edtNumer) : detDataWyst)->setFocus();
            return;
        case OrderField::IssueDate:
            detDataWyst->setFocus();
            return;
        case OrderField::PostingDate:
            detDataKsieg->setFocus();
            return;
        case OrderField::Scheme:
            cbxWzorzec->setFocus();
            return;
        }
    } catch (const VornError& e) {
        m_draft.place().messages.error(e);
    }
}

OrderDialogResult OrderDialogWindow::Show(OrderDraft& draft)
{
    TfrmPolecenieKs dialog(draft, m_parent);
    // Made is reported only when confirm() accepted the dialog; every other way of closing it
    // counts as cancelled.
    return dialog.exec() == QDialog::Accepted ? OrderDialogResult::Made
                                              : OrderDialogResult::Cancelled;
}

} // namespace vorn
