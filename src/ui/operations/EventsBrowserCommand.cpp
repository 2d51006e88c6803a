/*
 * Opens the events browser as a single child window of the main window and connects it to the rest
 * of the program through its hook members. open creates a window only when none is open and binds
 * the hooks from this object's members at that moment. It attaches the layout and filter profile
 * files when the session has a root path, shows the window and reloads it on each activation.
 * Hooks assigned after a window has opened reach only windows opened later.
 */
#include "ui/operations/EventsBrowserCommand.h"

#include "postings/AccountingOrders.h"
#include "shell/Modules.h"
#include "shell/Profiles.h"
#include "shell/Session.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/HelpWindow.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/operations/TfrmWydarzenia.h"
#include "ui/postings/OrderPrintout.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

EventsBrowserCommand::EventsBrowserCommand(TfrmMainST& window, Session& session)
    : QObject(&window), m_window(window), m_session(session)
{
    // The captured `this` lives as long as the main window, which is its QObject parent.
    m_window.dispatcher().bind(QStringLiteral("wydarzenia"), [this] { open(); });
}

TfrmWydarzenia* EventsBrowserCommand::window() const
{
    // Null once the browser has been closed and deleted, since the QPointer clears itself.
    return qobject_cast<TfrmWydarzenia*>(frmWydarzenia.data());
}

QString EventsBrowserCommand::profileFile(const QString& name, int firm) const
{
    const QString root = m_session.paths().rootPath;
    // Without a root path there is no profile file; an empty name makes open skip both profiles.
    if (root.isEmpty())
        return {};
    return ProfileFile(root, m_session.state().user.Identyfikator, ModuleST, name, -1, firm);
}

void EventsBrowserCommand::bindHooks(TfrmWydarzenia& w)
{
    // Without the command's deleteEvents the window's own hook is left unset.
    if (deleteEvents)
        w.deleteEvents = [this, &w](const QList<qint64>& marked, std::optional<qint64> current) {
            deleteEvents(w, marked, current);
        };
    w.printAcceptanceDocument = printAcceptanceDocument;
    w.printLiquidationDocument = printLiquidationDocument;
    w.orderIssued = [this](const IssuedOrder& order) {
        // The order is printed only when it asks for printing and a firm database is open.
        if (order.print)
            if (Database* firm = m_session.firmDb())
                ShowOrderPrintout(m_window, *firm, order.id);
    };
    w.statesChanged = [this] { m_window.commands().updateStates(); };
    w.showHelp = [this] {
        TfrmPomoc help(&m_window);
        help.search(QStringLiteral("Wydarzenia"));
        help.exec();
    };
    // Called after every hook is assigned, so the window's states are worked out with the hooks in
    // place.
    w.updateStates();
}

void EventsBrowserCommand::open()
{
    TfrmWydarzenia* created = nullptr;
    const bool opened = m_window.windows().OpenOnce(frmWydarzenia, [this, &created]() -> QWidget* {
        created = new TfrmWydarzenia(m_session.workplace(m_window.messages()));
        return created;
    });
    // When the factory was not called, `created` stays null and the window already open is left as
    // it is.
    if (!opened || !created)
        return;
    bindHooks(*created);
    const QString browsers = profileFile(kProfileBrowsers);
    if (!browsers.isEmpty()) {
        created->keepLayoutIn(browsers);
        // The filter file is kept per firm, while the layout file depends only on the user.
        created->keepFilterIn(profileFile(kProfileFilters, m_session.state().firm.Numer));
    }
    m_window.windows().ShowChild(created);
    // The list is read again whenever the window is activated; the main window's commands
    // follow its current event.
    connect(&m_window.area(), &QMdiArea::subWindowActivated, created,
            [created](QMdiSubWindow* sub) {
                // The signal fires for every child window, and only activating this browser
                // reloads it; the connection ends when the browser, its context object, is
                // destroyed.
                if (sub && sub->widget() == created)
                    created->reload();
            });
}

} // namespace vorn
