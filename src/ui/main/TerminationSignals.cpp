/*
 * Turns termination signals into a call on the event loop. The constructor opens a socket pair and
 * installs a handler that writes one byte into one end. A QSocketNotifier on the other end calls
 * wake, which drains the byte, disables the notifier, restores default handling and runs the
 * callback.
 */
#include "ui/main/TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vorn {

#ifdef Q_OS_UNIX
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The value -1 means no pair is open. Only one instance at a time installs handlers.
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    // Only what is safe inside a signal handler: one byte to the event loop.
    const char byte = 1;
    // The write goes into one end of the pair; the notifier watches the other.
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

void restoreDefaults()
{
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

} // namespace
#endif

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
#ifdef Q_OS_UNIX
    // A second instance, or a failed socketpair, installs nothing, and the signals keep their
    // default effect.
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::wake);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    // Only the instance that installed the handlers restores them and closes the pair.
    if (m_notifier) {
        restoreDefaults();
        delete m_notifier;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
#endif
}

void TerminationSignals::wake()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(g_pipe[1], &byte, 1);
    // Once one signal is taken, the notifier stays off.
    m_notifier->setEnabled(false);
    // The next signal ends the program at once, should the orderly end hang.
    restoreDefaults();
#endif
    m_received = true;
    if (m_onSignal)
        m_onSignal();
}

} // namespace vorn
