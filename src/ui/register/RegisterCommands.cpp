/*
 * Wires the main window's register commands to window openers. Three dispatcher ids each open one
 * child window, which is built with an environment taken from the session. Each window is kept in
 * a QPointer and passed to OpenOnce, which reports whether ShowChild should follow. The
 * classification notice is read from the firm's KstIni, and its check-message box is shown once
 * after the window first appears and again after each firm choice.
 */
#include "ui/register/RegisterCommands.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "register/KstIni.h"
#include "shell/Modules.h"
#include "shell/Profiles.h"
#include "shell/Session.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/host/WindowHelpers.h"
#include "ui/register/TfrmSrodkiKart.h"
#include "ui/register/TfrmStawki.h"
#include "ui/register/TfrmTabeleAkt.h"
#include "ui/register/TfrmWyborKST.h"

#include <QEvent>
#include <QTimer>

namespace vorn {

RegisterCommands::RegisterCommands(TfrmMainST& window, Session& session)
    : QObject(&window), m_window(window), m_session(session)
{
    // Only these three ids are bound here; the classification-table dialog is left to the window's
    // own commands.
    m_window.dispatcher().bind(QStringLiteral("kst"), [this] { openClassification(); });
    m_window.dispatcher().bind(QStringLiteral("srodkiTrwale"), [this] { openAssetBrowser(); });
    m_window.dispatcher().bind(QStringLiteral("tabeleAktualizacji"),
                               [this] { openRevaluationTables(); });
    // The filter watches for the window's first Show event, which triggers the first notice.
    m_window.installEventFilter(this);
}

RegisterCommands::~RegisterCommands() = default;

RegisterWindowEnv RegisterCommands::windowEnv() const
{
    const SessionState& state = m_session.state();
    RegisterWindowEnv env;
    env.firm = m_session.firmDb();
    env.dictionaries = m_session.globalDb();
    env.messages = &m_window.messages();
    env.rights = &state.user;
    env.user = m_session.lockOwner();
    // The dialogs profile is filled only when both the root path and the user's identifier are
    // known, and stays empty otherwise.
    if (!m_session.paths().rootPath.isEmpty() && !state.user.Identyfikator.isEmpty())
        env.dialogsProfile = ProfileFile(m_session.paths().rootPath, state.user.Identyfikator,
                                         ModuleST, kProfileDialogs);
    return env;
}

void RegisterCommands::openClassification()
{
    // Without the global dictionaries database the command does nothing and shows no message.
    if (!m_session.globalDb())
        return;
    const RegisterWindowEnv env = windowEnv();
    // The window gets the classification version in force at the moment it is opened.
    const ClassificationTable version = m_session.state().classification;
    // The factory captures the local env by reference. It relies on OpenOnce calling the factory,
    // if at all, before this method returns.
    if (m_window.windows().OpenOnce(m_classification, [&env, version]() -> QWidget* {
            return new TfrmStawki(env, version, ClassificationWindowMode::Browse);
        }))
        m_window.windows().ShowChild(m_classification);
}

void RegisterCommands::openRevaluationTables()
{
    if (!m_session.globalDb())
        return;
    const RegisterWindowEnv env = windowEnv();
    const ClassificationTable version = m_session.state().classification;
    if (m_window.windows().OpenOnce(m_revaluation, [&env, version]() -> QWidget* {
            return new TfrmTabeleAkt(env, version);
        }))
        m_window.windows().ShowChild(m_revaluation);
}

void RegisterCommands::openAssetBrowser()
{
    if (!m_session.firmDb())
        return;
    const SessionState& state = m_session.state();
    AssetBrowserEnv env;
    env.tree = windowEnv();
    // The workplace is not fetched now: the browser asks the session each time it calls this, with
    // the window's messages for any report.
    env.workplace = [this] { return m_session.workplace(m_window.messages()); };
    env.year = state.year;
    env.classification = state.classification;
    env.firmNumber = state.firm.Numer;
    if (!m_session.paths().rootPath.isEmpty() && !state.user.Identyfikator.isEmpty())
        env.browsersProfile = ProfileFile(m_session.paths().rootPath, state.user.Identyfikator,
                                          ModuleST, kProfileBrowsers);
    env.runCommand = [this](const QString& id) {
        // Commands run through the window's dispatcher with the context and user current when the
        // browser runs them.
        m_window.dispatcher().run(id, m_window.commandContext(), m_session.state().user,
                                  m_window.messages());
    };
    env.commandEnabled = [this](const QString& id) {
        // An id that names no command counts as disabled.
        const std::optional<CommandDef> command = FindCommand(id);
        return command && m_window.dispatcher().enabled(*command, m_window.commandContext(),
                                                        m_session.state().user);
    };
    // Lets the browser make the main window refresh its command states after its own state
    // changes.
    env.stateChanged = [this] { m_window.commands().updateStates(); };
    if (m_window.windows().OpenOnce(m_browser,
                                    [&env]() -> QWidget* { return new TfrmSrodkiKart(env); }))
        m_window.windows().ShowChild(m_browser);
}

void RegisterCommands::chooseClassificationTable()
{
    if (!m_session.globalDb())
        return;
    // A KstIni is built from the current root path and firm number on each call, so it always
    // reads the firm in use.
    KstIni ini(m_session.paths().rootPath, m_session.state().firm.Numer);
    TfrmWyborKST dialog(ini, *m_session.globalDb(), m_session.state().classification,
                        m_session.paths().rootPath, m_window.messages(), &m_window);
    // The version dialog is modal and gets no minimize button.
    dialog.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    dialog.exec();
}

void RegisterCommands::classificationNotice()
{
    KstIni ini(m_session.paths().rootPath, m_session.state().firm.Numer);
    ClassificationNotice(ini, m_window.messages());
}

void RegisterCommands::firmChosen()
{
    // The notice is shown before the session switches to the firm's chosen classification.
    classificationNotice();
    m_session.UseChosenClassification();
}

// The notice comes last in the window's showing, once the window and its first child are up.
bool RegisterCommands::eventFilter(QObject* watched, QEvent* event)
{
    // m_shown limits this to the first Show. The zero timer queues the notice until the show event
    // has been handled, and the event still passes on.
    if (watched == &m_window && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        QTimer::singleShot(0, this, [this] { classificationNotice(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorn
