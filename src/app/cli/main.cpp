#include "app/cli/CliOptions.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile in, out, err;
    // Unbuffered: a line read (a password) returns when its line is there.
    in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return vorn::cli::CliProgram().run(app.arguments().mid(1), &in, &out, &err);
}
