/*
 * Shows one of three trees (places of use, accounting kinds or groups) for browsing, editing node
 * names and choosing a node. The mode decides the tree, the title, which buttons work and what a
 * choice does. Every action ends in updateStates, which ties the buttons and the matching popup
 * actions to the current node. A change of place calls a supplied operation and closes only when
 * it succeeds. Closing in any mode releases the user's locks once.
 */
#include "ui/register/TfrmWyborMiejsca.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "register/TreeModel.h"
#include "store/Database.h"
#include "ui/grid/TAutoPropertiesStore.h"
#include "ui/host/HelpWindow.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmObslugaDrzewaGrupy.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vorn {

namespace {

QPushButton* button(const QString& name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// CardPlace, FilterPlace and ChangeOfPlace fall to the default and show the places tree.
TreeKind TreeOfMode(PlaceWindowMode mode)
{
    switch (mode) {
    case PlaceWindowMode::FilterGroup:
        return TreeKind::Groups;
    case PlaceWindowMode::CardKind:
        return TreeKind::Kinds;
    default:
        return TreeKind::Places;
    }
}

TfrmWyborMiejsca::TfrmWyborMiejsca(RegisterWindowEnv env, PlaceWindowMode mode,
                                   std::optional<qint64> startKey, QWidget* parent)
    : QDialog(parent), m_env(std::move(env)), m_mode(mode), m_kind(TreeOfMode(mode))
{
    setObjectName(QStringLiteral("frmWyborMiejsca"));
    setWindowTitle(mode == PlaceWindowMode::CardKind ? QStringLiteral("RODZAJE KSIĘGOWE")
                                                     : QStringLiteral("MIEJSCA UŻYTKOWANIA"));
    TreeFields fields;
    fields.sort = SpecOf(m_kind).sortField;
    m_model = new TreeModel(fields, this);
    m_tree = new TDBTreeViewTQW;
    m_tree->setObjectName(QStringLiteral("tvwDrzewo"));
    m_tree->setTreeModel(m_model);
    // The filter catches Enter and Escape on the tree before the tree handles them, as eventFilter
    // shows.
    m_tree->installEventFilter(this);
    connect(m_tree, &TDBTreeViewTQW::currentKeyChanged, this, [this] { updateStates(); });
    connect(m_tree, &QAbstractItemView::doubleClicked, this, [this] {
        // Double-clicking chooses only when choosing is allowed for the node.
        if (btnWybierz->isEnabled())
            btnWybierz->click();
    });

    cbxAnalityka = new QCheckBox(QStringLiteral("Pokazuj numer ana&lityki"));
    cbxAnalityka->setObjectName(QStringLiteral("cbxAnalityka"));
    // The analytic-number option exists only for trees whose spec has analytics.
    cbxAnalityka->setVisible(SpecOf(m_kind).hasAnalytic);
    cbxRozwin = new QCheckBox(QStringLiteral("Pokazuj drzewo w postaci &rozwiniętej"));
    cbxRozwin->setObjectName(QStringLiteral("cbxRozwin"));
    cbxRozwin->setToolTip(QStringLiteral("Pokazuj w postaci rozwiniętej (Ctrl+R)"));
    connect(cbxAnalityka, &QCheckBox::toggled, this, &TfrmWyborMiejsca::showAnalytics);
    connect(cbxRozwin, &QCheckBox::toggled, this, &TfrmWyborMiejsca::showExpanded);

    // The buttons must exist before buildPopup and bindKeys, which connect to them.
    buildButtons();
    auto* side = new QVBoxLayout;
    side->addWidget(btnWybierz);
    side->addWidget(btnZamknij);
    side->addSpacing(16);
    side->addWidget(btnEdycja);
    side->addWidget(btnGrupa);
    side->addWidget(btnPodgrupa);
    side->addStretch();
    side->addWidget(btnPomoc);
    auto* top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(cbxAnalityka);
    layout->addWidget(cbxRozwin);
    resize(520, 460);

    buildPopup();
    bindKeys();
    // The two check boxes' Checked states are stored under WYBOR_MIEJSC and are restored on show
    // only when a dialogs profile is set.
    m_store = new TAutoPropertiesStore(this, QStringLiteral("WYBOR_MIEJSC"));
    m_store->setMessages(m_env.messages);
    m_store->addItem(cbxAnalityka, {QStringLiteral("Checked")});
    m_store->addItem(cbxRozwin, {QStringLiteral("Checked")});
    if (!m_env.dialogsProfile.isEmpty())
        m_store->activateOnShow(m_env.dialogsProfile);

    reload();
    // Falls back to the first node when no key was given or the key is not in the tree.
    if (!startKey || !m_tree->selectKey(*startKey))
        m_tree->selectFirst();
    updateStates();
    m_tree->setFocus();
}

TfrmWyborMiejsca::~TfrmWyborMiejsca() = default;

void TfrmWyborMiejsca::buildButtons()
{
    btnWybierz = button(QStringLiteral("btnWybierz"), QStringLiteral("Wy&bierz"));
    btnZamknij = button(QStringLiteral("btnZamknij"), QStringLiteral("Za&mknij"));
    btnEdycja = button(QStringLiteral("btnEdycja"), QStringLiteral("&Edycja"),
                       QStringLiteral("Edycja nazwy grupy (F2)"));
    btnGrupa = button(QStringLiteral("btnGrupa"), QStringLiteral("&Grupa"),
                      QStringLiteral("Nowa grupa (Ctrl+Ins)"));
    btnPodgrupa = button(QStringLiteral("btnPodgrupa"), QStringLiteral("&Podgrupa"),
                         QStringLiteral("Nowa podgrupa (Ins)"));
    btnPomoc = button(QStringLiteral("btnPomoc"), QStringLiteral("Pomoc (F1)"));
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmWyborMiejsca::choose);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEdycja, &QPushButton::clicked, this, [this] { editNode(NodeEditMode::Edit); });
    connect(btnGrupa, &QPushButton::clicked, this, [this] { editNode(NodeEditMode::NewSibling); });
    connect(btnPodgrupa, &QPushButton::clicked, this, [this] { editNode(NodeEditMode::NewChild); });
    connect(btnPomoc, &QPushButton::clicked, this, [this] {
        TfrmPomoc help(this);
        help.exec();
    });
}

