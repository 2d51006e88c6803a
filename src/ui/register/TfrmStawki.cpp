/*
 * Shows one version of the fixed-asset classification table as a tree, where the user can browse
 * it, pick a symbol, or edit, add and delete groups as the firm rights allow. The constructor
 * links rows into the tree by ID and IDParent, lays out the buttons and makes pop-up actions that
 * mirror them. reload pulls rows from m_entries, and updateStates re-derives every enabled state
 * after each reload and each change of the current node. Edits go through m_entries' Prepare and
 * the entry editor, then reload and reselect. When the dialog sits in an MDI sub-window, ending it
 * closes that frame instead.
 */
#include "ui/register/TfrmStawki.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "register/TreeModel.h"
#include "ui/grid/DialogKeys.h"
#include "ui/host/HelpWindow.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmEdPozKRST.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Auto-default is off so that Enter never presses whichever button has focus; Enter in the tree is
// handled by eventFilter instead.
QPushButton* button(const QString& name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// ID is each row's key and IDParent names its parent, which is how TreeModel nests the rows.
TreeFields classificationFields()
{
    return TreeFields{QStringLiteral("ID"), QStringLiteral("IDParent"),
                      QStringList{QStringLiteral("Symbol"), QStringLiteral("Nazwa"),
                                  QStringLiteral("StopOd"), QStringLiteral("StopDo")},
                      QStringLiteral("Symbol")};
}

} // namespace

// m_entries is built from m_env's pointers after the move, so m_env must be declared before
// m_entries for the initialisation order to hold.
TfrmStawki::TfrmStawki(RegisterWindowEnv env, ClassificationTable version,
                       ClassificationWindowMode mode, const QString& startSymbol, QWidget* parent)
    : QDialog(parent), m_env(std::move(env)),
      m_entries(*m_env.dictionaries, version, *m_env.rights, *m_env.messages), m_mode(mode)
{
    setObjectName(QStringLiteral("frmStawki"));
    setWindowTitle(QStringLiteral("KLASYFIKACJA ŚRODKÓW TRWAŁYCH"));
    m_model = new TreeModel(classificationFields(), this);
    m_tree = new TDBTreeViewTQW;
    m_tree->setObjectName(QStringLiteral("tvwStawki"));
    m_tree->setTreeModel(m_model);
    m_tree->installEventFilter(this);
    connect(m_tree, &TDBTreeViewTQW::currentKeyChanged, this, [this] { updateStates(); });
    // Wybierz is visible only outside Browse mode, so double-clicking in Browse mode does nothing.
    connect(m_tree, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnWybierz->isVisible())
            choose();
    });
    lblTabela = new QLabel(QStringLiteral("Tabela KŚT : ") + m_entries.version().name);
    lblTabela->setObjectName(QStringLiteral("lblTabela"));

    buildButtons();
    auto* side = new QVBoxLayout;
    side->addWidget(btnWybierz);
    side->addWidget(btnZamknij);
    side->addSpacing(16);
    side->addWidget(btnEdycja);
    side->addWidget(btnGrupa);
    side->addWidget(btnPodgrupa);
    side->addWidget(btnUsun);
    side->addStretch();
    side->addWidget(btnPomoc);
    auto* top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(lblTabela);
    resize(760, 520);
    buildPopup();
    DialogKeys::install(this);

    reload();
    // An empty symbol, a symbol that is not found, or an ID the tree cannot select all fall back
    // to the first node. For example, a symbol missing from this table version leaves the first
    // group current.
    const auto start = startSymbol.isEmpty() ? std::nullopt : m_entries.bySymbol(startSymbol);
    if (!start || !m_tree->selectKey(start->integer(QStringLiteral("ID"))))
        m_tree->selectFirst();
    updateStates();
    m_tree->setFocus();
}

void TfrmStawki::buildButtons()
{
    // Named as the dialog keys know them: Ctrl+Enter goes to "Wy&bierz", Esc to "Za&mknij".
    btnWybierz = button(QStringLiteral("btnOK"), QStringLiteral("Wy&bierz"));
    btnZamknij =
        button(QStringLiteral("btnAnuluj"), QStringLiteral("Za&mknij"), QStringLiteral("Wyjście "));
    btnEdycja = button(QStringLiteral("btnEdycja"), QStringLiteral("&Edycja"),
                       QStringLiteral("Edycja nazwy grupy (F2)"));
    btnGrupa = button(QStringLiteral("btnGrupa"), QStringLiteral("&Grupa"),
                      QStringLiteral("Nowa grupa (Ctrl+Ins)"));
    btnPodgrupa = button(QStringLiteral("btnPodgrupa"), QStringLiteral("&Podgrupa"),
                         QStringLiteral("Nowa podgrupa (Ins)"));
    btnUsun = button(QStringLiteral("btnUsun"), QStringLiteral("&Usuń"));
    btnPomoc = button(QStringLiteral("btnPomoc"), QStringLiteral("Pomoc (F1)"));
    // Browse mode hides Wybierz, which is also what makes double-click and Enter stop choosing.
    btnWybierz->setVisible(m_mode != ClassificationWindowMode::Browse);
    connect(btnWybierz, &QPushButton::clicked, this, &TfrmStawki::choose);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmStawki::closeWindow);
    connect(btnEdycja, &QPushButton::clicked, this, [this] { editEntry(KstEntryMode::Edit); });
    connect(btnGrupa, &QPushButton::clicked, this, [this] { editEntry(KstEntryMode::NewGroup); });
    connect(btnPodgrupa, &QPushButton::clicked, this,
            [this] { editEntry(KstEntryMode::NewSubgroup); });
    connect(btnUsun, &QPushButton::clicked, this, &TfrmStawki::deleteEntry);
    connect(btnPomoc, &QPushButton::clicked, this, [this] {
        TfrmPomoc help(this);
        help.exec();
    });
}

