/*
 * Edits the purchase documents kept on an asset card, through two dialogs. TfrmWyborDowodu lists
 * the card's documents by number. It opens TfrmDowodZakupu to add or edit one, handing it a
 * callback into the card: the card's add or edit call either stores the texts or returns a refusal
 * message. After each change the list is rebuilt from the card, selecting a row near the one
 * changed. Choosing hands the current row's index to the card and closes. TfrmDowodZakupu keeps
 * the texts it last accepted, so leaving asks only when they were changed.
 */
#include "ui/register/PurchaseDocumentsDialog.h"

#include "common/Messages.h"
#include "register/AssetCard.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmDowodZakupu::TfrmDowodZakupu(const QString& number, const QString& remarks,
                                 UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_number(number), m_remarks(remarks)
{
    setObjectName(QStringLiteral("frmDowodZakupu"));
    setWindowTitle(purchasetext::kEditorCaption);
    edtNumer = new QLineEdit(number);
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    edtNumer->setMaxLength(20);
    edtUwagi = new QLineEdit(remarks);
    edtUwagi->setObjectName(QStringLiteral("edtUwagi"));
    edtUwagi->setMaxLength(100);
    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Numer dowodu :"), edtNumer), edtNumer);
    form->addRow(FieldLabel(QStringLiteral("Uwagi :"), edtUwagi), edtUwagi);
    const DialogButtons buttons = MakeDialogButtons(this);
    // The confirm button runs the card's check before accepting, instead of accepting directly.
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmDowodZakupu::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    setMinimumWidth(380);
    PrepareDataEntryDialog(this);
}

QString TfrmDowodZakupu::number() const
{
    return edtNumer->text();
}

QString TfrmDowodZakupu::remarks() const
{
    return edtUwagi->text();
}

void TfrmDowodZakupu::confirm()
{
    // With no callback set there is never a refusal, so any typed texts are accepted.
    const auto refusal = m_confirm ? m_confirm(number(), remarks()) : std::nullopt;
    if (refusal) {
        m_messages.error(*refusal);
        // Focus goes back to the number whichever text was refused.
        edtNumer->setFocus();
        return;
    }
    // The accepted texts become the baseline that reject compares against.
    m_number = number();
    m_remarks = remarks();
    accept();
}

void TfrmDowodZakupu::reject()
{
    // Changes are judged against the baseline, not against empty fields. For example, opened with
    // "FV/1", changed to "FV/2" and then typed back to "FV/1", it closes without asking.
    const bool unsaved = number() != m_number || remarks() != m_remarks;
    // The question defaults to No; answering No keeps the dialog open with its texts.
    if (unsaved && !m_messages.question(purchasetext::kLeaveQuestion, DefaultAnswer::No))
        return;
    QDialog::reject();
}

TfrmWyborDowodu::TfrmWyborDowodu(AssetCard& card, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_card(card), m_messages(messages)
{
    setObjectName(QStringLiteral("frmWyborDowodu"));
    setWindowTitle(purchasetext::kListCaption);
    // The asset's name is read from the card's OKRESLENIE column once, when the dialog is built.
    auto* name =
        new QLabel(purchasetext::kAssetNamePrefix + card.asset().str(QStringLiteral("OKRESLENIE")));
    name->setObjectName(QStringLiteral("lblNazwaSrodka"));
    auto* title = new QLabel(QStringLiteral("NUMER DOWODU"));
    lstDowody = new QListWidget;
    lstDowody->setObjectName(QStringLiteral("grdDowody"));
    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"));
    auto* btnNowy = new QPushButton(QStringLiteral("&Nowy"));
    btnEdycja = new QPushButton(QStringLiteral("&Edycja"));
    btnUsun = new QPushButton(QStringLiteral("&Usuń"));
    auto* btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    btnNowy->setObjectName(QStringLiteral("btnNowy"));
    btnEdycja->setObjectName(QStringLiteral("btnEdycja"));
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmWyborDowodu::choose);
    // A double click chooses the same way as the button, using the row made current by the click.
    connect(lstDowody, &QListWidget::itemDoubleClicked, this, &TfrmWyborDowodu::choose);
    connect(btnNowy, &QPushButton::clicked, this, &TfrmWyborDowodu::newDocument);
    connect(btnEdycja, &QPushButton::clicked, this, &TfrmWyborDowodu::editDocument);
    connect(btnUsun, &QPushButton::clicked, this, &TfrmWyborDowodu::removeDocument);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnWybierz, btnNowy, btnEdycja, btnUsun, btnZamknij})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(title);
    list->addWidget(lstDowody);
    auto* row = new QHBoxLayout;
    row->addLayout(list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(row);
    resize(460, 300);
    // Opens with the first document selected when there is any.
    fill(0);
}

// Rebuilds the list from the card's documents in the card's order, so row i always stands for the
// card's document i.
void TfrmWyborDowodu::fill(int current)
{
    lstDowody->clear();
    const PurchaseDocuments& docs = m_card.documents();
    for (int i = 0; i < docs.size(); ++i)
        lstDowody->addItem(docs.at(i).str(QStringLiteral("NUMER")));
    if (docs.size() > 0)
        lstDowody->setCurrentRow(std::clamp(current, 0, docs.size() - 1));
    // With no documents, the three buttons that need a row are disabled; "&Nowy" and "Za&mknij"
    // stay usable.
    const bool any = docs.size() > 0;
    btnWybierz->setEnabled(any);
    btnEdycja->setEnabled(any);
    btnUsun->setEnabled(any);
}

void TfrmWyborDowodu::newDocument()
{
    TfrmDowodZakupu editor(QString(), QString(), m_messages, this);
    editor.setConfirm([this](const QString& number, const QString& remarks) {
        // The card's answer decides: a message keeps the editor open, none lets it accept.
        return m_card.addDocument(number, remarks);
    });
    if (editor.exec() == QDialog::Accepted)
        fill(m_card.documents().size() - 1);
}

void TfrmWyborDowodu::editDocument()
{
    // -1 means no row is current, and then nothing is edited.
    const int i = lstDowody->currentRow();
    if (i < 0)
        return;
    // The row is copied, so the editor starts from the texts as they were when it opened.
    const Row doc = m_card.documents().at(i);
    TfrmDowodZakupu editor(doc.str(QStringLiteral("NUMER")), doc.str(QStringLiteral("UWAGI")),
                           m_messages, this);
    editor.setConfirm([this, i](const QString& number, const QString& remarks) {
        // The index is captured for the card's edit call. The list cannot change while the modal
        // editor is open.
        return m_card.editDocument(i, number, remarks);
    });
    if (editor.exec() == QDialog::Accepted)
        fill(i);
}

void TfrmWyborDowodu::removeDocument()
{
    const int i = lstDowody->currentRow();
    // The list is rebuilt only when the card reports the removal. Clamping in fill keeps the
    // selection in range when the last row was removed.
    if (i >= 0 && m_card.removeDocument(i))
        fill(i);
}

void TfrmWyborDowodu::choose()
{
    const int i = lstDowody->currentRow();
    if (i < 0)
        return;
    // The card records the chosen document before the dialog closes as accepted.
    m_card.chooseDocument(i);
    accept();
}

} // namespace vorn
