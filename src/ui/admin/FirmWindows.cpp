/*
 * Builds the two firm dialogs of the administrator: the list of the module's firms and the editor
 * of one firm. The list reads the firms from the firm register into rows keyed by number. It opens
 * the editor with 0 for a new firm or with the chosen number, opens the rights dialog for the
 * chosen firm, and reloads after an accepted edit. The editor fills its fields from the register
 * and from the firm's KŚT settings, gathers the identity fields through the shared field table,
 * and hands the names and identity back to the register on confirmation. Each database step opens
 * its own admin connection inside RunTold, whose result decides whether a dialog closes.
 */
#include "ui/admin/FirmWindows.h"

#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "shell/FirmIdentityRecord.h"
#include "store/Database.h"
#include "ui/DialogButtons.h"
#include "ui/admin/RightsDialog.h"
#include "ui/grid/DataEntryDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

TfrmFirma::TfrmFirma(AdminPlace place, int number, QWidget* parent)
    : QDialog(parent), m_place(std::move(place)), m_new(number == 0)
{
    setObjectName(QStringLiteral("frmFirma"));
    setWindowTitle(m_new ? QStringLiteral("NOWA FIRMA") : QStringLiteral("DANE FIRMY"));
    edtNumer = new QSpinBox;
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    // Zero cannot be typed here because the constructor reads number 0 as a new firm.
    edtNumer->setRange(1, 99999);
    edtNazwaPelna = new QLineEdit;
    edtNazwaPelna->setObjectName(QStringLiteral("edtNazwaPelna"));
    edtNazwaPelna->setMaxLength(120);
    edtNazwaSkrocona = new QLineEdit;
    edtNazwaSkrocona->setObjectName(QStringLiteral("edtNazwaSkrocona"));
    edtNazwaSkrocona->setMaxLength(100);
    cbTabelaKST = new QComboBox;
    cbTabelaKST->setObjectName(QStringLiteral("cbTabelaKST"));
    for (const ClassificationVersion& v : ClassificationVersions())
        cbTabelaKST->addItem(v.name);
    // A non-editable combo box only moves to a text it already holds. If the version list has no
    // such name, the first version stays selected.
    cbTabelaKST->setCurrentText(KstIni::kTable2016);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Numer firmy:"), edtNumer);
    form->addRow(QStringLiteral("Nazwa &pełna:"), edtNazwaPelna);
    form->addRow(QStringLiteral("Nazwa &skrócona:"), edtNazwaSkrocona);
    form->addRow(QStringLiteral("&Tabela KŚT:"), cbTabelaKST);
    grpJpk = new QGroupBox(QStringLiteral("Dane do JPK_ST_KR"));
    grpJpk->setObjectName(QStringLiteral("grpJpk"));
    m_jpkFields = new QFormLayout(grpJpk);
    // The JPK edits must exist before showIdentity() runs below, because it fills only the edits
    // it finds in m_jpkEdits.
    addJpkFields();

    if (!m_new) {
        edtNumer->setValue(number);
        // An existing firm keeps its number, which confirm() passes to change() inside NewFirm.
        edtNumer->setEnabled(false);
        // The table is the firm's own choice, made in the program ("Wybór tabeli KŚT").
        cbTabelaKST->setCurrentText(KstIni(m_place.installation.root(), number).tableChoice());
        cbTabelaKST->setEnabled(false);
        RunTold(m_place.messages, [&] {
            auto admin = m_place.installation.openAdmin();
            const Row firm = admin::FirmRegister(m_place.installation, *admin).require(number);
            // The stored names are trimmed, so padding in the columns does not reach the edits.
            edtNazwaPelna->setText(firm.str(QStringLiteral("NAZWAPELNA")).trimmed());
            edtNazwaSkrocona->setText(firm.str(QStringLiteral("NAZWASKROCONA")).trimmed());
            showIdentity(FirmIdentityOf(firm));
        });
    }
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmFirma::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grpJpk);
    layout->addLayout(buttons.row);
    resize(520, 0);
    PrepareDataEntryDialog(this);
}

int TfrmFirma::number() const
{
    return edtNumer->value();
}

void TfrmFirma::addJpkFields()
{
    // Each identity field except the full name gets one edit, keyed by its option, because the
    // full name is edited in edtNazwaPelna above. The object name is "edt" plus the column, so a
    // column X gives edtX, and the label gets a colon.
    for (const FirmIdentityField& f : FirmIdentityFields()) {
        if (f.member == &FirmIdentity::fullName)
            continue;
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edt") + f.column);
        edit->setMaxLength(f.length);
        m_jpkFields->addRow(f.label + QLatin1Char(':'), edit);
        m_jpkEdits.insert(f.option, edit);
    }
}

void TfrmFirma::showIdentity(const FirmIdentity& firm)
{
    // Walks the same field table and writes each member through its pointer-to-member. Fields
    // without an edit, the full name among them, are skipped because value() gives nullptr for a
    // missing key.
    for (const FirmIdentityField& f : FirmIdentityFields())
        if (QLineEdit* edit = m_jpkEdits.value(f.option))
            edit->setText(firm.*f.member);
}