void TfrmStawki::buildPopup()
{
    // Each action triggers its button only while that button is enabled, so the shortcuts obey the
    // same rights and selection rules as the buttons. WidgetWithChildrenShortcut lets a shortcut
    // fire while focus is anywhere inside the dialog.
    const QList<std::tuple<QString, QString, QPushButton*>> items{
        {QStringLiteral("EDYCJA NAZWY"), QStringLiteral("F2"), btnEdycja},
        {QStringLiteral("NOWA GRUPA"), QStringLiteral("Ctrl+Ins"), btnGrupa},
        {QStringLiteral("NOWA PODGRUPA"), QStringLiteral("Ins"), btnPodgrupa},
        {QStringLiteral("USUŃ"), QStringLiteral("Del"), btnUsun}};
    for (const auto& [text, keys, target] : items) {
        auto* a = new QAction(text, this);
        a->setShortcut(QKeySequence(keys));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        QPushButton* b = target;
        connect(a, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
        m_popup.append({a, b});
    }
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is rebuilt on each request from the shared actions, whose enabled states
    // updateStates keeps in step with the buttons.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        for (const auto& item : m_popup)
            menu.addAction(item.first);
        menu.exec(m_tree->viewport()->mapToGlobal(at));
    });
}

int TfrmStawki::helpContext() const
{
    return m_mode == ClassificationWindowMode::ChooseForCard ? 58 : 12;
}

void TfrmStawki::updateStates()
{
    const bool current = m_tree->currentKey().has_value();
    const UserRights& rights = *m_env.rights;
    btnEdycja->setEnabled(current && rights.HasFirmRight(kRightEditRecord));
    // With no current node, a new group is allowed only when the table is empty, so that a first
    // group can be created.
    btnGrupa->setEnabled(rights.HasFirmRight(kRightNewRecord) && (current || m_model->isEmpty()));
    btnPodgrupa->setEnabled(current && rights.HasFirmRight(kRightNewRecord));
    btnUsun->setEnabled(current && rights.HasFirmRight(kRightDeleteRecord));
    btnWybierz->setEnabled(current);
    // Copying the button states here keeps the pop-up menu and the shortcuts consistent with the
    // buttons.
    for (const auto& [action, target] : m_popup)
        action->setEnabled(target->isEnabled());
}

void TfrmStawki::reload()
{
    // A failed load is reported rather than thrown, and the dialog stays open.
    try {
        m_model->setRows(m_entries.rows());
    } catch (const VornError& e) {
        m_env.messages->error(e);
    }
    updateStates();
}

void TfrmStawki::choose()
{
    const auto key = m_tree->currentKey();
    // Browse mode never returns a choice; otherwise m_chosen holds the current row's symbol for
    // the caller.
    if (!key || m_mode == ClassificationWindowMode::Browse)
        return;
    m_chosen = m_model->rowOfKey(*key)->str(QStringLiteral("SYMBOL"));
    accept();
}

void TfrmStawki::editEntry(KstEntryMode mode)
{
    const auto key = m_tree->currentKey();
    KstEntryDraft draft;
    try {
        // Prepare may refuse the operation for the current node; its message is shown as
        // information and no editor opens.
        draft = m_entries.Prepare(mode, key);
    } catch (const VornError& e) {
        m_env.messages->information(e.message());
        return;
    }
    TfrmEdPozKRST editor(m_entries, std::move(draft), *m_env.messages, this);
    editor.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    const bool saved = editor.exec() == QDialog::Accepted;
    // The rows are reloaded even after a cancel. After a save, the saved draft's ID is selected,
    // so a new group or subgroup becomes current.
    reload();
    if (saved)
        m_tree->selectKey(editor.draft().id);
}

void TfrmStawki::deleteEntry()
{
    const auto key = m_tree->currentKey();
    if (!key)
        return;
    // If nothing was deleted, the tree and selection stay as they were. Otherwise moveTo, when it
    // is given and still selectable, becomes current; failing that, the first node does.
    const auto done = m_entries.Delete(*key);
    if (!done.deleted)
        return;
    reload();
    if (!done.moveTo || !m_tree->selectKey(*done.moveTo))
        m_tree->selectFirst();
    updateStates();
}

// Up and Down stay with the tree; Enter there chooses.
bool TfrmStawki::eventFilter(QObject* watched, QEvent* event)
{
    // Only an unmodified Enter is taken, and only while Wybierz is visible; the event is consumed
    // so it goes no further. All other keys pass on.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && btnWybierz->isVisible()) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QMdiSubWindow* TfrmStawki::frame() const
{
    // The parent is a QMdiSubWindow only when the dialog is hosted as a child window.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void TfrmStawki::closeWindow()
{
    reject();
}

// As a child window it ends by closing its frame; choosing, it ends as a dialog.
void TfrmStawki::done(int result)
{
    // Both accept and reject end here, so in a frame they close the sub-window, and the result
    // code is not recorded.
    if (QMdiSubWindow* sub = frame()) {
        sub->close();
        return;
    }
    QDialog::done(result);
}

void TfrmStawki::closeEvent(QCloseEvent* event)
{
    // In a frame, the close is accepted directly instead of going through QDialog::closeEvent,
    // which would route through reject and done back to closing the frame.
    if (frame()) {
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vorn
