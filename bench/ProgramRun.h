#pragma once

#include <QString>
#include <QStringList>

namespace vorn::bench {

// One run of a program as a process of its own, waited for: its exit code, how long it took
// from the start to the end, its peak resident memory and its processor time.
struct ProgramRun
{
    int exitCode = -1;
    double wallSeconds = 0;
    double peakRssMB = 0;
    double cpuSeconds = 0; // user and system time of the process
    QString errors;        // what it wrote to its error output
};

// Runs `program` with `arguments` in the environment of this process, its output written to
// files in `logFolder`.
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const QString& logFolder);

} // namespace vorn::bench
