#pragma once

#include "app/cmdline/CommandLine.h"

#include <QIODevice>
#include <QMap>
#include <optional>

namespace vorn::cmdline {

// What a command is given: the words after its own words, the options of the program and
// its own, and the three standard streams.
class Invocation
{
public:
    Invocation(QIODevice* in, QIODevice* out, QIODevice* err) : m_in(in), m_out(out), m_err(err) {}

    const QStringList& arguments() const { return m_arguments; }
    // The argument at `index`; a usage error naming `what` when it is missing.
    QString argument(int index, const QString& what) const;
    // A usage error when more than `count` arguments were given.
    void expectAtMost(int count) const;

    bool flag(const QString& name) const { return m_flags.contains(name); }
    bool has(const QString& name) const { return m_values.contains(name); }
    std::optional<QString> value(const QString& name) const;
    QString value(const QString& name, const QString& fallback) const;
    // The option's value as a whole number within [min, max]; nothing when the option was
    // not given, a usage error when it is not such a number.
    std::optional<int> number(const QString& name, int min, int max) const;

    QIODevice* in() const { return m_in; }
    QIODevice* out() const { return m_out; }
    QIODevice* err() const { return m_err; }
    // Writes the lines to standard output, each ended by a line break.
    void print(const QStringList& lines) const;
    void print(const QString& line) const { print(QStringList{line}); }

private:
    friend class Program;

    QStringList m_arguments;
    QMap<QString, QString> m_values;
    QStringList m_flags;
    QIODevice* m_in;
    QIODevice* m_out;
    QIODevice* m_err;
};

// `text` as a whole number within [min, max]; a usage error naming `what` otherwise.
int ParseNumber(const QString& text, const QString& what, int min, int max);

} // namespace vorn::cmdline
