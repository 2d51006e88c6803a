#pragma once

#include "register/ClassificationEntries.h"
#include "ui/host/ChildWindows.h"
#include "ui/register/RegisterWindowEnv.h"

#include <QDialog>
#include <optional>

class QAction;
class QLabel;
class QMdiSubWindow;
class QPushButton;

namespace vorn {

class TDBTreeViewTQW;
class TreeModel;

// What the classification window is opened for.
enum class ClassificationWindowMode
{
    Browse,              // "KŚT" of the main window: a child window
    ChooseForCard,       // "Numer KŚT :" of the asset card
    ChooseForFilter,     // the symbol of the asset filter
    ChooseForRevaluation // the symbol of a revaluation coefficient
};

// "KLASYFIKACJA ŚRODKÓW TRWAŁYCH": the classification in force as a tree, node by node
// "Symbol - Nazwa - StopOd - StopDo", to browse, edit and choose from. The buttons follow the
// user's rights: "&Edycja" right 2, "&Grupa" and "&Podgrupa" right 1, "&Usuń" right 3.
class TfrmStawki : public QDialog, public RefreshableWindow
{
    Q_OBJECT
public:
    TfrmStawki(RegisterWindowEnv env, ClassificationTable version, ClassificationWindowMode mode,
               const QString& startSymbol = {}, QWidget* parent = nullptr);

    ClassificationWindowMode mode() const { return m_mode; }
    int helpContext() const;
    // The symbol chosen with "Wy&bierz"; none in browsing, or when closed without a choice.
    std::optional<QString> chosenSymbol() const { return m_chosen; }

    void reload();
    // The once-a-minute refresh: what other workstations changed shows, the tree stays on
    // its node.
    void refreshData() override { reload(); }
    void choose();
    void editEntry(KstEntryMode mode);
    void deleteEntry();

    TDBTreeViewTQW* tree() const { return m_tree; }
    TreeModel* model() const { return m_model; }
    QPushButton* chooseButton() const { return btnWybierz; }
    QPushButton* editButton() const { return btnEdycja; }
    QPushButton* groupButton() const { return btnGrupa; }
    QPushButton* subgroupButton() const { return btnPodgrupa; }
    QPushButton* deleteButton() const { return btnUsun; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildButtons();
    void buildPopup();
    void updateStates();
    void closeWindow();
    QMdiSubWindow* frame() const;

    RegisterWindowEnv m_env;
    ClassificationEntries m_entries;
    ClassificationWindowMode m_mode;
    std::optional<QString> m_chosen;
    TreeModel* m_model;
    TDBTreeViewTQW* m_tree;
    QLabel* lblTabela;
    QPushButton* btnWybierz;
    QPushButton* btnZamknij;
    QPushButton* btnEdycja;
    QPushButton* btnGrupa;
    QPushButton* btnPodgrupa;
    QPushButton* btnUsun;
    QPushButton* btnPomoc;
    QList<QPair<QAction*, QPushButton*>> m_popup;
};

} // namespace vorn