void TfrmWyborMiejsca::buildPopup()
{
    const auto action = [this](const QString& text, const QString& keys) {
        auto* a = new QAction(text, this);
        if (!keys.isEmpty())
            a->setShortcut(QKeySequence(keys));
        // Window-wide context, so F2, Ins, Ctrl+Ins and Ctrl+R work from anywhere in the dialog,
        // not just the tree. updateStates mirrors each button's state onto its action.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    m_actEdit = action(QStringLiteral("EDYCJA NAZWY"), QStringLiteral("F2"));
    m_actGroup = action(QStringLiteral("NOWA GRUPA"), QStringLiteral("Ctrl+Ins"));
    m_actSubgroup = action(QStringLiteral("NOWA PODGRUPA"), QStringLiteral("Ins"));
    connect(m_actEdit, &QAction::triggered, btnEdycja, &QPushButton::click);
    connect(m_actGroup, &QAction::triggered, btnGrupa, &QPushButton::click);
    connect(m_actSubgroup, &QAction::triggered, btnPodgrupa, &QPushButton::click);
    QAction* analytics = action(QStringLiteral("POKAŻ ANALITYKI"), {});
    QAction* expanded = action(QStringLiteral("ROZWIŃ DRZEWO"), QStringLiteral("Ctrl+R"));
    connect(analytics, &QAction::triggered, cbxAnalityka, &QCheckBox::toggle);
    connect(expanded, &QAction::triggered, cbxRozwin, &QCheckBox::toggle);
    // Hidden together with the check box. isVisibleTo works before the dialog is shown.
    analytics->setVisible(cbxAnalityka->isVisibleTo(this));

    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this, analytics, expanded](const QPoint& at) {
                QMenu menu(this);
                // In FilterGroup mode the menu offers no editing, matching the buttons that
                // updateStates disables.
                if (m_mode != PlaceWindowMode::FilterGroup) {
                    menu.addAction(m_actEdit);
                    menu.addAction(m_actGroup);
                    menu.addAction(m_actSubgroup);
                    menu.addSeparator();
                }
                if (analytics->isVisible())
                    menu.addAction(analytics);
                menu.addAction(expanded);
                menu.exec(m_tree->viewport()->mapToGlobal(at));
            });
}

void TfrmWyborMiejsca::bindKeys()
{
    // Only CardPlace gets the extra keys Q, Ctrl+- and -. Like the other shortcuts, they press a
    // button only while it is enabled.
    if (m_mode != PlaceWindowMode::CardPlace)
        return;
    const QList<QPair<QString, QPushButton*>> keys{{QStringLiteral("Q"), btnEdycja},
                                                   {QStringLiteral("Ctrl+-"), btnGrupa},
                                                   {QStringLiteral("-"), btnPodgrupa}};
    for (const auto& [sequence, target] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(sequence), this);
        QPushButton* b = target;
        connect(shortcut, &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    }
}

int TfrmWyborMiejsca::helpContext() const
{
    // CardKind has no context of its own and returns 0.
    switch (m_mode) {
    case PlaceWindowMode::CardPlace:
    case PlaceWindowMode::FilterPlace:
        return 59;
    case PlaceWindowMode::ChangeOfPlace:
        return 11;
    case PlaceWindowMode::FilterGroup:
        return 60;
    case PlaceWindowMode::CardKind:
        break;
    }
    return 0;
}

