/*
 * Builds the administrator's user dialogs: the user and group list, and the dialogs it opens for
 * one user's data, password and group membership, plus the rights dialog for a user or a group.
 * Module rights travel as strings of '0' and '1' characters in which right n is character n-1. The
 * only right edited here is the run-the-module right, set through withRight(). Each dialog reads
 * and writes through UserRegister on a connection opened for that step inside RunTold. The list
 * reloads after an accepted child dialog and keeps its cursors.
 */
#include "ui/admin/UserWindows.h"

#include "administrator/Installation.h"
#include "administrator/RightNames.h"
#include "administrator/RightsString.h"
#include "administrator/UserRegister.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "store/Database.h"
#include "ui/DialogButtons.h"
#include "ui/admin/RightsDialog.h"
#include "ui/grid/DataEntryDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Holds the number of the run-the-module right; every use subtracts one to get its character
// index.
const int kRunRight = admin::RunModuleRightName().number;

QLineEdit* passwordField(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    // Both password fields share the register's kMaxPassword limit.
    edit->setMaxLength(admin::UserRegister::kMaxPassword);
    return edit;
}

QString withRight(QString rights, int right, bool held)
{
    // Takes the string by value and returns the changed copy. Right n sets character n-1, so
    // withRight("000", 2, true) gives "010".
    rights[right - 1] = held ? QLatin1Char('1') : QLatin1Char('0');
    return rights;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("tak") : QStringLiteral("nie");
}

QPushButton* button(const QString& text, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

QTreeWidget* listOf(const QString& name, const QStringList& headers)
{
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    // Sizes every column to its content.
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

} // namespace

// A new user starts with None() plus the run right. For an existing user, the stored rights
// replace this string in the body.
TfrmUzytkownik::TfrmUzytkownik(AdminPlace place, const QString& identifier, QWidget* parent)
    : QDialog(parent), m_place(std::move(place)), m_new(identifier.isEmpty()),
      m_moduleRights(withRight(admin::RightsString::None(), kRunRight, true))
{
    setObjectName(QStringLiteral("frmUzytkownik"));
    setWindowTitle(m_new ? QStringLiteral("NOWY UŻYTKOWNIK") : QStringLiteral("DANE UŻYTKOWNIKA"));
    edtIdentyfikator = new QLineEdit;
    edtIdentyfikator->setObjectName(QStringLiteral("edtIdentyfikator"));
    // Limits the identifier to 8 characters and the name to 40.
    edtIdentyfikator->setMaxLength(8);
    edtNazwa = new QLineEdit;
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    edtNazwa->setMaxLength(40);
    chkAdministrator = new QCheckBox(QStringLiteral("&Administrator systemu"));
    chkAdministrator->setObjectName(QStringLiteral("chkAdministrator"));
    chkUruchamianie = new QCheckBox(admin::RunModuleRightName().name);
    chkUruchamianie->setObjectName(QStringLiteral("chkUruchamianie"));
    edtHaslo = passwordField(QStringLiteral("edtHaslo"));
    edtPowtorzenie = passwordField(QStringLiteral("edtPowtorzenie"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Identyfikator:"), edtIdentyfikator);
    form->addRow(QStringLiteral("&Nazwa:"), edtNazwa);
    form->addRow(QString(), chkAdministrator);
    form->addRow(QString(), chkUruchamianie);
    // Passwords are typed only for a new user; an existing user's password is changed through
    // TfrmHaslo.
    if (m_new) {
        form->addRow(QStringLiteral("&Hasło:"), edtHaslo);
        form->addRow(QStringLiteral("&Powtórz hasło:"), edtPowtorzenie);
    } else {
        edtHaslo->hide();
        edtPowtorzenie->hide();
        edtIdentyfikator->setText(identifier);
        edtIdentyfikator->setEnabled(false);
        RunTold(m_place.messages, [&] {
            auto admin = m_place.installation.openAdmin();
            const auto user = admin::UserRegister(*admin).findUser(identifier);
            // A missing user is thrown as VornError so that RunTold reports it. The name then
            // stays empty and the rights keep the new-user default.
            if (!user)
                throw VornError(
                    QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".")
                        .arg(identifier));
            edtNazwa->setText(user->str(QStringLiteral("NAZWA")).trimmed());
            chkAdministrator->setChecked(admin::IsAdministrator(*user));
            // FromStored turns the stored OPCJEAD column into the rights string that confirm()
            // builds on.
            m_moduleRights = admin::RightsString::FromStored(user->str(QStringLiteral("OPCJEAD")));
        });
    }
    // The box shows the run right's character of whichever string the constructor ended with.
    chkUruchamianie->setChecked(m_moduleRights.at(kRunRight - 1) == QLatin1Char('1'));
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmUzytkownik::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    resize(460, 0);
    PrepareDataEntryDialog(this);
}

void TfrmUzytkownik::confirm()
{
    const bool done = RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        admin::UserRegister users(*admin);
        // Only the run right's character is replaced, and the rest of the loaded rights go back
        // unchanged.
        const admin::NewUser user{
            edtIdentyfikator->text(), edtNazwa->text(), edtHaslo->text(),
            chkAdministrator->isChecked(),
            withRight(m_moduleRights, kRunRight, chkUruchamianie->isChecked())};
        if (m_new) {
            // The typed pair is checked before adding, and a mismatch throws out of the block so
            // nothing is added. Editing skips this check because its password fields are hidden.
            admin::UserRegister::CheckTypedPassword(edtHaslo->text(), edtPowtorzenie->text());
            users.addUser(user);
        } else {
            users.editUser(user);
        }
    });
    if (done)
        accept();
}

