/*
 * Reads a parsed command line for one command and turns missing, surplus or malformed input into
 * UsageError. Program::run reports that error with the command's usage and ExitBadInput.
 */
#include "app/cmdline/Invocation.h"

namespace vorn::cmdline {

QString Invocation::argument(int index, const QString& what) const
{
    if (index >= m_arguments.size())
        throw UsageError(QStringLiteral("brak argumentu %1").arg(what));
    return m_arguments.at(index);
}

void Invocation::expectAtMost(int count) const
{
    // The message names the first surplus argument. For example, expectAtMost(0) given "2024"
    // reports "2024".
    if (m_arguments.size() > count)
        throw UsageError(QStringLiteral("nadmiarowy argument \"%1\"").arg(m_arguments.at(count)));
}

// An empty value ("--name=") is returned as an empty string, not as nullopt.
std::optional<QString> Invocation::value(const QString& name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString Invocation::value(const QString& name, const QString& fallback) const
{
    return m_values.value(name, fallback);
}

std::optional<int> Invocation::number(const QString& name, int min, int max) const
{
    const auto text = value(name);
    if (!text)
        return std::nullopt;
    // The error names the option with its dashes, e.g. "--rok".
    return ParseNumber(*text, QStringLiteral("--") + name, min, max);
}

void Invocation::print(const QStringList& lines) const
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    // All lines go out in one UTF-8 write.
    m_out->write(text.toUtf8());
}

int ParseNumber(const QString& text, const QString& what, int min, int max)
{
    bool ok = false;
    // Surrounding spaces are trimmed. Non-numbers and out-of-range numbers give the same error.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < min || n > max)
        throw UsageError(QStringLiteral("%1 musi być liczbą od %2 do %3: \"%4\"")
                             .arg(what)
                             .arg(min)
                             .arg(max)
                             .arg(text));
    return n;
}

} // namespace vorn::cmdline
