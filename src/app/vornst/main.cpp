// The desktop program: the session opens (single copy, registry, login, firm, year), then the
// main window runs until it is closed, then the session shuts down in its fixed order.
#include "app/platform/QtWorkstation.h"
#include "shell/AdministratorLauncher.h"
#include "shell/ConfigStore.h"
#include "shell/Session.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/host/MainWindow.h"
#include "ui/main/MainCommands.h"
#include "ui/main/TerminationSignals.h"
#include "ui/reports/CheckReportWindow.h"
#include "ui/session/FirmDialog.h"
#include "ui/session/LoginDialog.h"
#include "ui/session/SplashWindow.h"
#include "ui/session/YearChooserDialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#define VORN_STR2(x) #x
#define VORN_STR(x) VORN_STR2(x)

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vornst"));
    QApplication::setQuitOnLastWindowClosed(false);
    vorn::SetUpPolishApplication(app);

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption registryOption(QStringLiteral("registry"),
                                      QStringLiteral("Folder konfiguracji (rejestru) systemu."),
                                      QStringLiteral("katalog"));
    parser.addOption(registryOption);
    parser.process(app);
    // The Administrator the program hands over to works on the same configuration.
    if (parser.isSet(registryOption))
        qputenv("VORN_REGISTRY_DIR", vorn::ConfigDirectory(parser.value(registryOption)).toUtf8());

    vorn::QtMessages messages;
    vorn::TfrmLogin login(messages);
    vorn::TfrmBrFirm firms;
    vorn::QtYearChooser years(messages);
    vorn::TfrmSplash splash;
    vorn::QtWorkstation workstation;
    vorn::QtProcessStarter starter;
    auto config = vorn::OpenConfigStore(parser.value(registryOption));
    vorn::SessionOptions options;
    options.returnProgram = QCoreApplication::applicationFilePath();
    vorn::Session session(*config, vorn::SessionUi{messages, login, firms, years, &splash},
                          workstation, starter, options);
    years.setSession(&session);
    // Told by the system to end: out of every dialog and the message loop, then the shutdown
    // below, the user logged out without questions.
    const vorn::TerminationSignals termination([&session] {
        session.skipArchiveReminder();
        QCoreApplication::exit(1);
    });
    if (!session.Start() || session.state().terminateRequested || termination.received())
        return 1; // the session's destructor runs the shutdown from where it stopped

    const QString shortVersion =
        QStringLiteral("%1.%2").arg(PROJECT_VERSION_MAJOR).arg(PROJECT_VERSION_MINOR);
    std::unique_ptr<vorn::TfrmMainST> owned =
        vorn::MakeMainWindow(session, messages, QCoreApplication::applicationDirPath(),
                             QStringLiteral(" - ") + shortVersion);
    vorn::TfrmMainST& window = *owned;
    messages.setParent(&window);
    vorn::QtReportViewer reports(messages, &window);
    new vorn::MainCommands(
        window, vorn::MainCommands::Services{&session, session.launcher(), &years, &reports,
                                             QStringLiteral(VORN_STR(PROJECT_VERSION_FULL))});
    // From here the shutdown releases the window, in its place after the logout.
    session.adoptMainWindow(std::move(owned));
    window.showSession();
    // Without a window manager maximizing does nothing; the window takes the screen itself.
    window.resize(window.screen()->availableSize());
    window.showMaximized();
    window.activateWindow();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &window, [&window] {
        if (!window.isVisible())
            QCoreApplication::quit();
    });
    if (!termination.received())
        app.exec();
    session.Shutdown();
    return session.state().terminateRequested || termination.received() ? 1 : 0;
}