void TfrmWyborMiejsca::setChangeOfPlace(std::function<bool(qint64)> operation)
{
    m_changeOfPlace = std::move(operation);
}

bool TfrmWyborMiejsca::onRoot() const
{
    const auto key = m_tree->currentKey();
    const Row* row = key ? m_model->rowOfKey(*key) : nullptr;
    // A row without ID_PARENT counts as a root, because the default is kNoParent. With no current
    // key or row, the result is false.
    return row && row->integer(QStringLiteral("ID_PARENT"), kNoParent) == kNoParent;
}

void TfrmWyborMiejsca::updateStates()
{
    const bool current = m_tree->currentKey().has_value();
    const bool editing = m_mode != PlaceWindowMode::FilterGroup;
    btnEdycja->setEnabled(editing && current);
    // No new sibling group can be added next to a root node.
    btnGrupa->setEnabled(editing && current && !onRoot());
    btnPodgrupa->setEnabled(editing && current);
    // A change of place cannot target the root; in the other modes any current node can be chosen.
    btnWybierz->setEnabled(current && !(m_mode == PlaceWindowMode::ChangeOfPlace && onRoot()));
    m_actEdit->setEnabled(btnEdycja->isEnabled());
    m_actGroup->setEnabled(btnGrupa->isEnabled());
    m_actSubgroup->setEnabled(btnPodgrupa->isEnabled());
}

void TfrmWyborMiejsca::reload()
{
    try {
        // On a read error the message is shown and the model keeps its previous rows.
        m_model->setRows(TreeRows(*m_env.firm, m_kind));
    } catch (const VornError& e) {
        m_env.messages->error(e);
    }
    // The expanded view is reapplied after the model is refilled.
    if (cbxRozwin->isChecked())
        m_tree->expandAll();
    updateStates();
}

void TfrmWyborMiejsca::showAnalytics(bool on)
{
    if (!SpecOf(m_kind).hasAnalytic)
        return;
    SetTreeFields(*m_model, on ? QStringLiteral("NAZWA;NRANALIT") : QStringLiteral("NAZWA"),
                  *m_env.messages);
}

void TfrmWyborMiejsca::showExpanded(bool on)
{
    // The current key is saved before expanding or collapsing and selected again afterwards.
    const auto key = m_tree->currentKey();
    if (on)
        m_tree->expandAll();
    else
        m_tree->collapseAll();
    if (key)
        m_tree->selectKey(*key);
}

void TfrmWyborMiejsca::choose()
{
    const auto key = m_tree->currentKey();
    if (!key || !btnWybierz->isEnabled())
        return;
    if (m_mode == PlaceWindowMode::ChangeOfPlace) {
        // Without an operation set, or when it returns false, the window stays open with nothing
        // chosen.
        if (m_changeOfPlace && m_changeOfPlace(*key)) {
            m_chosen = key;
            accept();
        }
        return;
    }
    const bool filter =
        m_mode == PlaceWindowMode::FilterPlace || m_mode == PlaceWindowMode::FilterGroup;
    m_chosen = key;
    // In the filter modes the root stands for no restriction and is shown as Wszystkie; otherwise
    // the node's NAZWA is shown.
    m_chosenText = filter && onRoot() ? QStringLiteral("Wszystkie")
                                      : m_model->rowOfKey(*key)->str(QStringLiteral("NAZWA"));
    accept();
}

void TfrmWyborMiejsca::editNode(NodeEditMode mode)
{
    const auto key = m_tree->currentKey();
    if (!key || m_mode == PlaceWindowMode::FilterGroup)
        return;
    // The tree is reloaded even if the edit was cancelled. The saved node is selected, or else the
    // node that was current.
    const auto saved = EditTreeNode(*m_env.firm, *m_env.messages, m_kind, mode, *key, this);
    reload();
    m_tree->selectKey(saved ? *saved : *key);
    updateStates();
}

bool TfrmWyborMiejsca::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Escape only moves focus to Za&mknij, so one key press does not close the window from the
        // tree.
        if (key->key() == Qt::Key_Escape) {
            btnZamknij->setFocus();
            return true;
        }
        // Ctrl+Enter moves focus to Wy&bierz without choosing; plain Enter chooses at once.
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            btnWybierz->setFocus();
            return true;
        }
        if (enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Closing in any mode ends the change of place the window served: the user's locks of
// code M go.
void TfrmWyborMiejsca::done(int result)
{
    // The flag makes the locks go only on the first done(). A release error is shown, and the
    // dialog closes anyway.
    if (!m_locksReleased && m_env.firm) {
        m_locksReleased = true;
        try {
            OperationLocks(*m_env.firm, m_env.user).ReleaseLocks(-1, QLatin1Char('M'));
        } catch (const VornError& e) {
            m_env.messages->error(e);
        }
    }
    QDialog::done(result);
}

} // namespace vorn
