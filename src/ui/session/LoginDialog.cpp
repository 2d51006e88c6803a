/*
 * Collects an identifier and a password for the LoginPrompt interface. ask() calls prepare() to
 * empty both fields, runs the dialog modally, and copies the texts out only when the dialog is
 * accepted. The confirm button goes through confirm, which refuses a blank identifier. The
 * identifier is upper-cased as it is typed, and both fields are capped at kMaxLength characters.
 */
#include "ui/session/LoginDialog.h"

#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmLogin::TfrmLogin(UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("IDENTYFIKACJA UŻYTKOWNIKA"));
    auto* module = new QLabel(QStringLiteral("Ewidencja i Amortyzacja Środków Trwałych"));
    module->setObjectName(QStringLiteral("lblModul"));
    QFont bold = module->font();
    bold.setBold(true);
    module->setFont(bold);
    // The label is kept so setModuleName can replace its text later.
    m_module = module;

    edtIdentyfikator = new QLineEdit;
    edtIdentyfikator->setObjectName(QStringLiteral("edtIdentyfikator"));
    edtIdentyfikator->setMaxLength(kMaxLength);
    // textEdited fires only for user edits, not for setText, so rewriting the text here does not
    // call this handler again. The cursor is saved and restored because setText would move it to
    // the end.
    connect(edtIdentyfikator, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = edtIdentyfikator->cursorPosition();
        edtIdentyfikator->setText(text.toUpper());
        edtIdentyfikator->setCursorPosition(cursor);
    });
    edtHaslo = new QLineEdit;
    edtHaslo->setObjectName(QStringLiteral("edtHaslo"));
    edtHaslo->setMaxLength(kMaxLength);
    edtHaslo->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Identyfikator:"), edtIdentyfikator), edtIdentyfikator);
    form->addRow(FieldLabel(QStringLiteral("Hasło:"), edtHaslo), edtHaslo);

    const DialogButtons buttons = MakeDialogButtons(this);
    btnZatwierdz = buttons.confirm;
    btnAnuluj = buttons.cancel;
    connect(btnZatwierdz, &QPushButton::clicked, this, &TfrmLogin::confirm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(module);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
}

void TfrmLogin::prepare()
{
    edtIdentyfikator->clear();
    edtHaslo->clear();
    edtIdentyfikator->setFocus();
}

void TfrmLogin::confirm()
{
    // trimmed() makes an identifier of blanks count as empty; an empty password is allowed.
    if (edtIdentyfikator->text().trimmed().isEmpty()) {
        m_messages.information(QStringLiteral("Należy podać identyfikator użytkownika."));
        edtIdentyfikator->setFocus();
        return;
    }
    accept();
}

void TfrmLogin::setModuleName(const QString& name)
{
    m_module->setText(name);
}

bool TfrmLogin::ask(QString* identifier, QString* password)
{
    prepare();
    if (exec() != QDialog::Accepted)
        return false;
    *identifier = edtIdentyfikator->text();
    *password = edtHaslo->text();
    return true;
}

} // namespace vorn
