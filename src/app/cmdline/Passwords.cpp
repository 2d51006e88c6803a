#include "app/cmdline/Passwords.h"

#include "app/cmdline/Invocation.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace vorn::cmdline {

namespace {

int inputHandle(const Invocation& inv)
{
    const auto* file = qobject_cast<const QFile*>(inv.in());
    return file && file->isOpen() ? file->handle() : -1;
}

// The terminal's echo turned off for the scope's duration.
class EchoOff
{
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
#ifdef Q_OS_UNIX
        if (::tcgetattr(m_fd, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            m_changed = ::tcsetattr(m_fd, TCSANOW, &quiet) == 0;
        }
#elif defined(Q_OS_WIN)
        m_console = reinterpret_cast<HANDLE>(_get_osfhandle(m_fd));
        if (GetConsoleMode(m_console, &m_saved))
            m_changed = SetConsoleMode(m_console, m_saved & ~DWORD(ENABLE_ECHO_INPUT));
#endif
    }
    ~EchoOff()
    {
#ifdef Q_OS_UNIX
        if (m_changed)
            ::tcsetattr(m_fd, TCSANOW, &m_saved);
#elif defined(Q_OS_WIN)
        if (m_changed)
            SetConsoleMode(m_console, m_saved);
#endif
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_fd;
    bool m_changed = false;
#ifdef Q_OS_UNIX
    termios m_saved{};
#elif defined(Q_OS_WIN)
    HANDLE m_console = nullptr;
    DWORD m_saved = 0;
#endif
};

void flush(QIODevice* device)
{
    if (auto* file = qobject_cast<QFileDevice*>(device))
        file->flush();
}

// One line typed on the terminal, read byte by byte: a buffered read would wait for more
// than the user types.
QString terminalLine(const Invocation& inv)
{
#ifdef Q_OS_UNIX
    const int fd = inputHandle(inv);
    QByteArray line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line.append(c);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
#else
    return NextInputLine(inv);
#endif
}

QString askTerminal(const Invocation& inv, const QString& prompt)
{
    QString typed;
    {
        // Off before the prompt: nothing typed at once may show.
        const EchoOff quiet(inputHandle(inv));
        inv.err()->write(prompt.toUtf8());
        flush(inv.err());
        typed = terminalLine(inv);
    }
    inv.err()->write("\n");
    flush(inv.err());
    return typed;
}

} // namespace

QString NextInputLine(const Invocation& inv)
{
    // Byte by byte: a line read whole ends at a NUL byte, which would cut a password short
    // unseen ("ab\0cd" kept as "ab").
    QByteArray line;
    char c = 0;
    while (inv.in()->getChar(&c) && c != '\n')
        line.append(c);
    while (line.endsWith('\r'))
        line.chop(1);
    // Bytes that are not UTF-8 would turn into replacement characters: a password made of
    // them would match any other such bytes.
    const QString text = QString::fromUtf8(line);
    if (line.contains('\0') || text.toUtf8() != line)
        throw UsageError(QStringLiteral("wiersz wejścia (hasło) zawiera bajt zerowy albo nie "
                                        "jest poprawnym tekstem UTF-8"));
    return text;
}

bool InputIsTerminal(const Invocation& inv)
{
    const int fd = inputHandle(inv);
#ifdef Q_OS_UNIX
    return fd >= 0 && ::isatty(fd);
#elif defined(Q_OS_WIN)
    return fd >= 0 && _isatty(fd);
#else
    return false;
#endif
}

QString ReadPassword(const Invocation& inv, const PasswordSource& source)
{
    const auto given = inv.value(source.option);
    const bool fromInput = inv.flag(source.inputSwitch);
    if (given && fromInput)
        throw UsageError(QStringLiteral("opcje --%1 i --%2 wykluczają się")
                             .arg(source.option, source.inputSwitch));
    if (given)
        return *given;
    if (fromInput)
        return NextInputLine(inv);
    if (source.variable && qEnvironmentVariableIsSet(source.variable))
        return qEnvironmentVariable(source.variable);
    if (InputIsTerminal(inv))
        return askTerminal(inv, source.prompt);
    return {};
}

Option PasswordOption(const PasswordSource& source, const QString& what)
{
    return {source.option, QStringLiteral("HASŁO"),
            what + QStringLiteral(" (widoczne dla innych użytkowników komputera na liście "
                                  "procesów; bezpieczniej --%1, zmienna %2 lub terminal)")
                       .arg(source.inputSwitch, QString::fromLatin1(source.variable))};
}

Option PasswordSwitch(const PasswordSource& source, const QString& what)
{
    return {source.inputSwitch, {}, what + QStringLiteral(" w kolejnym wierszu wejścia")};
}

} // namespace vorn::cmdline