FirmIdentity TfrmFirma::typedIdentity() const
{
    // Starts from a default FirmIdentity, so the full name, which has no edit here, keeps its
    // default value; the full name reaches the register separately inside NewFirm.
    FirmIdentity firm;
    for (const FirmIdentityField& f : FirmIdentityFields())
        if (QLineEdit* edit = m_jpkEdits.value(f.option))
            firm.*f.member = edit->text();
    return firm;
}

void TfrmFirma::confirm()
{
    // Opens one connection per confirmation. A failure in add() or change() leaves done false, so
    // the dialog stays open for correction.
    const bool done = RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        admin::FirmRegister firms(m_place.installation, *admin);
        // The table text is passed in both cases; for an existing firm the box is disabled and
        // shows the stored choice.
        const admin::NewFirm names{number(), edtNazwaPelna->text(), edtNazwaSkrocona->text(),
                                   cbTabelaKST->currentText()};
        if (m_new)
            firms.add(names, typedIdentity());
        else
            firms.change(names, typedIdentity());
    });
    if (done)
        accept();
}

TfrmFirmy::TfrmFirmy(AdminPlace place, QWidget* parent) : QDialog(parent), m_place(std::move(place))
{
    setObjectName(QStringLiteral("frmFirmy"));
    setWindowTitle(QStringLiteral("FIRMY"));
    lstFirmy = new QTreeWidget;
    lstFirmy->setObjectName(QStringLiteral("lstFirmy"));
    lstFirmy->setRootIsDecorated(false);
    lstFirmy->setHeaderLabels(
        {QStringLiteral("Numer"), QStringLiteral("Nazwa skrócona"), QStringLiteral("Nazwa pełna")});
    lstFirmy->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstFirmy->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* btnDodaj = new QPushButton(QStringLiteral("&Dodaj"));
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnEdytuj = new QPushButton(QStringLiteral("&Edytuj"));
    btnEdytuj->setObjectName(QStringLiteral("btnEdytuj"));
    btnUprawnienia = new QPushButton(QStringLiteral("&Uprawnienia"));
    btnUprawnienia->setObjectName(QStringLiteral("btnUprawnienia"));
    auto* btnZamknij = new QPushButton(QStringLiteral("&Zamknij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnDodaj, &QPushButton::clicked, this, &TfrmFirmy::addFirm);
    connect(btnEdytuj, &QPushButton::clicked, this, &TfrmFirmy::editFirm);
    connect(btnUprawnienia, &QPushButton::clicked, this, &TfrmFirmy::firmRights);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(lstFirmy, &QTreeWidget::itemDoubleClicked, this, &TfrmFirmy::editFirm);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnDodaj, btnEdytuj, btnUprawnienia})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnZamknij);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstFirmy, 1);
    layout->addLayout(buttons);
    resize(720, 400);
    reload();
}

void TfrmFirmy::reload()
{
    // The current number is taken before clear() so that the cursor can return to it.
    const int current = currentNumber();
    lstFirmy->clear();
    RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        for (const Row& firm : admin::FirmRegister(m_place.installation, *admin).firmsOfModule()) {
            const int number = int(firm.integer(QStringLiteral("NUMER")));
            auto* item = new QTreeWidgetItem(lstFirmy, {QString::number(number),
                                                        firm.str(QStringLiteral("NAZWASKROCONA")),
                                                        firm.str(QStringLiteral("NAZWAPELNA"))});
            item->setData(0, Qt::UserRole, number);
            // After clear() there is no current item, so the first row takes the cursor at once
            // and a later row with the remembered number takes it over. For example, remembered 7
            // over rows 1, 3, 7 ends on 7; if 7 is gone, the cursor stays on 1.
            if (number == current || !lstFirmy->currentItem())
                lstFirmy->setCurrentItem(item);
        }
    });
    // Editing and rights need a firm under the cursor, so both buttons are disabled for an empty
    // list, while adding stays possible.
    const bool any = lstFirmy->topLevelItemCount() > 0;
    btnEdytuj->setEnabled(any);
    btnUprawnienia->setEnabled(any);
}

int TfrmFirmy::currentNumber() const
{
    const QTreeWidgetItem* item = lstFirmy->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmFirmy::addFirm()
{
    TfrmFirma dialog(m_place, 0, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    reload();
    // reload() put the old cursor back, so the new firm is found by the number the dialog kept and
    // then selected.
    for (int i = 0; i < lstFirmy->topLevelItemCount(); ++i)
        if (lstFirmy->topLevelItem(i)->data(0, Qt::UserRole).toInt() == dialog.number())
            lstFirmy->setCurrentItem(lstFirmy->topLevelItem(i));
}

void TfrmFirmy::editFirm()
{
    // 0 means no row is under the cursor. The double-click signal also reaches this method.
    if (currentNumber() == 0)
        return;
    TfrmFirma dialog(m_place, currentNumber(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TfrmFirmy::firmRights()
{
    if (currentNumber() == 0)
        return;
    // Only the firm is given, so the rights dialog starts on its first holder.
    TfrmUprawnienia dialog(m_place, RightsTarget{currentNumber(), {}, {}}, this);
    dialog.exec();
}

} // namespace vorn
