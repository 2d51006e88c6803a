#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn::test {

// One step of a firm's life as a scenario file writes it.
struct ScenarioStep
{
    int line = 0;          // where the step starts in the file, for the failure's message
    QString program;       // "cli" or "admin"
    QStringList arguments; // after the program's own connection options
    QByteArray input;      // the lines between "<<" and "."
    int times = 1;         // "repeat N ..."
    bool mustFail = false; // "fails ...": the program must refuse (exit code 1)
};

// Reads a scenario: "#" lines and blank lines are comments; every other line is a step
// "[repeat N] [fails] cli|admin ARGUMENTS [<<]", its arguments split like a shell's words
// (double quotes keep spaces). A step ending in "<<" takes the following lines up to a line
// holding only "." as its input. Throws std::runtime_error naming the line it cannot read.
QList<ScenarioStep> ReadScenario(const QString& text);

} // namespace vorn::test