TfrmHaslo::TfrmHaslo(AdminPlace place, const QString& identifier, QWidget* parent)
    : QDialog(parent), m_place(std::move(place)), m_identifier(identifier)
{
    setObjectName(QStringLiteral("frmHaslo"));
    setWindowTitle(QStringLiteral("HASŁO UŻYTKOWNIKA %1").arg(identifier));
    edtHaslo = passwordField(QStringLiteral("edtHaslo"));
    edtPowtorzenie = passwordField(QStringLiteral("edtPowtorzenie"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Nowe hasło:"), edtHaslo);
    form->addRow(QStringLiteral("&Powtórz hasło:"), edtPowtorzenie);
    auto* btnUsun = button(QStringLiteral("&Usuń hasło"), QStringLiteral("btnUsunHaslo"));
    connect(btnUsun, &QPushButton::clicked, this, &TfrmHaslo::clearPassword);
    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.row->insertWidget(0, btnUsun);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmHaslo::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
}

void TfrmHaslo::confirm()
{
    const bool done = RunTold(m_place.messages, [&] {
        // The pair is checked before the connection opens, so a mismatch is reported without
        // touching the database.
        admin::UserRegister::CheckTypedPassword(edtHaslo->text(), edtPowtorzenie->text());
        auto admin = m_place.installation.openAdmin();
        admin::UserRegister(*admin).setPassword(m_identifier, edtHaslo->text());
    });
    if (done)
        accept();
}

void TfrmHaslo::clearPassword()
{
    // The question defaults to No, because without a password anyone can log in as this user.
    if (!m_place.messages.question(
            QStringLiteral("Czy usunąć hasło użytkownika %1? Bez hasła każdy może zalogować się "
                           "jako ten użytkownik.")
                .arg(m_identifier),
            DefaultAnswer::No))
        return;
    const bool done = RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        admin::UserRegister(*admin).setPassword(m_identifier, QString());
    });
    // Success closes the dialog as accepted, so the list reloads its password column.
    if (done)
        accept();
}

TfrmGrupyUzytkownika::TfrmGrupyUzytkownika(AdminPlace place, const QString& identifier,
                                           QWidget* parent)
    : QDialog(parent), m_place(std::move(place)), m_identifier(identifier)
{
    setObjectName(QStringLiteral("frmGrupyUzytkownika"));
    setWindowTitle(QStringLiteral("GRUPY UŻYTKOWNIKA %1").arg(identifier));
    lstGrupy = new QListWidget;
    lstGrupy->setObjectName(QStringLiteral("lstGrupy"));
    RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        admin::UserRegister users(*admin);
        // Membership is read once. Every group of the register is then listed and checked when the
        // user belongs to it.
        const QList<int> member = users.groupsOf(identifier);
        for (const Row& group : users.groups()) {
            const int number = int(group.integer(QStringLiteral("ID")));
            auto* item = new QListWidgetItem(QStringLiteral("Grupa nr %1").arg(number), lstGrupy);
            item->setData(Qt::UserRole, number);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(member.contains(number) ? Qt::Checked : Qt::Unchecked);
        }
    });
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmGrupyUzytkownika::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstGrupy);
    layout->addLayout(buttons.row);
    resize(360, 320);
    PrepareDataEntryDialog(this);
}

