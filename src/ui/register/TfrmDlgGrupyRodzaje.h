#pragma once

#include "ui/register/RegisterWindowEnv.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace vorn {

class TAutoPropertiesStore;
class TDBTreeViewTQW;
class TreeModel;

// A node chosen for the statements of changes: a group or a kind.
struct GroupOrKindChoice
{
    bool groups = true; // the groups tab was active
    qint64 id = 0;
    QString name; // NAZWA
};

// "WYBÓR GRUPY LUB RODZAJU ŚRODKÓW": the kinds and the groups, a tab each, the kinds shown
// first, both in name order. The option boxes are kept per user.
class TfrmDlgGrupyRodzaje : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDlgGrupyRodzaje(RegisterWindowEnv env, QWidget* parent = nullptr);

    void choose();
    std::optional<GroupOrKindChoice> choice() const { return m_choice; }

    QTabWidget* tabs() const { return m_tabs; }
    TDBTreeViewTQW* groupsTree() const { return m_groupsTree; }
    TDBTreeViewTQW* kindsTree() const { return m_kindsTree; }
    TreeModel* kindsModel() const { return m_kinds; }
    QCheckBox* analyticsBox() const { return cbxAnalityka; }
    QCheckBox* expandedBox() const { return cbxRozwin; }

protected:
    // Ctrl+Enter in a tree goes to "Wy&bierz", Esc to "Za&mknij".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showExpanded(bool on);

    RegisterWindowEnv m_env;
    TreeModel* m_groups;
    TreeModel* m_kinds;
    TDBTreeViewTQW* m_groupsTree;
    TDBTreeViewTQW* m_kindsTree;
    QTabWidget* m_tabs;
    QCheckBox* cbxAnalityka;
    QCheckBox* cbxRozwin;
    QPushButton* btnWybierz;
    QPushButton* btnZamknij;
    TAutoPropertiesStore* m_store;
    std::optional<GroupOrKindChoice> m_choice;
};

// The choice of a group or a kind; none when the dialog was closed without one.
std::optional<GroupOrKindChoice> ChooseGroupOrKind(const RegisterWindowEnv& env,
                                                   QWidget* parent = nullptr);

} // namespace vorn
