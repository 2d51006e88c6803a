#include "app/cli/CliOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <memory>

namespace {

QtMessageHandler g_qtHandler = nullptr;

// A program without windows has no use for a runtime folder of the desktop session; Qt's
// complaint that there is none would only stand between the user and the program's own
// messages.
void withoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                                const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_qtHandler)
        g_qtHandler(type, context, message);
}

// Reports and the printout of an accounting order draw their pages with the program's own font,
// which needs a graphical application (on the "offscreen" platform: no display); every other
// command makes do with a core one.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    bool drawsPages = false;
    bool order = false;
    for (int i = 1; i < argc; ++i) {
        const QLatin1String word(argv[i]);
        drawsPages = drawsPages || word == QLatin1String("report") ||
                     (order && word == QLatin1String("print"));
        order = order || word == QLatin1String("order");
    }
    if (!drawsPages)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtHandler = qInstallMessageHandler(withoutRuntimeFolderNotice);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(g_qtHandler);
    return app;
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QFile in, out, err;
    // Unbuffered: a line read (a password) returns when its line is there.
    in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return vorn::cli::CliProgram().run(QCoreApplication::arguments().mid(1), &in, &out, &err);
}
