#pragma once

#include "ui/admin/AdminPlace.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vorn {

// "UŻYTKOWNIK": a new user (identifier, name, administrator, the right to start the program,
// the password typed twice) or the data of one (everything but the identifier and password).
class TfrmUzytkownik : public QDialog
{
    Q_OBJECT
public:
    // identifier empty: a new user.
    TfrmUzytkownik(AdminPlace place, const QString& identifier, QWidget* parent = nullptr);

    // "&Zatwierdź": the user added or changed through the user register; a refusal is told and
    // the dialog stays open.
    void confirm();

    QLineEdit* identifierEdit() const { return edtIdentyfikator; }
    QLineEdit* nameEdit() const { return edtNazwa; }
    QCheckBox* administratorBox() const { return chkAdministrator; }
    QCheckBox* runBox() const { return chkUruchamianie; }
    QLineEdit* passwordEdit() const { return edtHaslo; }
    QLineEdit* repeatedEdit() const { return edtPowtorzenie; }

private:
    AdminPlace m_place;
    bool m_new;
    QString m_moduleRights;
    QLineEdit* edtIdentyfikator;
    QLineEdit* edtNazwa;
    QCheckBox* chkAdministrator;
    QCheckBox* chkUruchamianie;
    QLineEdit* edtHaslo;
    QLineEdit* edtPowtorzenie;
};

// "HASŁO": the user's new password typed twice, never shown; "Usuń &hasło" leaves him none.
class TfrmHaslo : public QDialog
{
    Q_OBJECT
public:
    TfrmHaslo(AdminPlace place, const QString& identifier, QWidget* parent = nullptr);

    void confirm();
    // After the question, the user is left without a password.
    void clearPassword();

    QLineEdit* passwordEdit() const { return edtHaslo; }
    QLineEdit* repeatedEdit() const { return edtPowtorzenie; }

private:
    AdminPlace m_place;
    QString m_identifier;
    QLineEdit* edtHaslo;
    QLineEdit* edtPowtorzenie;
};

// "GRUPY UŻYTKOWNIKA": the groups the user belongs to, checked.
class TfrmGrupyUzytkownika : public QDialog
{
    Q_OBJECT
public:
    TfrmGrupyUzytkownika(AdminPlace place, const QString& identifier, QWidget* parent = nullptr);

    void confirm();
    QListWidget* list() const { return lstGrupy; }

private:
    AdminPlace m_place;
    QString m_identifier;
    QListWidget* lstGrupy;
};

// "UŻYTKOWNICY": the users and the groups of the installation.
class TfrmUzytkownicy : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUzytkownicy(AdminPlace place, QWidget* parent = nullptr);

    void reload();
    QString currentUser() const;
    int currentGroup() const;
    void addUser();
    void editUser();
    void changePassword();
    void userGroups();
    void userRights();
    // A new group: its number asked (the next free one proposed).
    void addGroup();
    void groupRights();

    QTreeWidget* users() const { return lstUzytkownicy; }
    QTreeWidget* groups() const { return lstGrupy; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    AdminPlace m_place;
    QTabWidget* m_tabs;
    QTreeWidget* lstUzytkownicy;
    QTreeWidget* lstGrupy;
};

} // namespace vorn
