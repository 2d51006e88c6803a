#pragma once

#include "common/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn::cmdline {

class Invocation;

// Exit codes of every command-line program of the module.
constexpr int ExitOk = 0;       // done: something was saved, or a read succeeded
constexpr int ExitFailure = 1;  // refused or failed; the Polish reason is on stderr
constexpr int ExitBadInput = 2; // a command line or input the program does not understand

// A command line the program does not understand: told with the usage, ExitBadInput.
class UsageError : public ValidationError
{
public:
    using ValidationError::ValidationError;
};

// An option of the program or of one command: "--name VALUE" when it has a value name,
// a switch "--name" otherwise. Every option may stand before or after the command's words.
struct Option
{
    QString name;      // without the dashes
    QString valueName; // "KATALOG", "NUMER"; empty for a switch
    QString help;      // one Polish line of the usage text

    bool takesValue() const { return !valueName.isEmpty(); }
};

// One command: the words that name it ("year", "add"), what the usage says of it, its own
// options and what it does. A command returns its exit code; it may instead throw: a
// UsageError or ValidationError ends with ExitBadInput, any other VornError with
// ExitFailure, the message going to stderr.
struct Command
{
    QStringList words;
    QString synopsis; // arguments and options after the words, e.g. "ROK" or "--rok N"
    QString summary;  // what it does
    QList<Option> options;
    std::function<int(const Invocation&)> run;
};

// A group of commands, kept in one file per group (year, firm, user, ...) and added to the
// program's table whole.
using CommandGroup = QList<Command>;

} // namespace vorn::cmdline
