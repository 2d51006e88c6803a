#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vorn {

// The desktop program told to end by the system (SIGTERM: shutdown or `kill`, SIGHUP: the
// session or terminal went away, SIGINT: Ctrl+C) ends the way closing the main window ends
// it: the user is logged out and everything is released in order, without questions, for
// nobody may be there to answer. The signal only wakes the event loop; `onSignal` runs there.
// A second signal while the program ends has its default effect. Nothing on systems
// without these signals.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Whether a signal came (also one that came before the event loop ran).
    bool received() const { return m_received; }

private:
    void wake();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
    bool m_received = false;
};

} // namespace vorn
