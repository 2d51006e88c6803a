#pragma once

#include "register/ClassificationVersions.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace vorn {

class Database;
class KstIni;
class UserMessages;

// "Tabele KŚT": the firm's version of the classification. "Opis tabeli KŚT" opens the
// version's description in the desktop's editor; "&Zatwierdź" puts the version in force when
// the shared dictionaries hold its table, and otherwise says so and stays open.
class TfrmWyborKST : public QDialog
{
    Q_OBJECT
public:
    TfrmWyborKST(KstIni& ini, Database& dictionaries, ClassificationTable& inForce,
                 const QString& rootPath, UserMessages& messages, QWidget* parent = nullptr);

    static constexpr int kHelpContext = 82;

    // How a description file is shown; by default the desktop's editor, else the file's
    // own application.
    void setFileOpener(std::function<bool(const QString& file)> opener);

    void confirm();
    void showDescription();
    ClassificationTable selected() const;
    QComboBox* tableBox() const { return cbxTabela; }
    QPushButton* descriptionButton() const { return btnOpis; }

private:
    void updateStates();

    KstIni& m_ini;
    Database& m_dictionaries;
    ClassificationTable& m_inForce;
    QString m_rootPath;
    UserMessages& m_messages;
    std::function<bool(const QString&)> m_open;
    QComboBox* cbxTabela;
    QPushButton* btnOpis;
};

} // namespace vorn
