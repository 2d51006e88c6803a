#pragma once

#include "app/cmdline/CommandLine.h"

#include <QIODevice>

namespace vorn::cmdline {

// A command-line program: its options, its table of commands and the one place where the
// command line is read, the command chosen and run, and its failures turned into messages
// and exit codes.
//
//     Program program(QStringLiteral("vornst-cli"), {{QStringLiteral("json"), {}, ...}});
//     program.add(YearCommands());      // each group registers its commands
//     return program.run(arguments, &in, &out, &err);
//
// The command is the longest run of leading words that names one (compared without regard
// to case, so "/f /st" is "/F /ST"); options may stand anywhere, "--name VALUE" or
// "--name=VALUE"; "--" ends the options. "--help" anywhere prints the usage (of the command
// when one is named) and exits with ExitOk.
class Program
{
public:
    Program(QString name, QList<Option> options);

    void add(const CommandGroup& group);

    int run(const QStringList& arguments, QIODevice* in, QIODevice* out, QIODevice* err) const;

    QString usage() const;
    QString usage(const Command& command) const;

private:
    struct Parsed;

    Parsed parse(const QStringList& arguments) const;
    const Command* find(const QStringList& words) const;
    const Option* option(const QString& name) const;
    int fail(QIODevice* err, const QString& message, const QString& usageText) const;

    QString m_name;
    QList<Option> m_options;
    QList<Command> m_commands;
};

} // namespace vorn::cmdline