void TfrmGrupyUzytkownika::confirm()
{
    const bool done = RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        admin::UserRegister users(*admin);
        // Every group is written, added or removed according to its check state, whether it
        // changed or not.
        for (int i = 0; i < lstGrupy->count(); ++i) {
            const QListWidgetItem* item = lstGrupy->item(i);
            const int group = item->data(Qt::UserRole).toInt();
            if (item->checkState() == Qt::Checked)
                users.addMember(m_identifier, group);
            else
                users.removeMember(m_identifier, group);
        }
    });
    if (done)
        accept();
}

TfrmUzytkownicy::TfrmUzytkownicy(AdminPlace place, QWidget* parent)
    : QDialog(parent), m_place(std::move(place))
{
    setObjectName(QStringLiteral("frmUzytkownicy"));
    setWindowTitle(QStringLiteral("UŻYTKOWNICY"));
    lstUzytkownicy =
        listOf(QStringLiteral("lstUzytkownicy"),
               {QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"),
                QStringLiteral("Administrator"), QStringLiteral("Hasło"), QStringLiteral("Grupy")});
    lstGrupy = listOf(QStringLiteral("lstGrupy"),
                      {QStringLiteral("Numer"), QStringLiteral("Uruchamianie programu")});

    auto* usersPage = new QWidget;
    auto* userButtons = new QVBoxLayout;
    // Each row holds the label, object name and slot of one user button, so the buttons are made
    // and connected in a single loop.
    const struct
    {
        const char* text;
        const char* name;
        void (TfrmUzytkownicy::*slot)();
    } userActions[] = {{"&Dodaj", "btnDodaj", &TfrmUzytkownicy::addUser},
                       {"&Edytuj", "btnEdytuj", &TfrmUzytkownicy::editUser},
                       {"&Hasło", "btnHaslo", &TfrmUzytkownicy::changePassword},
                       {"&Grupy", "btnGrupy", &TfrmUzytkownicy::userGroups},
                       {"&Uprawnienia do firm", "btnUprawnienia", &TfrmUzytkownicy::userRights}};
    for (const auto& a : userActions) {
        // The labels go through fromUtf8 because "&Hasło" is not ASCII.
        QPushButton* b = button(QString::fromUtf8(a.text), QString::fromLatin1(a.name));
        connect(b, &QPushButton::clicked, this, a.slot);
        userButtons->addWidget(b);
    }
    userButtons->addStretch();
    auto* usersLayout = new QHBoxLayout(usersPage);
    usersLayout->addWidget(lstUzytkownicy, 1);
    usersLayout->addLayout(userButtons);
    // A double-click edits the user the same way the Edytuj button does.
    connect(lstUzytkownicy, &QTreeWidget::itemDoubleClicked, this, &TfrmUzytkownicy::editUser);

    auto* groupsPage = new QWidget;
    auto* groupButtons = new QVBoxLayout;
    QPushButton* btnDodajGrupe =
        button(QStringLiteral("Dodaj &grupę"), QStringLiteral("btnDodajGrupe"));
    QPushButton* btnUprawnieniaGrupy =
        button(QStringLiteral("&Uprawnienia do firm"), QStringLiteral("btnUprawnieniaGrupy"));
    connect(btnDodajGrupe, &QPushButton::clicked, this, &TfrmUzytkownicy::addGroup);
    connect(btnUprawnieniaGrupy, &QPushButton::clicked, this, &TfrmUzytkownicy::groupRights);
    groupButtons->addWidget(btnDodajGrupe);
    groupButtons->addWidget(btnUprawnieniaGrupy);
    groupButtons->addStretch();
    auto* groupsLayout = new QHBoxLayout(groupsPage);
    groupsLayout->addWidget(lstGrupy, 1);
    groupsLayout->addLayout(groupButtons);

    m_tabs = new QTabWidget;
    m_tabs->addTab(usersPage, QStringLiteral("&Użytkownicy"));
    m_tabs->addTab(groupsPage, QStringLiteral("G&rupy"));
    auto* btnZamknij = button(QStringLiteral("&Zamknij"), QStringLiteral("btnZamknij"));
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);
    resize(760, 420);
    reload();
}

