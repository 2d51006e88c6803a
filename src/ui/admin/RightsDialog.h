#pragma once

#include "ui/admin/AdminPlace.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QListWidget;

namespace vorn {

// Whose rights to which firm the dialog opens on; what is not given is chosen in it.
struct RightsTarget
{
    int firm = 0; // the firm's number
    QString user; // a user's identifier
    std::optional<int> group;
};

// "UPRAWNIENIA DO FIRMY": the rights of a user or a group to one firm of the module, each
// right with its name, checked when held. The rights the list does not name are kept as
// they are.
class TfrmUprawnienia : public QDialog
{
    Q_OBJECT
public:
    TfrmUprawnienia(AdminPlace place, const RightsTarget& target, QWidget* parent = nullptr);

    // Reads the rights of the chosen holder to the chosen firm into the list.
    void load();
    // "&Zatwierdź": stores the rights (replacing the previous ones); a refusal is told.
    void confirm();
    void checkAll(bool held);
    // Whether the list shows the right as held.
    bool shown(int right) const;
    void setShown(int right, bool held);

    QComboBox* firmBox() const { return cbFirma; }
    QComboBox* holderBox() const { return cbKto; }
    QListWidget* list() const { return lstUprawnienia; }

private:
    QString edited() const;

    AdminPlace m_place;
    QComboBox* cbFirma;
    QComboBox* cbKto;
    QListWidget* lstUprawnienia;
    QString m_loaded; // the rights as read, for the rights the list does not name
};

} // namespace vorn
