#include "ui/register/TfrmDlgGrupyRodzaje.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "register/TreeModel.h"
#include "register/Trees.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/register/TDBTreeViewTQW.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

TDBTreeViewTQW* treeOver(TreeModel* model, const QString& name)
{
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
    m_groups = new TreeModel(TreeFields{}, this);
    TreeFields kinds;
    kinds.sort = SpecOf(TreeKind::Kinds).sortField;
    m_kinds = new TreeModel(kinds, this);
    m_groupsTree = treeOver(m_groups, QStringLiteral("tvwGrupy"));
    m_kindsTree = treeOver(m_kinds, QStringLiteral("tvwRodzaje"));
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("pgcDrzewa"));
    m_tabs->addTab(m_groupsTree, QStringLiteral("&Grupy "));
    m_tabs->addTab(m_kindsTree, QStringLiteral("&Rodzaje"));

    cbxAnalityka = new QCheckBox(QStringLiteral("Pokazuj numer ana&lityki rodzaju"));
    cbxAnalityka->setObjectName(QStringLiteral("cbxAnalityka"));
    cbxRozwin = new QCheckBox(QStringLiteral("Pokazuj drzewa w postaci &rozwiniętej"));
    cbxRozwin->setObjectName(QStringLiteral("cbxRozwin"));
    connect(cbxAnalityka, &QCheckBox::toggled, this, [this](bool on) {
        SetTreeFields(*m_kinds, on ? QStringLiteral("NAZWA;NRANALIT") : QStringLiteral("NAZWA"),
                      *m_env.messages);
    });
    connect(cbxRozwin, &QCheckBox::toggled, this, &TfrmDlgGrupyRodzaje::showExpanded);

    btnWybierz = new QPushButton(QStringLiteral("Wy&bierz"));
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    auto* close = new QPushButton(QStringLiteral("Za&mknij"));
    close->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmDlgGrupyRodzaje::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (TDBTreeViewTQW* tree : {m_groupsTree, m_kindsTree})
        connect(tree, &QAbstractItemView::doubleClicked, this, &TfrmDlgGrupyRodzaje::choose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWybierz);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(cbxAnalityka);
    layout->addWidget(cbxRozwin);
    layout->addLayout(buttons);
    resize(480, 460);

    m_store = new TAutoPropertiesStore(this, QStringLiteral("WYBOR_GRUP_RODZAJOW"));
    m_store->setMessages(m_env.messages);
    m_store->addItem(cbxAnalityka, {QStringLiteral("Checked")});
    m_store->addItem(cbxRozwin, {QStringLiteral("Checked")});
    if (!m_env.dialogsProfile.isEmpty())
        m_store->activateOnShow(m_env.dialogsProfile);

    try {
        m_groups->setRows(TreeRows(*m_env.firm, TreeKind::Groups));
        m_kinds->setRows(TreeRows(*m_env.firm, TreeKind::Kinds));
    } catch (const VornError& e) {
        m_env.messages->error(e);
    }
    m_groupsTree->selectFirst();
    m_kindsTree->selectFirst();
}

void TfrmDlgGrupyRodzaje::showExpanded(bool on)
{
    for (TDBTreeViewTQW* tree : {m_groupsTree, m_kindsTree}) {
        const auto key = tree->currentKey();
        if (on)
            tree->expandAll();
        else
            tree->collapseAll();
        if (key)
            tree->selectKey(*key);
    }
}

void TfrmDlgGrupyRodzaje::choose()
{
    const bool groups = m_tabs->currentIndex() == 0;
    TDBTreeViewTQW* tree = groups ? m_groupsTree : m_kindsTree;
    TreeModel* model = groups ? m_groups : m_kinds;
    const auto key = tree->currentKey();
    if (!key)
        return;
    m_choice = GroupOrKindChoice{groups, *key, model->rowOfKey(*key)->str(QStringLiteral("NAZWA"))};
    accept();
}

std::optional<GroupOrKindChoice> ChooseGroupOrKind(const RegisterWindowEnv& env, QWidget* parent)
{
    TfrmDlgGrupyRodzaje dialog(env, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace vorn