void TfrmUzytkownicy::reload()
{
    // Both cursors are remembered before clear() so the refill can put them back.
    const QString user = currentUser();
    const int group = currentGroup();
    lstUzytkownicy->clear();
    lstGrupy->clear();
    RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        admin::UserRegister users(*admin);
        for (const Row& u : users.users()) {
            const QString id = u.str(QStringLiteral("IDENTYFIKATOR")).trimmed();
            QStringList groups;
            for (int g : users.groupsOf(id))
                groups << QString::number(g);
            // Hasło shows "tak" when the stored password column is non-blank after trimming, and
            // Grupy lists the user's group numbers joined by ", ".
            auto* item = new QTreeWidgetItem(
                lstUzytkownicy,
                {id, u.str(QStringLiteral("NAZWA")).trimmed(), yesNo(admin::IsAdministrator(u)),
                 yesNo(!u.str(QStringLiteral("HASLO")).trimmed().isEmpty()),
                 groups.join(QStringLiteral(", "))});
            item->setData(0, Qt::UserRole, id);
            // As in the firm list, the first row takes the cursor at once and a row matching the
            // remembered identifier takes it over.
            if (id == user || !lstUzytkownicy->currentItem())
                lstUzytkownicy->setCurrentItem(item);
        }
        for (const Row& g : users.groups()) {
            const int number = int(g.integer(QStringLiteral("ID")));
            const QString rights =
                admin::RightsString::FromStored(g.str(QStringLiteral("OPCJEAD")));
            // A group's second column shows whether its stored rights hold the run right.
            auto* item = new QTreeWidgetItem(
                lstGrupy,
                {QString::number(number), yesNo(rights.at(kRunRight - 1) == QLatin1Char('1'))});
            item->setData(0, Qt::UserRole, number);
            if (number == group || !lstGrupy->currentItem())
                lstGrupy->setCurrentItem(item);
        }
    });
}

QString TfrmUzytkownicy::currentUser() const
{
    const QTreeWidgetItem* item = lstUzytkownicy->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

int TfrmUzytkownicy::currentGroup() const
{
    const QTreeWidgetItem* item = lstGrupy->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmUzytkownicy::addUser()
{
    TfrmUzytkownik dialog(m_place, {}, this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TfrmUzytkownicy::editUser()
{
    if (currentUser().isEmpty())
        return;
    TfrmUzytkownik dialog(m_place, currentUser(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TfrmUzytkownicy::changePassword()
{
    if (currentUser().isEmpty())
        return;
    TfrmHaslo dialog(m_place, currentUser(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TfrmUzytkownicy::userGroups()
{
    if (currentUser().isEmpty())
        return;
    TfrmGrupyUzytkownika dialog(m_place, currentUser(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TfrmUzytkownicy::userRights()
{
    if (currentUser().isEmpty())
        return;
    // Firm 0 means no firm is targeted, so the rights dialog starts on its first firm.
    TfrmUprawnienia dialog(m_place, RightsTarget{0, currentUser(), {}}, this);
    dialog.exec();
}

void TfrmUzytkownicy::addGroup()
{
    // Proposes one past the highest group number shown, and at least 1: groups 2 and 5 give 6, and
    // an empty list gives 1. The user may type any number from 1 upward.
    int proposed = 1;
    for (int i = 0; i < lstGrupy->topLevelItemCount(); ++i)
        proposed = std::max(proposed, lstGrupy->topLevelItem(i)->data(0, Qt::UserRole).toInt() + 1);
    bool ok = false;
    const int number =
        QInputDialog::getInt(this, QStringLiteral("NOWA GRUPA"), QStringLiteral("Numer grupy:"),
                             proposed, 1, 2147483647, 1, &ok);
    if (!ok)
        return;
    const bool done = RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        // A new group holds only the run right.
        admin::UserRegister(*admin).addGroup(
            number, withRight(admin::RightsString::None(), kRunRight, true));
    });
    if (done)
        reload();
}

void TfrmUzytkownicy::groupRights()
{
    // 0 means no group is under the cursor.
    if (currentGroup() == 0)
        return;
    TfrmUprawnienia dialog(m_place, RightsTarget{0, {}, currentGroup()}, this);
    dialog.exec();
}

} // namespace vorn
