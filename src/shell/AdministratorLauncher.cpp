/*
 * Starts the desktop Administrator as a detached process, after an optional confirmation question,
 * and closes the caller's window first when a callback is given. StartAdministrator runs its
 * checks in a fixed order: question, window close, single-instance lock, then whether the program
 * file exists. The program path is RootPath of module AD from the registry, then BIN, AD and the
 * platform's file name. The actual start goes through the ProcessStarter passed in;
 * QtProcessStarter simply hands it to QProcess.
 */
#include "shell/AdministratorLauncher.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "shell/Registry.h"
#include "shell/SingleInstance.h"

#include <QFileInfo>
#include <QProcess>

namespace vorn {

// QProcess::startDetached runs the program independently of this process, so it keeps running
// after this program ends.
bool QtProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

AdministratorLauncher::AdministratorLauncher(const TV2Registry& registry, UserMessages& messages,
                                             ProcessStarter& starter)
    : m_registry(registry), m_messages(messages), m_starter(starter)
{
}

QString AdministratorLauncher::ProgramFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("vornst-administrator.exe");
#else
    return QStringLiteral("vornst-administrator");
#endif
}

QString AdministratorLauncher::ToolFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("vornst-admin.exe");
#else
    return QStringLiteral("vornst-admin");
#endif
}

QString AdministratorLauncher::programPath() const
{
    // JoinPath joins the segments in this order, so a change of the AD module's RootPath moves the
    // expected program with it.
    return JoinPath({m_registry.Path(ModuleAD, pkRootPath), QStringLiteral("BIN"),
                     QStringLiteral("AD"), ProgramFileName()});
}

bool AdministratorLauncher::StartAdministrator(const QString& switches,
                                               const std::function<void()>& closeWindow, bool ask)
{
    // With ask false no question is shown; a refusal returns false before the window is closed or
    // anything else is checked.
    if (ask && !m_messages.question(
                   QStringLiteral("Uwaga!\n\rZa chwilę nastąpi zamknięcie bieżącego programu i "
                                  "uruchomienie \n\rprogramu Vorn 2000 - Administrator.\n\r\n\rCzy "
                                  "chcesz kontynuować?"),
                   DefaultAnswer::Yes, QuestionIcon::Exclamation))
        return false;
    // The window is closed before the checks below, so a later failure still leaves the caller's
    // window closed.
    if (closeWindow)
        closeWindow();
    bool running = false;
    try {
        running = SingleInstance::IsHeldElsewhere(kInstanceName);
    } catch (const DataError& failure) {
        m_messages.error(failure); // the lock folder is unusable: nothing can tell
        return false;
    }
    if (running) {
        m_messages.error(QStringLiteral(
            "Program VORN 2000 Administrator jest już uruchomiony na tym stanowisku."));
        return false;
    }
    const QString program = programPath();
    // isFile is false both for a missing path and for a directory of that name.
    if (!QFileInfo(program).isFile()) {
        m_messages.error(QStringLiteral("Nie znaleziono programu: ") + program);
        return false;
    }
    // Splits on single spaces and drops empty parts: "/F  /ST" gives "/F" and "/ST". An argument
    // that itself holds a space cannot be passed.
    QStringList arguments = switches.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!m_returnProgram.isEmpty())
        arguments << kReturnSwitch << m_returnProgram;
    // The return switch and its program always follow the caller's switches; the result is the
    // starter's own report of the start.
    return m_starter.startDetached(program, arguments);
}

} // namespace vorn
