#include "app/cli/CliOptions.h"

#include <QFile>
#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Pages are drawn with the program's own font, which needs a graphical application; a
    // command line never shows a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile in, out, err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return vorn::cli::CliProgram().run(app.arguments().mid(1), &in, &out, &err);
}
