#pragma once

#include "register/TreeNodeEditor.h"
#include "ui/register/RegisterWindowEnv.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QPushButton;

namespace vorn {

class TAutoPropertiesStore;
class TDBTreeViewTQW;
class TreeModel;

// The uses of the tree window.
enum class PlaceWindowMode
{
    CardPlace = 0,     // the place of the asset on the card
    ChangeOfPlace = 1, // the change of place of the marked or current assets
    FilterPlace = 2,   // the place condition of the asset filter
    FilterGroup = 3,   // the group condition of the asset filter (groups tree, no editing)
    CardKind = 4       // the kind of the asset on the card: "RODZAJE KSIĘGOWE"
};

TreeKind TreeOfMode(PlaceWindowMode mode);

// "MIEJSCA UŻYTKOWANIA": a tree to choose a node from and to edit. "Wy&bierz" ends with the
// chosen node; in the change of place it hands the node to the operation, and the window
// closes when that went through. Closing in any mode releases the user's locks of code M.
// The two option boxes are kept per user.
class TfrmWyborMiejsca : public QDialog
{
    Q_OBJECT
public:
    TfrmWyborMiejsca(RegisterWindowEnv env, PlaceWindowMode mode, std::optional<qint64> startKey,
                     QWidget* parent = nullptr);
    ~TfrmWyborMiejsca() override;

    // The change-of-place operation run by "Wy&bierz" in mode 1; true when it was done.
    void setChangeOfPlace(std::function<bool(qint64 placeId)> operation);

    PlaceWindowMode mode() const { return m_mode; }
    int helpContext() const;
    std::optional<qint64> chosenKey() const { return m_chosen; }
    // What the filter shows for the chosen node: its name, "Wszystkie" for the root.
    QString chosenText() const { return m_chosenText; }

    void reload();
    void choose();
    void editNode(NodeEditMode mode);

    TDBTreeViewTQW* tree() const { return m_tree; }
    TreeModel* model() const { return m_model; }
    QCheckBox* analyticsBox() const { return cbxAnalityka; }
    QCheckBox* expandedBox() const { return cbxRozwin; }
    QPushButton* chooseButton() const { return btnWybierz; }
    QPushButton* closeButton() const { return btnZamknij; }
    QPushButton* editButton() const { return btnEdycja; }
    QPushButton* groupButton() const { return btnGrupa; }
    QPushButton* subgroupButton() const { return btnPodgrupa; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildButtons();
    void buildPopup();
    void bindKeys();
    void updateStates();
    void showAnalytics(bool on);
    void showExpanded(bool on);
    bool onRoot() const;

    RegisterWindowEnv m_env;
    PlaceWindowMode m_mode;
    TreeKind m_kind;
    std::function<bool(qint64)> m_changeOfPlace;
    std::optional<qint64> m_chosen;
    QString m_chosenText;
    TreeModel* m_model;
    TDBTreeViewTQW* m_tree;
    QCheckBox* cbxAnalityka;
    QCheckBox* cbxRozwin;
    QPushButton* btnWybierz;
    QPushButton* btnZamknij;
    QPushButton* btnEdycja;
    QPushButton* btnGrupa;
    QPushButton* btnPodgrupa;
    QPushButton* btnPomoc;
    QAction* m_actEdit;
    QAction* m_actGroup;
    QAction* m_actSubgroup;
    TAutoPropertiesStore* m_store;
    bool m_locksReleased = false;
};

} // namespace vorn
