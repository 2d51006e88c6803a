/*
 * Binds the main window's "wzorce", "parametry" and "polecenia" commands to opening the schemes
 * window, the numbering parameters dialog and the orders browser. Each window is created once
 * through OpenOnce, and its QPointer clears when the window is destroyed. Layouts and filters are
 * stored in profile files under the session's root path for the current user. The session's order
 * offer flags are read from the firm here and replaced after the parameters dialog saves.
 */
#include "ui/postings/PostingCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "postings/PostingSchemes.h"
#include "shell/Modules.h"
#include "shell/Profiles.h"
#include "shell/Session.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"

#include "ui/postings/OrderPrintout.h"
#include "ui/postings/TfrmBrowsePK.h"
#include "ui/postings/TfrmEditSymbole.h"
#include "ui/postings/TfrmSchemat.h"
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

PostingCommands::PostingCommands(TfrmMainST& window, Session& session)
    : QObject(&window), m_window(window), m_session(session)
{
    m_window.dispatcher().bind(QStringLiteral("wzorce"), [this] { openSchemes(); });
    m_window.dispatcher().bind(QStringLiteral("parametry"), [this] { openNumberingParameters(); });
    m_window.dispatcher().bind(QStringLiteral("polecenia"), [this] { openOrders(); });
}

void PostingCommands::readOrderOffer()
{
    SessionState& state = m_session.state();
    // Cleared first, so with no firm open, or when reading fails, the session has empty flags
    // rather than those of an earlier firm.
    state.orderOffer = {};
    if (!m_session.firmDb())
        return;
    try {
        state.orderOffer = ReadOrderOfferFlags(*m_session.firmDb());
    } catch (const VornError& failure) {
        m_window.messages().error(failure);
    }
}

// Returns an empty path when there is no root path; callers then skip storing layouts. An empty
// name means the browsers profile, and a firm of -1 is passed on as is.
QString PostingCommands::profileFile(const QString& name, int firm) const
{
    const QString root = m_session.paths().rootPath;
    if (root.isEmpty())
        return {};
    return ProfileFile(root, m_session.state().user.Identyfikator, ModuleST,
                       name.isEmpty() ? kProfileBrowsers : name, -1, firm);
}

void PostingCommands::openSchemes()
{
    if (!m_session.state().user.HasFirmRight(kRightPostingTemplates, &m_window.messages()))
        return;
    TfrmSchemat* created = nullptr;
    // created stays null when OpenOnce did not run the factory, as when the window is already
    // open. Then no profile is attached and it is not shown a second time.
    const bool opened = m_window.windows().OpenOnce(frmSchemat, [this, &created]() -> QWidget* {
        created =
            new TfrmSchemat(m_session.workplace(m_window.messages()), TfrmSchemat::Mode::Editing);
        return created;
    });
    if (!opened || !created)
        return;
    const QString file = profileFile();
    if (!file.isEmpty())
        created->keepLayoutIn(file);
    m_window.windows().ShowChild(created);
}

void PostingCommands::openNumberingParameters()
{
    TfrmEditSymbole* dialog = nullptr;
    const bool opened = m_window.windows().OpenOnce(frmEditSymbole, [this, &dialog]() -> QWidget* {
        dialog = new TfrmEditSymbole(m_session.workplace(m_window.messages()), &m_window);
        return dialog;
    });
    if (!opened || !dialog)
        return;
    // Filled only when the dialog emits accepted while ShowModal runs. Only then are the flags
    // copied into the session and an open browser reloaded.
    std::optional<OrderOfferFlags> saved;
    QObject::connect(dialog, &QDialog::accepted, this,
                     [&saved, dialog] { saved = dialog->savedFlags(); });
    m_window.windows().ShowModal(frmEditSymbole);
    if (saved) {
        m_session.state().orderOffer = *saved;
        // Renumbering may have given the orders other numbers.
        if (auto* browser = qobject_cast<TfrmBrowsePK*>(frmBrowsePK.data()))
            browser->reload();
    }
}

void PostingCommands::openOrders()
{
    TfrmBrowsePK* created = nullptr;
    const bool opened = m_window.windows().OpenOnce(frmBrowsePK, [this, &created]() -> QWidget* {
        created = new TfrmBrowsePK(m_session.workplace(m_window.messages()));
        return created;
    });
    if (!opened || !created)
        return;
    // firmDb is asked on each print, so printing does nothing once no firm database is open.
    created->printOrder = [this](qint64 order) {
        if (Database* firm = m_session.firmDb())
            ShowOrderPrintout(m_window, *firm, order);
    };
    const QString browsers = profileFile();
    if (!browsers.isEmpty()) {
        created->keepLayoutIn(browsers, profileFile(kProfileDialogs));
        created->keepFilterIn(profileFile(kProfileFilters, m_session.state().firm.Numer));
    }
    m_window.windows().ShowChild(created);
    // Both lists are read again whenever the window is activated.
    connect(&m_window.area(), &QMdiArea::subWindowActivated, created,
            [created](QMdiSubWindow* sub) {
                if (sub && sub->widget() == created)
                    created->reload();
            });
}

} // namespace vorn
