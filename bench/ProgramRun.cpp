#include "ProgramRun.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vorn::bench {

namespace {

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

} // namespace

// The process is started and waited for here rather than through QProcess: QProcess reaps its
// child itself, and getrusage(RUSAGE_CHILDREN) would give the largest of all the children
// waited for so far, the commands that prepared the firm included. wait4 gives this one's.
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const QString& logFolder)
{
    std::vector<std::string> words{program.toStdString()};
    for (const QString& a : arguments)
        words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const std::string out = (logFolder + QStringLiteral("/out.txt")).toStdString();
    const std::string err = (logFolder + QStringLiteral("/err.txt")).toStdString();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        run.errors = QStringLiteral("cannot start %1").arg(program);
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.errors = QStringLiteral("cannot wait for %1").arg(program);
        return run;
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakRssMB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    QFile errors(logFolder + QStringLiteral("/err.txt"));
    if (errors.open(QIODevice::ReadOnly))
        run.errors = QString::fromUtf8(errors.readAll()).trimmed();
    return run;
}

} // namespace vorn::bench
