/*
 * Builds the main menu bar and the pages of the tabbed tool bar from CommandTable, creating menus
 * and pages on demand from '|'-separated paths. Each command gets one QAction, plus a mirroring
 * tool-bar action when the command names a tab. Every trigger goes through trigger, which
 * refreshes enabled states, runs the command through the dispatcher with the current context, user
 * and messages, and refreshes again. updateStates also runs when a top menu is about to show and
 * when the tab changes. It asks the dispatcher for each command's state, applies the reports right
 * to the "Zestawienia" menu and tab, and greys out sub-menus where nothing is enabled.
 */
#include "ui/host/CommandBinder.h"

#include "shell/UserAndFirm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace vorn {

namespace {

// Top menus are created first, in this order, so the menu bar keeps this order whichever menu the
// first command names.
const QStringList& topMenus()
{
    static const QStringList menus{QStringLiteral("="),          QStringLiteral("Wydarzenia"),
                                   QStringLiteral("Kartoteki"),  QStringLiteral("Zestawienia"),
                                   QStringLiteral("Użytkownik"), QStringLiteral("Administrator"),
                                   QStringLiteral("Okna"),       QStringLiteral("Pomoc")};
    return menus;
}

// Creating the pages up front likewise fixes the order of the tool-bar tabs.
const QStringList& tabNames()
{
    static const QStringList tabs{QStringLiteral("Wydarzenia"), QStringLiteral("Kartoteki"),
                                  QStringLiteral("Zestawienia"), QStringLiteral("Użytkownik"),
                                  QStringLiteral("Administrator")};
    return tabs;
}

} // namespace

CommandBinder::CommandBinder(Sources sources, QMenuBar& menuBar, QTabWidget& tabs, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_menuBar(menuBar), m_tabs(tabs)
{
    for (const QString& name : topMenus())
        menuFor(name);
    for (const QString& tab : tabNames())
        pageFor(tab);

    for (const CommandDef& command : CommandTable()) {
        QMenu* menu = menuFor(command.menuPath);
        QAction* a = menu->addAction(command.text);
        // The command id is both the object name and the m_actions key, so a repeated id would
        // replace the earlier hash entry while both actions stay in the menu.
        a->setObjectName(command.id);
        a->setVisible(!command.hidden);
        if (!command.shortcut.isEmpty())
            a->setShortcut(QKeySequence(command.shortcut));
        if (!command.hint.isEmpty())
            a->setToolTip(command.hint);
        const QString id = command.id;
        connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
        m_actions.insert(id, a);
        if (!command.tab.isEmpty()) {
            // The button is an action of its own with the hint as its text; it follows the
            // menu item's enabled state.
            QToolBar* p = pageFor(command.tab);
            QAction* button = p->addAction(command.hint);
            button->setObjectName(QStringLiteral("sbn_") + id);
            button->setEnabled(a->isEnabled());
            // The button copies the menu action's enabled state and forwards its clicks to it, so
            // both routes end in trigger.
            connect(a, &QAction::enabledChanged, button, &QAction::setEnabled);
            connect(button, &QAction::triggered, a, &QAction::trigger);
        }
    }

    for (const QString& name : topMenus())
        connect(m_menus.value(name), &QMenu::aboutToShow, this, &CommandBinder::updateStates);
    connect(m_menus.value(QStringLiteral("Administrator|&Kontrola poprawności")),
            &QMenu::aboutToShow, this, &CommandBinder::updateStates);
    connect(&m_tabs, &QTabWidget::currentChanged, this, &CommandBinder::updateStates);
    // Opening the reports menu without the right tells the user why it is empty.
    connect(m_menus.value(QStringLiteral("Zestawienia")), &QMenu::aboutToShow, this,
            [this] { m_sources.user().HasFirmRight(kReportsRight, &m_sources.messages); });
}

QMenu* CommandBinder::menuFor(const QString& path)
{
    // Missing ancestors are created first by recursion, splitting at the last '|':
    // "Administrator|&Kontrola poprawności" makes or reuses "Administrator", then adds a
    // "&Kontrola poprawności" sub-menu under it.
    if (QMenu* existing = m_menus.value(path))
        return existing;
    const qsizetype cut = path.lastIndexOf(QLatin1Char('|'));
    QMenu* menu = nullptr;
    if (cut < 0) {
        menu = m_menuBar.addMenu(path);
    } else {
        menu = menuFor(path.left(cut))->addMenu(path.mid(cut + 1));
    }
    menu->setObjectName(QStringLiteral("menu_") + path);
    m_menus.insert(path, menu);
    return menu;
}

QToolBar* CommandBinder::pageFor(const QString& tab)
{
    if (QToolBar* existing = m_pages.value(tab))
        return existing;
    // The page is created without a parent; addTab reparents it into the tab widget, which then
    // owns it.
    auto* page = new QToolBar;
    page->setObjectName(QStringLiteral("tab_") + tab);
    page->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tabs.addTab(page, tab);
    m_pages.insert(tab, page);
    return page;
}

void CommandBinder::addMenuButton(const QString& tab, const QString& menuPath, const QString& text)
{
    // An unknown menu path adds no button; the button pops up the same menu object, so it shows
    // the same items and enabled states.
    QMenu* menu = m_menus.value(menuPath);
    if (!menu)
        return;
    auto* button = new QToolButton;
    button->setText(text);
    button->setToolTip(text);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pageFor(tab)->addWidget(button);
}

void CommandBinder::trigger(const QString& id)
{
    // States are recomputed before running because a shortcut can fire without any menu having
    // been opened, and again afterwards so the menus show what the command changed.
    updateStates();
    m_sources.dispatcher.run(id, m_sources.context(), m_sources.user(), m_sources.messages);
    updateStates();
}

void CommandBinder::updateStates()
{
    const CommandContext context = m_sources.context();
    const TV2User& user = m_sources.user();
    for (const CommandDef& command : CommandTable())
        m_actions.value(command.id)
            ->setEnabled(m_sources.dispatcher.enabled(command, context, user));

    // Without the reports right the whole "Zestawienia" menu is disabled and its tab hidden.
    const bool reports = user.HasFirmRight(kReportsRight);
    m_menus.value(QStringLiteral("Zestawienia"))->setEnabled(reports);
    const int reportsTab = m_tabs.indexOf(m_pages.value(QStringLiteral("Zestawienia")));
    m_tabs.setTabVisible(reportsTab, reports);
    // Sub-menus whose items are all disabled are greyed too, so an unbuilt report is visibly
    // unavailable.
    QStringList nested;
    // Only sub-menus, whose paths contain '|', are checked here; top menus keep their own state,
    // apart from "Zestawienia".
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it)
        if (it.key().contains(QLatin1Char('|')))
            nested << it.key();
    // Deepest paths come first, so a sub-menu's state is settled before its parent looks at it:
    // "A|B|C" is checked before "A|B".
    std::sort(nested.begin(), nested.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('|')) > b.count(QLatin1Char('|'));
    });
    for (const QString& path : nested) {
        QMenu* menu = m_menus.value(path);
        bool any = false;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // Separators are ignored; any enabled item or enabled sub-menu keeps the menu enabled,
            // and a sub-menu with no items ends up disabled.
            any = any || (a->menu() ? a->menu()->isEnabled() : a->isEnabled());
        }
        menu->setEnabled(any);
    }
}

} // namespace vorn
