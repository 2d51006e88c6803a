#pragma once

#include "common/FirmIdentity.h"
#include "ui/admin/AdminPlace.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace vorn {

// "FIRMA": a new firm (number, names, KŚT table) or the data of a registered one. The box
// "Dane do JPK_ST_KR" holds the firm's NIP, REGON, tax office and address, the fields of the
// firm's identity but its name, which is the full name above.
class TfrmFirma : public QDialog
{
    Q_OBJECT
public:
    // number 0: a new firm.
    TfrmFirma(AdminPlace place, int number, QWidget* parent = nullptr);

    // "&Zatwierdź": the firm added or its names and identity changed through the firm
    // register; a refusal is told, nothing is saved and the dialog stays open.
    void confirm();
    int number() const;

    QSpinBox* numberEdit() const { return edtNumer; }
    QLineEdit* fullNameEdit() const { return edtNazwaPelna; }
    QLineEdit* shortNameEdit() const { return edtNazwaSkrocona; }
    QComboBox* tableBox() const { return cbTabelaKST; }
    QFormLayout* jpkFields() const { return m_jpkFields; }
    // The edit of the identity's field of that option of `firm set` ("nip", "city", ...).
    QLineEdit* jpkEdit(const QString& option) const { return m_jpkEdits.value(option); }

private:
    void addJpkFields();
    void showIdentity(const FirmIdentity& firm);
    FirmIdentity typedIdentity() const;

    AdminPlace m_place;
    bool m_new;
    QSpinBox* edtNumer;
    QLineEdit* edtNazwaPelna;
    QLineEdit* edtNazwaSkrocona;
    QComboBox* cbTabelaKST;
    QGroupBox* grpJpk;
    QFormLayout* m_jpkFields;
    QHash<QString, QLineEdit*> m_jpkEdits;
};

// "FIRMY": the firms of the module with their numbers and names; a firm is added, its data
// edited and its rights given to users and groups from here.
class TfrmFirmy : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFirmy(AdminPlace place, QWidget* parent = nullptr);

    void reload();
    // The firm under the cursor; 0 when the list is empty.
    int currentNumber() const;
    void addFirm();
    void editFirm();
    void firmRights();

    QTreeWidget* list() const { return lstFirmy; }

private:
    AdminPlace m_place;
    QTreeWidget* lstFirmy;
    QPushButton* btnEdytuj;
    QPushButton* btnUprawnienia;
};

} // namespace vorn
