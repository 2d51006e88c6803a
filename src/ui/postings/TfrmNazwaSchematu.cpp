/*
 * A modal dialog that asks for a posting scheme's name, either for a new scheme (no id) or to
 * rename an existing one. confirm() hands the name to SchemeEditing and closes only when that
 * gives back a saved id, which savedScheme() then returns. Closing without saving needs an extra
 * answer from the user.
 */
#include "ui/postings/TfrmNazwaSchematu.h"

#include "common/Messages.h"
#include "postings/PostingSchemes.h"
#include "shell/EditorModes.h"
#include "store/SaveOperation.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmNazwaSchematu::TfrmNazwaSchematu(const Workplace& workplace, std::optional<qint64> scheme,
                                     const QString& name, QWidget* parent)
    : QDialog(parent), m_workplace(workplace), m_scheme(scheme)
{
    setObjectName(QStringLiteral("frmNazwaSchematu"));
    // The caption suffix shows edit mode when an existing scheme id is given and new mode
    // otherwise.
    setWindowTitle(QStringLiteral("NAZWA SCHEMATU") +
                   EditorCaptionSuffix(scheme ? EditorMode::Edit : EditorMode::New, false));
    edtNazwa = new QLineEdit(name);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    edtNazwa->setMaxLength(20); // NAZWA_WZORCA
    edtNazwa->setToolTip(QStringLiteral("Nazwa schematu widoczna podczas eksportu"));
    QLabel* label = FieldLabel(QStringLiteral("Nazwa schematu :"), edtNazwa);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edtNazwa, 1);
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmNazwaSchematu::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    resize(380, sizeHint().height());
}

void TfrmNazwaSchematu::confirm()
{
    SchemeEditing editing(m_workplace);
    // An empty optional from saveScheme means the name was refused; the dialog stays open with the
    // focus on the name so it can be corrected.
    m_saved = editing.saveScheme(m_scheme, edtNazwa->text());
    if (m_saved)
        QDialog::accept();
    else
        edtNazwa->setFocus();
}

// Escape, the close button and "&Anuluj" all reach reject(); the dialog closes only when the user
// answers yes, and the default answer is no.
void TfrmNazwaSchematu::reject()
{
    if (m_workplace.messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
        QDialog::reject();
}

} // namespace vorn
