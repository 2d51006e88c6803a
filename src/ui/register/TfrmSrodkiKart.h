#pragma once

#include "register/AssetListModel.h"
#include "register/ClassificationVersions.h"
#include "store/BitSelect.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"
#include "ui/register/RegisterWindowEnv.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace vorn {

class TAutoPropertiesStore;
class TDBGridSel;
class TDBTreeViewTQW;
class TGridColumns;
class TGridSearch;
class TreeModel;
class TreePickers;

// What the asset browser works on, filled by the main window from its session.
struct AssetBrowserEnv
{
    RegisterWindowEnv tree;
    std::function<Workplace()> workplace;
    FiscalYearContext year;
    ClassificationTable classification = ClassificationTable::Kst2000;
    int firmNumber = 0;
    // The user's "Br" profile (section "SRODKITRWALE", and "FILTRSRODKOW" per firm).
    QString browsersProfile;
    // Runs a command of the main window ("przyjecie", "likwidacja", ...).
    std::function<void(const QString&)> runCommand;
    // Whether the main window would run that command now: its menu item's enabled rule (a
    // command not built yet never is). Unset: no command runs from the browser.
    std::function<bool(const QString&)> commandEnabled;
    // The main window's menus follow the list and the marks.
    std::function<void()> stateChanged;
};

// "MENADŻER ŚRODKÓW TRWAŁYCH ": the trees of kinds, places and groups beside the list of the
// working year's assets of the chosen node, with their marking. The list and every change of
// data are services of the register's and the operations' libraries; the window shows them
// and forwards the user's commands.
class TfrmSrodkiKart : public QWidget, public AssetListWindow, public RefreshableWindow
{
    Q_OBJECT
    // The layout kept in the user's profile with the grid's columns.
    Q_PROPERTY(QString SortColumn MEMBER m_storedSort)
    Q_PROPERTY(int TreeTab MEMBER m_storedTab)
    Q_PROPERTY(int PanelWidth MEMBER m_storedWidth)
public:
    explicit TfrmSrodkiKart(AssetBrowserEnv env, QWidget* parent = nullptr);
    ~TfrmSrodkiKart() override;

    // Services to the main window and the operations.
    int assetCount() const override;
    int markedCount() const override;
    qint64 currentAssetId() const override;
    QList<qint64> markedAssetIds() const override;
    void unmarkAssets(const QList<qint64>& ids) override;
    QString sortField() const override;
    bool isListed(qint64 id) const override;
    std::optional<TreeNodeShown> treeNodeShown() const override;
    void refreshData() override { refilter(); }
    // The tree-node data change: the list of the chosen node again, the current asset kept.
    void refilter();

    AssetListModel& model() { return *m_model; }
    TDBGridSel* grid() const { return m_grid; }
    QTabWidget* treeTabs() const { return pgcDrzewa; }
    TDBTreeViewTQW* tree(TreeKind kind) const;
    QRadioButton* currentOnly() const { return rbBiezace; }
    QRadioButton* withSubnodes() const { return rbPodrzedne; }
    QMenu* popupMenu() const { return m_popup; }
    QLabel* valueLabel() const { return lblWartosc; }
    void setColourMarks(bool on) { m_model->setColourMarks(on); }
    void setFilter(const AssetListFilter& filter);

    void newAsset();
    void editAsset();
    void deleteAssets();
    void openFilter();
    void attachAssets();
    void detachAssets();
    void sortBy(const QString& field);
    // The pop-up menu's operations enabled as the list, the marks and the rights allow.
    void preparePopup();
    void popupAtCentre();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildTrees(QWidget* panel);
    QWidget* buildList();
    void buildPopup();
    void loadTrees();
    void reloadList(qint64 keep);
    void moveTo(qint64 id);
    void currentChanged();
    void updateActions();
    void updateLabels();
    void editTreeNode(int mode);
    void deleteTreeNode();
    TreeKind activeTree() const;
    std::optional<qint64> activeNode() const;
    bool hasRight(int right) const;
    void rememberLayout();
    void showTabCaptions();

    AssetBrowserEnv m_env;
    std::unique_ptr<TreePickers> m_pickers;
    AssetListModel* m_model;
    TBitSelect m_marks;
    AssetListFilter m_filter;
    qint64 m_current = 0;
    QString m_storedSort = QStringLiteral("OKRESLENIE");
    int m_storedTab = 1;
    int m_storedWidth = 240;
    bool m_applied = false;
    QList<TreeModel*> m_treeModels;
    QList<TDBTreeViewTQW*> m_trees;
    QSplitter* m_splitter;
    QTabWidget* pgcDrzewa;
    QRadioButton* rbBiezace;
    QRadioButton* rbPodrzedne;
    QCheckBox* cbxAnalityki;
    QList<QPushButton*> m_treeButtons;
    QPushButton* btnDolacz;
    QPushButton* btnOdlacz;
    QPushButton* btnNowy;
    QPushButton* btnEdycja;
    QPushButton* btnUsun;
    QList<QToolButton*> m_markButtons;
    QToolButton* btnFiltr;
    TGridSearch* m_search;
    TGridColumns* m_columns;
    TDBGridSel* m_grid;
    QLabel* lblWartosc;
    QLabel* lblUmorzenie;
    QLabel* lblOdpisy;
    QMenu* m_popup;
    TAutoPropertiesStore* m_store;
};

} // namespace vorn
