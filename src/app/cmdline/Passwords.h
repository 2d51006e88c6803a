#pragma once

#include "app/cmdline/CommandLine.h"

#include <QString>

namespace vorn::cmdline {

class Invocation;

// Where a command finds a password, in this order: the option holding it (for scripts; every
// local user sees it in the process list), the next line of standard input (the switch), the
// environment variable, and the terminal, asked with the echo off, when standard input is
// one. Empty when none gives it.
struct PasswordSource
{
    QString option;                 // "password": --password HASŁO
    QString inputSwitch;            // "password-stdin": the next input line
    const char* variable = nullptr; // "VORN_PASSWORD"
    QString prompt;                 // "Hasło: ", shown on the terminal
};

// The password; a usage error when both the option and the switch are given.
QString ReadPassword(const Invocation& inv, const PasswordSource& source);

// The next line of standard input without its line break. Every reader of the input takes
// its lines from here, so that several passwords given on the input come in their order.
QString NextInputLine(const Invocation& inv);

// Whether the command's standard input is a terminal.
bool InputIsTerminal(const Invocation& inv);

// The option and the switch of a source, for the usage text.
Option PasswordOption(const PasswordSource& source, const QString& what);
Option PasswordSwitch(const PasswordSource& source, const QString& what);

} // namespace vorn::cmdline
