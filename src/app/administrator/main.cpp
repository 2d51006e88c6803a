// The desktop Administrator: an administrator of the installation logs in, and the main window
// runs with the command the suite's switches name ("/F /ST", "/U /ST", "/A /ST", "/EST",
// "/R /ST") opened at once.
#include "administrator/AdministratorLogin.h"
#include "administrator/Installation.h"
#include "administrator/ProgramReturn.h"
#include "administrator/SuiteSwitches.h"
#include "app/platform/QtWorkstation.h"
#include "common/Errors.h"
#include "shell/AdministratorLauncher.h"
#include "shell/ConfigStore.h"
#include "shell/SingleInstance.h"
#include "store/Database.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/admin/AdministratorWindow.h"
#include "ui/session/LoginDialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

namespace {

// Drops the milliseconds so times match the stored whole-second values; it is passed to AdminPlace
// as a function, so each call reads the clock again.
QDateTime wholeSecondsNow()
{
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vornst-administrator"));
    vorn::SetUpPolishApplication(app);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption registryOption(
        QStringLiteral("registry"), QStringLiteral("Folder konfiguracji (rejestru) systemu."),
        QStringLiteral("katalog"));
    parser.addOption(registryOption);
    // Given by the program's hand-over: that program is offered to be started again at the end.
    const QCommandLineOption returnOption(
        vorn::AdministratorLauncher::kReturnSwitch.mid(2),
        QStringLiteral("Program uruchamiany ponownie po zakończeniu pracy."),
        QStringLiteral("program"));
    parser.addOption(returnOption);
    parser.addPositionalArgument(QStringLiteral("przełączniki"),
                                 QStringLiteral("/F, /U, /A, /EST, /R (z /ST lub bez)"));
    // Handles --help and rejects unknown options before the single-instance lock is taken.
    parser.process(app);

    vorn::QtMessages messages;
    vorn::QtProcessStarter starter;
    const QString returnProgram = parser.value(returnOption);
    // One Administrator on a workstation, shared with vornst-admin.
    vorn::SingleInstance instance(vorn::AdministratorLauncher::kInstanceName);
    try {
        // The lock is named by AdministratorLauncher::kInstanceName, which vornst-admin also uses,
        // so the two exclude each other.
        if (!instance.tryAcquire()) {
            messages.error(QStringLiteral(
                "Program VORN 2000 Administrator jest już uruchomiony na tym stanowisku."));
            return 1;
        }
        // Switches are parsed before login, so an unknown switch is reported, and a return
        // offered, without asking anyone to log in.
        const vorn::admin::AdminCommand command =
            vorn::admin::CommandOfSwitches(parser.positionalArguments());
        const auto config = vorn::OpenConfigStore(parser.value(registryOption));
        const vorn::admin::Installation installation =
            vorn::admin::Installation::FromRegistry(*config);
        vorn::TfrmLogin login(messages);
        login.setWindowTitle(QStringLiteral("IDENTYFIKACJA ADMINISTRATORA"));
        login.setModuleName(vorn::kAdministratorTitle);
        std::optional<QString> who;
        {
            // The Administrator database is opened in its own block, so it is closed again once
            // the login has finished and before the window opens.
            auto admin = installation.openAdmin();
            who = vorn::admin::LogInAdministrator(*admin, login, messages);
        }
        if (!who) {
            // A cancelled or failed login still offers to start the returning program.
            vorn::admin::OfferProgramReturn(returnProgram, messages, starter);
            return 1;
        }
        const vorn::QtWorkstation workstation;
        vorn::TfrmAdministrator window(
            vorn::AdminPlace{installation, workstation, messages, wholeSecondsNow}, *who);
        messages.setParent(&window);
        window.offerReturnTo(returnProgram, starter);
        window.show();
        // The switch's command is opened only once the event loop runs, after the window is shown;
        // the window outlives the timer because app.exec runs in this scope.
        QTimer::singleShot(0, &window, [&window, command] { window.open(command); });
        return app.exec();
    } catch (const vorn::VornError& failure) {
        // Errors from the lock, switches, configuration, installation or login are shown as a
        // message, and the returning program is still offered.
        messages.error(failure.message());
        vorn::admin::OfferProgramReturn(returnProgram, messages, starter);
        return 1;
    }
}
