// The administrator tool: sets up an installation and keeps the suite's configuration,
// firms and users ("vornst-admin --help" lists the commands).
#include "AdminProgram.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/AdministratorLauncher.h"
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QFile in, out, err;
    // Unbuffered: a line read (a password) returns when its line is there.
    in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);

    QDateTime now = QDateTime::currentDateTime();
    now = now.addMSecs(-now.time().msec()); // stored times are whole seconds
    const auto program = vorn::admin::AdminProgram({QCoreApplication::applicationFilePath(), now});
    // Reading the usage needs no workstation of its own.
    vorn::SingleInstance instance(vorn::AdministratorLauncher::kInstanceName);
    if (!args.contains(QStringLiteral("--help"))) {
        try {
            if (!instance.tryAcquire()) {
                vorn::ConsoleMessages().error(QStringLiteral(
                    "Program VORN 2000 Administrator jest już uruchomiony na tym stanowisku."));
                return 1;
            }
        } catch (const vorn::VornError& e) {
            vorn::ConsoleMessages().error(e.message());
            return 1;
        }
    }
    return program.run(args, &in, &out, &err);
}
