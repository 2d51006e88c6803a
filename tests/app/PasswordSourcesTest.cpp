/*
 * Runs the command-line program as a child process and checks where it takes the user's password
 * from: standard input, the VORN_PASSWORD variable or the --password option. It also checks that
 * wrong, missing, malformed or conflicting passwords are refused with the expected exit code and
 * message, and, on Unix, that a terminal prompt does not echo what is typed. The fixture builds a
 * demo installation with a second user. environment() gives every run the same variables, and
 * cli() adds each case's own variables on top and feeds the case's bytes to standard input.
 */
#include "AdminTool.h"

#include <QProcess>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vorn::test;

namespace {

// A demo installation with a second user, JAN, whose password is "tajne".
class PasswordSources : public ::testing::Test
{
protected:
    // Each test starts from a fresh installation; the three admin-tool steps must run in this
    // order, because the grant names a user that the previous step creates.
    PasswordSources()
    {
        tool.ok({"init", tool.root(), "--demo"});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--password", "tajne", "--rights", "41"});
        tool.ok(
            {"grant", "--user", "JAN", "--firm", "1", "--rights", "1-80", "--admin-user", "ADMIN"});
    }

    // Both tests build their child environments here, so neither of them sees a password from the
    // shell that runs the tests.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORN_LOCK_DIR", tool.dir());
        env.insert("VORN_TEST_PASSWORD_ITERATIONS", "1000");
        // Without this removal, a VORN_PASSWORD set on the test machine would let the "none at
        // all" case pass and would bypass the terminal prompt.
        env.remove("VORN_PASSWORD");
        return env;
    }

    // The case's variables are inserted after environment(), so a case that sets VORN_PASSWORD
    // overrides the removal made there.
    ToolResult cli(const QStringList& args, const QByteArray& input,
                   const QMap<QString, QString>& variables) const
    {
        QProcess p;
        QProcessEnvironment env = environment();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VORN_CLI_PROGRAM), QStringList{"--root", tool.root()} + args);
        p.write(input);
        // Closing standard input gives the program end of input, which the "no line break" case
        // needs in order to end its line.
        p.closeWriteChannel();
        // On a time-out the expectation fails, but the exit code and output read so far are still
        // returned and compared.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    AdminTool tool;
};

TEST_F(PasswordSources, CommandLineTakesThePasswordFromEachSource)
{
    const QStringList list{"--user", "JAN", "--firm", "1", "year", "list"};
    // An exit code of 0 means the command ran, 1 means the password was refused, and 2 means the
    // input or options themselves were rejected.
    struct
    {
        const char* name;
        QStringList options;
        QByteArray input;
        QMap<QString, QString> environment;
        int exitCode;
        const char* message;
    } cases[] = {
        {"standard input", {"--password-stdin"}, "tajne\n", {}, 0, ""},
        {"standard input, no line break", {"--password-stdin"}, "tajne", {}, 0, ""},
        {"environment", {}, {}, {{"VORN_PASSWORD", "tajne"}}, 0, ""},
        {"option, for scripts", {"--password", "tajne"}, {}, {}, 0, ""},
        {"wrong on the input",
         {"--password-stdin"},
         "Tajne\n",
         {},
         1,
         "Podane hasło jest nieprawidłowe."},
        {"none at all", {}, {}, {}, 1, "Podane hasło jest nieprawidłowe."},
        // A NUL byte once ended the line unseen, so "tajne" followed by anything passed.
        {"cut by a NUL byte",
         {"--password-stdin"},
         QByteArray("tajne\0xyz\n", 10),
         {},
         2,
         "zawiera bajt zerowy"},
        {"bytes that are not UTF-8",
         {"--password-stdin"},
         "taj\xff\xfene\n",
         {},
         2,
         "nie jest poprawnym tekstem UTF-8"},
        {"option and input",
         {"--password", "tajne", "--password-stdin"},
         "tajne\n",
         {},
         2,
         "wykluczają się"},
    };
    for (const auto& c : cases) {
        const ToolResult r = cli(c.options + list, c.input, c.environment);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        // An empty message is contained in any text, so the cases that succeed are checked only by
        // their exit code and the report header.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << r.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(r.out.startsWith("NUMER ROKU")) << c.name;
        }
    }
}

#ifdef Q_OS_UNIX
// On a terminal the password is asked for with the echo off: what is typed never shows.
TEST_F(PasswordSources, TerminalIsAskedWithoutEcho)
{
    // O_NOCTTY keeps the test process itself from taking the new terminal as its controlling
    // terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname returns a static buffer, so the name is copied here, before fork.
    const QByteArray terminal = ::ptsname(master);

    // Everything the child needs is made before fork: after it only exec-safe calls.
    const QByteArray program = VORN_CLI_PROGRAM;
    QList<QByteArray> args{program,  "--root", tool.root().toLocal8Bit(),
                           "--user", "JAN",    "--firm",
                           "1",      "year",   "list"};
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QList<QByteArray> vars;
    const QProcessEnvironment env = environment();
    for (const QString& key : env.keys())
        vars << (key + "=" + env.value(key)).toLocal8Bit();
    std::vector<char*> envp;
    for (QByteArray& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // setsid leaves the child with no controlling terminal, so opening the slave side makes it the
    // terminal the program's prompt sees. If execve fails, _exit(127) ends the forked copy without
    // running the test process's exit handlers.
    if (child == 0) {
        ::setsid();
        const int slave = ::open(terminal.constData(), O_RDWR);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        ::close(master);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    QByteArray seen;
    // Collects terminal output into seen until the text until appears, a poll waits ms without
    // data, or a read returns end or an error. The limit applies to each wait, not to the whole
    // call.
    const auto readFor = [&](int ms, const QByteArray& until) {
        pollfd fd{master, POLLIN, 0};
        while (!seen.contains(until) && ::poll(&fd, 1, ms) > 0) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            seen.append(buffer, int(n));
        }
    };
    readFor(30000, "Hasło: ");
    EXPECT_TRUE(seen.contains("Hasło: ")) << seen.toStdString();
    // The line typed on the master reaches the program as keyboard input; with echo off it must
    // not come back in seen.
    ASSERT_EQ(::write(master, "tajne\n", 6), 6);
    readFor(30000, "NUMER ROKU");
    int status = 0;
    // The child's exit is checked between short reads that drain its output. waited counts 50 per
    // round rather than measured time, and once it passes 30000 the child is killed and reaped.
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 50) {
        if (waited > 30000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        readFor(50, "\x04");
    }
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen.toStdString();
    EXPECT_TRUE(seen.contains("NUMER ROKU")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("tajne")) << seen.toStdString();
}
#endif

} // namespace
