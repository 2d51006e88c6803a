// Pictures of every window of the desktop Administrator, for looking at them: run under Xvfb on
// an installation made by "vornst-admin init ROOT --demo",
//     admin_window_shots ROOT FOLDER
// writes one PNG per window into FOLDER.
#include "administrator/Installation.h"
#include "administrator/ProgramReturn.h"
#include "shell/AdministratorLauncher.h"
#include "shell/LoginInterfaces.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/admin/AdministratorWindow.h"
#include "ui/admin/FirmWindows.h"
#include "ui/admin/FirmWorkWindow.h"
#include "ui/admin/RightsDialog.h"
#include "ui/admin/UserWindows.h"
#include "ui/session/LoginDialog.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>
#include <QTimer>

using namespace vorn;

namespace {

// The current time with its milliseconds dropped, e.g. 12:00:05.347 becomes 12:00:05.000; it is
// handed to AdminPlace as its clock.
QDateTime wholeSeconds()
{
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

void shoot(QWidget& window, const QString& folder, const QString& name)
{
    // The window is shown, then events are pumped ten times with 20 ms pauses (about 200 ms) so
    // that layout and painting finish before the grab; it is hidden afterwards so the next picture
    // shows only its own window.
    window.show();
    window.activateWindow();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    window.hide();
}

// The box shown modal once it is up, photographed and answered "Nie".
void shootNextBox(const QString& folder, const QString& name)
{
    // This must be called before the call that opens the box, since that call blocks in its modal
    // loop and this timer fires inside it after 200 ms; with no modal widget up by then, no file
    // is written.
    QTimer::singleShot(200, [folder, name] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
            box->close();
        }
    });
}

// Reports every start as failed and starts nothing, so the return question can be answered without
// launching a program.
struct NoProcesses : ProcessStarter
{
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpPolishApplication(app);
    const QStringList args = app.arguments();
    // Exactly ROOT and FOLDER must follow the program name; anything else prints the usage and
    // exits with 2.
    if (args.size() != 3) {
        QTextStream(stderr) << "admin_window_shots ROOT FOLDER\n";
        return 2;
    }
    const QString folder = args.at(2);
    // Creates FOLDER and any missing parents; whether this succeeded is not checked.
    QDir().mkpath(folder);
    const admin::Installation installation(args.at(1));
    const FixedWorkstation workstation(QStringLiteral("STACJA1"), QStringLiteral("127.0.0.1"));
    QtMessages messages;
    // Every window below shares this place: the installation, workstation, message sink and a
    // clock that reads whole seconds.
    const AdminPlace place{installation, workstation, messages, wholeSeconds};

    TfrmLogin login(messages);
    login.setWindowTitle(QStringLiteral("IDENTYFIKACJA ADMINISTRATORA"));
    login.setModuleName(kAdministratorTitle);
    shoot(login, folder, QStringLiteral("01-logowanie"));
    TfrmAdministrator main(place, QStringLiteral("ADMIN"));
    shoot(main, folder, QStringLiteral("02-okno-glowne"));
    TfrmFirmy firms(place);
    shoot(firms, folder, QStringLiteral("03-firmy"));
    // Number 0 opens the window empty, as for a new firm; 1 opens the demo firm.
    TfrmFirma newFirm(place, 0);
    shoot(newFirm, folder, QStringLiteral("04-nowa-firma"));
    TfrmFirma firm(place, 1);
    shoot(firm, folder, QStringLiteral("05-dane-firmy"));
    TfrmUzytkownicy users(place);
    shoot(users, folder, QStringLiteral("06-uzytkownicy"));
    // The same users window is shot again with its second tab current.
    users.tabs()->setCurrentIndex(1);
    shoot(users, folder, QStringLiteral("07-grupy"));
    // An empty identifier gives the window for a new user.
    TfrmUzytkownik newUser(place, {});
    shoot(newUser, folder, QStringLiteral("08-nowy-uzytkownik"));
    TfrmUzytkownik user(place, QStringLiteral("ADMIN"));
    shoot(user, folder, QStringLiteral("09-dane-uzytkownika"));
    TfrmHaslo password(place, QStringLiteral("ADMIN"));
    shoot(password, folder, QStringLiteral("10-haslo"));
    TfrmGrupyUzytkownika groups(place, QStringLiteral("ADMIN"));
    shoot(groups, folder, QStringLiteral("11-grupy-uzytkownika"));
    TfrmUprawnienia rights(place, RightsTarget{1, QStringLiteral("ADMIN"), {}});
    shoot(rights, folder, QStringLiteral("12-uprawnienia"));
    const struct
    {
        admin::AdminCommand command;
        const char* name;
    } works[] = {{admin::AdminCommand::Archive, "13-archiwizacja"},
                 {admin::AdminCommand::Export, "14-eksport"},
                 {admin::AdminCommand::Repair, "15-naprawa"},
                 {admin::AdminCommand::Upgrade, "16-aktualizacja"}};
    for (const auto& w : works) {
        TfrmPraceFirm window(place, w.command);
        // The window is shown before run so the work runs on a visible window, and the picture is
        // taken afterwards, showing its state after the run.
        window.show();
        window.run();
        shoot(window, folder, QString::fromLatin1(w.name));
    }
    // The question as the Administrator started by the program's hand-over ends.
    NoProcesses nothing;
    // Queued first because OfferProgramReturn asks its question modally and only returns once the
    // box is closed.
    shootNextBox(folder, QStringLiteral("17-powrot-do-programu"));
    admin::OfferProgramReturn(QStringLiteral("vornst"), messages, nothing);
    return 0;
}
