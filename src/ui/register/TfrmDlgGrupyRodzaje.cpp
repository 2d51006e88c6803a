/*
 * Builds a modal picker with the kinds tree and the groups tree on separate tabs and returns the
 * chosen node as a GroupOrKindChoice. The constructor loads both models from the firm database and
 * puts each tree on its first node. Two check boxes control the fields shown in the kinds tree and
 * whether both trees are expanded, and their checked state is stored through TAutoPropertiesStore.
 * choose takes the current key of the tree on the active tab and accepts the dialog.
 * ChooseGroupOrKind runs the dialog and returns that choice only when the dialog was accepted.
 */
#include "ui/register/TfrmDlgGrupyRodzaje.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "register/TreeModel.h"
#include "register/Trees.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/register/TDBTreeViewTQW.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

TDBTreeViewTQW* treeOver(TreeModel* model, const QString& name)
{
    // The tree is created without a parent; the tab widget it is added to becomes its owner.
    auto* tree = new TDBTreeViewTQW;
    tree->setObjectName(name);
    tree->setTreeModel(model);
    return tree;
}

} // namespace

TfrmDlgGrupyRodzaje::TfrmDlgGrupyRodzaje(RegisterWindowEnv env, QWidget* parent)
    : QDialog(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("frmDlgGrupyRodzaje"));
    setWindowTitle(QStringLiteral("WYBÓR GRUPY LUB RODZAJU ŚRODKÓW"));
    // Both trees in name order.
    m_groups = new TreeModel(TreeFields{}, this);
    m_kinds = new TreeModel(TreeFields{}, this);
    m_groupsTree = treeOver(m_groups, QStringLiteral("tvwGrupy"));
    m_kindsTree = treeOver(m_kinds, QStringLiteral("tvwRodzaje"));
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("pgcDrzewa"));
    // Kinds are added first, so the kinds tab is at index 0 and is the one shown when the dialog
    // opens.
    m_tabs->addTab(m_kindsTree, QStringLiteral("&Rodzaje"));
    m_tabs->addTab(m_groupsTree, QStringLiteral("&Grupy "));

    cbxAnalityka = new QCheckBox(QStringLiteral("Pokazuj numer ana&lityki rodzaju"));
    cbxAnalityka->setObjectName(QStringLiteral("cbxAnalityka"));
    cbxRozwin = new QCheckBox(QStringLiteral("Pokazuj drzewa w postaci &rozwiniętej"));
    cbxRozwin->setObjectName(QStringLiteral("cbxRozwin"));
    connect(cbxAnalityka, &QCheckBox::toggled, this, [this](bool on) {
        // Only the kinds tree changes: the field list becomes name plus analytic number when the
        // box is checked, and name alone otherwise.
        SetTreeFields(*m_kinds, on ? QStringLiteral("NAZWA;NRANALIT") : QStringLiteral("NAZWA"),
                      *m_env.messages);
    });
    connect(cbxRozwin, &QCheckBox::toggled, this, &TfrmDlgGrupyRodzaje::showExpanded);

    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"));
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmDlgGrupyRodzaje::choose);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    // In both trees a double-click chooses the current node, and key presses go through
    // eventFilter first.
    for (TDBTreeViewTQW* tree : {m_groupsTree, m_kindsTree}) {
        connect(tree, &QAbstractItemView::doubleClicked, this, &TfrmDlgGrupyRodzaje::choose);
        tree->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWybierz);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(cbxAnalityka);
    layout->addWidget(cbxRozwin);
    layout->addLayout(buttons);
    resize(480, 460);

    // Persists the Checked state of both boxes; it is loaded on show only when a dialogs profile
    // is set.
    m_store = new TAutoPropertiesStore(this, QStringLiteral("WYBOR_GRUP_RODZAJOW"));
    m_store->setMessages(m_env.messages);
    m_store->addItem(cbxAnalityka, {QStringLiteral("Checked")});
    m_store->addItem(cbxRozwin, {QStringLiteral("Checked")});
    if (!m_env.dialogsProfile.isEmpty())
        m_store->activateOnShow(m_env.dialogsProfile);

    // Both loads share one try, so if the groups load throws, the kinds are not loaded either; the
    // error is reported and the dialog still opens.
    try {
        m_groups->setRows(TreeRows(*m_env.firm, TreeKind::Groups));
        m_kinds->setRows(TreeRows(*m_env.firm, TreeKind::Kinds));
    } catch (const VornError& e) {
        m_env.messages->error(e);
    }
    // selectFirst leaves an empty tree without a current node.
    m_groupsTree->selectFirst();
    m_kindsTree->selectFirst();
}

void TfrmDlgGrupyRodzaje::showExpanded(bool on)
{
    for (TDBTreeViewTQW* tree : {m_groupsTree, m_kindsTree}) {
        // The key is taken before expanding or collapsing. selectKey then reopens the branch down
        // to that node, so the same node stays current and visible. selectKey sends no
        // currentKeyChanged.
        const auto key = tree->currentKey();
        if (on)
            tree->expandAll();
        else
            tree->collapseAll();
        if (key)
            tree->selectKey(*key);
    }
}

bool TfrmDlgGrupyRodzaje::eventFilter(QObject* watched, QEvent* event)
{
    const bool tree = watched == m_groupsTree || watched == m_kindsTree;
    if (tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Esc only moves the focus to the close button and is consumed, so the dialog does not
        // close from inside the tree.
        if (key->key() == Qt::Key_Escape) {
            btnZamknij->setFocus();
            return true;
        }
        // Ctrl+Enter only moves the focus to the choose button; plain Enter is not consumed here
        // and goes on to the usual handling.
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            btnWybierz->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDlgGrupyRodzaje::choose()
{
    // The active tab decides which tree and which model the choice comes from.
    const bool groups = m_tabs->currentWidget() == m_groupsTree;
    TDBTreeViewTQW* tree = groups ? m_groupsTree : m_kindsTree;
    TreeModel* model = groups ? m_groups : m_kinds;
    const auto key = tree->currentKey();
    // With no current node, nothing happens and the dialog stays open.
    if (!key)
        return;
    // The key comes from this tree's own model, and the name is read from that row's NAZWA field.
    m_choice = GroupOrKindChoice{groups, *key, model->rowOfKey(*key)->str(QStringLiteral("NAZWA"))};
    accept();
}

std::optional<GroupOrKindChoice> ChooseGroupOrKind(const RegisterWindowEnv& env, QWidget* parent)
{
    TfrmDlgGrupyRodzaje dialog(env, parent);
    // A rejected dialog or a closed window gives no choice.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace vorn
