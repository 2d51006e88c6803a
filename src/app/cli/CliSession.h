#pragma once

#include "app/cmdline/Invocation.h"
#include "app/cmdline/Passwords.h"
#include "common/Messages.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Session.h"
#include "store/Workplace.h"

#include <memory>
#include <optional>

namespace vorn {
class ConfigStore;
class Workstation;
} // namespace vorn

namespace vorn::cli {

// The user's password: --password (seen by every local user in the process list), the next
// input line with --password-stdin, VORN_PASSWORD, or the terminal with the echo off.
inline const cmdline::PasswordSource kUserPassword{QStringLiteral("password"),
                                                   QStringLiteral("password-stdin"),
                                                   "VORN_PASSWORD", QStringLiteral("Hasło: ")};

// A session opened from the command line as the desktop program opens one (same rights,
// same registration of the login, logout at the end), on exactly the user, firm and year
// the options name: --user/--password identify (even a lone user without a password), --firm
// picks the firm (never the user's last one instead), --year the year. What cannot be had is
// refused with a Polish message; nothing is ever done on another user's or firm's behalf.
// Without --user a lone user without a password is taken; without --firm the user's last
// firm. Questions are answered No unless --yes was given.
class CliSession
{
public:
    // Reads the options; a malformed --firm or --year is a usage error.
    CliSession(const cmdline::Invocation& invocation, bool chooseYear);
    ~CliSession();

    // Logs in and opens the firm (and the year when asked to); false when that failed (the
    // reason is on stderr).
    bool open();
    Session& session() { return *m_session; }
    UserMessages& messages() { return m_messages; }
    // What the services work on: the open firm, the working year, the logged-in user.
    Workplace workplace() { return m_session->workplace(m_messages); }

private:
    class Prompt;
    class Picker;
    class Chooser;

    ConsoleMessages m_messages;
    std::optional<QString> m_user;
    std::optional<int> m_firm;
    std::unique_ptr<ConfigStore> m_config;
    std::unique_ptr<Workstation> m_workstation;
    QtProcessStarter m_starter;
    std::unique_ptr<Prompt> m_prompt;
    std::unique_ptr<Picker> m_picker;
    std::unique_ptr<Chooser> m_chooser;
    std::unique_ptr<Session> m_session;
};

} // namespace vorn::cli
