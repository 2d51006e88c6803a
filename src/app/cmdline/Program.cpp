/*
 * Holds the program's options and its command table, and runs one command line through them. run
 * calls parse to split words from options, then find to pick the command by its longest matching
 * prefix. It then checks that every given option belongs to the program or that command, builds
 * the Invocation and runs the handler. Exceptions thrown by the handler become messages on stderr
 * and exit codes. add must be called for every group before run, since option lookup and command
 * matching see only commands already added.
 */
#include "app/cmdline/Program.h"

#include "app/cmdline/Invocation.h"
#include "common/Messages.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace vorn::cmdline {

namespace {

const QString kHelp = QStringLiteral("help");

// This is a case-insensitive prefix test, so the given words may be longer. For example, "YEAR add
// 2" matches "year add".
bool sameWords(const QStringList& given, const QStringList& words)
{
    if (given.size() < words.size())
        return false;
    for (int i = 0; i < words.size(); ++i)
        if (given.at(i).compare(words.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString optionText(const Option& o)
{
    return o.takesValue() ? QStringLiteral("--%1 %2").arg(o.name, o.valueName)
                          : QStringLiteral("--%1").arg(o.name);
}

// "  left   right" with the right column at `width`.
QString column(const QString& left, const QString& right, int width)
{
    QString line = QStringLiteral("  ") + left;
    if (right.isEmpty())
        return line + QLatin1Char('\n');
    // When fewer than two spaces would separate the columns, the right text moves to its own line,
    // indented to width. With width 34, a 33-character left part wraps.
    if (line.size() + 2 > width)
        return line + QLatin1Char('\n') + QString(width, QLatin1Char(' ')) + right +
               QLatin1Char('\n');
    return line.leftJustified(width) + right + QLatin1Char('\n');
}

void write(QIODevice* device, const QString& text)
{
    device->write(text.toUtf8());
}

} // namespace

struct Program::Parsed
{
    QStringList words;
    QMap<QString, QString> values;
    QStringList flags;
    bool help = false;
};

Program::Program(QString name, QList<Option> options)
    : m_name(std::move(name)), m_options(std::move(options))
{
}

void Program::add(const CommandGroup& group)
{
    for (const Command& command : group) {
        // One name, one meaning: the reading of the line does not depend on the command.
        for (const Option& o : command.options) {
            // Lookup covers the program's options and every command added so far. A same-named
            // option clashes only if one form takes a value and the other does not.
            const Option* known = option(o.name);
            if (known && known->takesValue() != o.takesValue())
                throw std::logic_error("option declared with and without a value: " +
                                       o.name.toStdString());
        }
        // An equal-length match means the same words are already present (ignoring case). A longer
        // command such as "year add" next to "year" is allowed.
        if (find(command.words) && find(command.words)->words.size() == command.words.size())
            throw std::logic_error("command declared twice: " +
                                   command.words.join(QLatin1Char(' ')).toStdString());
        m_commands.append(command);
    }
}

const Option* Program::option(const QString& name) const
{
    for (const Option& o : m_options)
        if (o.name == name)
            return &o;
    // Program options are searched first, then commands in the order they were added, and the
    // first match wins.
    for (const Command& c : m_commands)
        for (const Option& o : c.options)
            if (o.name == name)
                return &o;
    return nullptr;
}

const Command* Program::find(const QStringList& words) const
{
    const Command* best = nullptr;
    for (const Command& c : m_commands)
        if (sameWords(words, c.words) && (!best || c.words.size() > best->words.size()))
            best = &c;
    return best;
}

// Every token not taken as an option, including the command's words and its arguments, goes to
// words in order. After "--", every token is a word even if it starts with "--".
Program::Parsed Program::parse(const QStringList& arguments) const
{
    Parsed parsed;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (optionsEnded || !word.startsWith(QLatin1String("--"))) {
            parsed.words << word;
            continue;
        }
        if (word.size() == 2) {
            optionsEnded = true;
            continue;
        }
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        // "--rok=2025" gives the name "rok". Without '=', the whole rest after the dashes is the
        // name.
        const QString name = word.mid(2, eq < 0 ? -1 : eq - 2);
        // --help is recognised before lookup, so no declared option can take its place.
        if (name == kHelp) {
            parsed.help = true;
            continue;
        }
        // Options are checked against every command's options here, and against the chosen command
        // only later in run.
        const Option* o = option(name);
        if (!o)
            throw UsageError(QStringLiteral("nieznana opcja --%1").arg(name));
        // A repeat is refused whether the option takes a value or is a switch.
        if (parsed.values.contains(name) || parsed.flags.contains(name))
            throw UsageError(QStringLiteral("opcja --%1 podana więcej niż raz").arg(name));
        if (!o->takesValue()) {
            if (eq >= 0)
                throw UsageError(QStringLiteral("opcja --%1 nie przyjmuje wartości").arg(name));
            parsed.flags << name;
        } else if (eq >= 0) {
            parsed.values.insert(name, word.mid(eq + 1));
        } else if (i + 1 < arguments.size()) {
            // The next token is taken as the value even when it starts with "--". For example,
            // "--rok --json" sets rok to "--json".
            parsed.values.insert(name, arguments.at(++i));
        } else {
            throw UsageError(
                QStringLiteral("opcja --%1 wymaga wartości (%2)").arg(name, o->valueName));
        }
    }
    return parsed;
}

// The message and the given usage text go to stderr, and the result is always ExitBadInput.
int Program::fail(QIODevice* err, const QString& message, const QString& usageText) const
{
    write(err, QStringLiteral("%1: %2\n").arg(m_name, PlainLineBreaks(message)) + usageText);
    return ExitBadInput;
}

int Program::run(const QStringList& arguments, QIODevice* in, QIODevice* out, QIODevice* err) const
{
    Parsed parsed;
    try {
        parsed = parse(arguments);
    } catch (const UsageError& e) {
        // Parsing stops at the first bad option, possibly before it reaches --help. This check
        // honours --help anyway and prints the general usage.
        if (arguments.contains(QStringLiteral("--help"))) {
            write(out, usage());
            return ExitOk;
        }
        return fail(err, e.message(), usage());
    }
    const Command* command = find(parsed.words);
    // Help is checked before the missing-command case, so an unknown command with --help prints
    // the general usage and ExitOk.
    if (parsed.help) {
        write(out, command ? usage(*command) : usage());
        return ExitOk;
    }
    if (!command)
        return fail(err,
                    parsed.words.isEmpty() ? QStringLiteral("nie podano polecenia")
                                           : QStringLiteral("nieznane polecenie \"%1\"")
                                                 .arg(parsed.words.join(QLatin1Char(' '))),
                    usage());
    Invocation invocation(in, out, err);
    // The command's arguments are the words left after its own words.
    invocation.m_arguments = parsed.words.mid(command->words.size());
    invocation.m_values = parsed.values;
    invocation.m_flags = parsed.flags;
    // An option accepted by parse may belong to another command. Here it must belong to the
    // program or this command.
    for (const QString& name : QStringList(parsed.values.keys()) + parsed.flags) {
        const bool global = std::any_of(m_options.begin(), m_options.end(),
                                        [&](const Option& o) { return o.name == name; });
        const bool own = std::any_of(command->options.begin(), command->options.end(),
                                     [&](const Option& o) { return o.name == name; });
        if (!global && !own)
            return fail(err,
                        QStringLiteral("polecenie \"%1\" nie przyjmuje opcji --%2")
                            .arg(command->words.join(QLatin1Char(' ')), name),
                        usage(*command));
    }
    try {
        return command->run(invocation);
    } catch (const UsageError& e) {
        return fail(err, e.message(), usage(*command));
    } catch (const ValidationError& e) {
        write(err, QStringLiteral("%1: %2\n").arg(m_name, PlainLineBreaks(e.message())));
        return ExitBadInput;
    } catch (const VornError& e) {
        write(err, QStringLiteral("%1: %2\n")
                       .arg(m_name, PlainLineBreaks(ErrorText(e.message(), e.code()))));
        return ExitFailure;
    } catch (const std::exception& e) {
        // Any other standard exception ends with ExitFailure and its what() text.
        write(err, QStringLiteral("%1: %2\n").arg(m_name, QString::fromLocal8Bit(e.what())));
        return ExitFailure;
    }
}

QString Program::usage() const
{
    constexpr int width = 34;
    QString text = QStringLiteral("Użycie: %1 [opcje] POLECENIE [argumenty]\n").arg(m_name);
    if (!m_options.isEmpty()) {
        text += QStringLiteral("Opcje (przed poleceniem lub po nim):\n");
        for (const Option& o : m_options)
            text += column(optionText(o), o.help, width);
    }
    text += column(QStringLiteral("--help"),
                   QStringLiteral("ten opis; po poleceniu: opis polecenia"), width);
    text += QStringLiteral("Polecenia:\n");
    for (const Command& c : m_commands)
        text += column((c.words + QStringList{c.synopsis}).join(QLatin1Char(' ')).trimmed(),
                       c.summary, width);
    return text;
}

// The command's own options are listed before the program's.
QString Program::usage(const Command& command) const
{
    constexpr int width = 34;
    QString text =
        QStringLiteral("Użycie: %1 [opcje] %2\n")
            .arg(m_name,
                 (command.words + QStringList{command.synopsis}).join(QLatin1Char(' ')).trimmed());
    text += QStringLiteral("  %1\n").arg(command.summary);
    if (!command.options.isEmpty()) {
        text += QStringLiteral("Opcje polecenia:\n");
        for (const Option& o : command.options)
            text += column(optionText(o), o.help, width);
    }
    if (!m_options.isEmpty()) {
        text += QStringLiteral("Opcje programu:\n");
        for (const Option& o : m_options)
            text += column(optionText(o), o.help, width);
    }
    return text;
}

} // namespace vorn::cmdline
