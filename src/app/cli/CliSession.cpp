#include "app/cli/CliSession.h"

#include "app/platform/QtWorkstation.h"
#include "common/Errors.h"
#include "shell/ConfigStore.h"
#include "shell/MemoryConfigStore.h"

namespace vorn::cli {

// The identification dialog, answered once from --user and the password's source (read
// only when the login asks for it).
class CliSession::Prompt : public LoginPrompt
{
public:
    Prompt(std::optional<QString> user, const cmdline::Invocation& invocation,
           UserMessages& messages)
        : m_user(std::move(user)), m_invocation(invocation), m_messages(messages)
    {
    }
    bool ask(QString* identifier, QString* password) override
    {
        // Given once; a second request means they were refused.
        if (m_asked)
            return false;
        m_asked = true;
        if (!m_user) {
            m_messages.error(
                QStringLiteral("Należy podać identyfikator użytkownika (--user IDENTYFIKATOR)."));
            return false;
        }
        *identifier = *m_user;
        *password = cmdline::ReadPassword(m_invocation, kUserPassword);
        return true;
    }

private:
    std::optional<QString> m_user;
    const cmdline::Invocation& m_invocation;
    UserMessages& m_messages;
    bool m_asked = false;
};

// The firm chooser, answered once from --firm.
class CliSession::Picker : public FirmPicker
{
public:
    Picker(std::optional<int> firm, UserMessages& messages) : m_firm(firm), m_messages(messages) {}
    std::optional<qint64> pick(const QList<FirmListEntry>& firms, bool, const QString&,
                               qint64) override
    {
        // A firm refused once is not offered again: the answer would be the same.
        if (m_asked)
            return std::nullopt;
        m_asked = true;
        if (m_firm) {
            for (const FirmListEntry& f : firms)
                if (f.numer == *m_firm)
                    return f.id;
        }
        // Where the desktop program shows the chooser, say what can be chosen.
        QStringList listed;
        for (const FirmListEntry& f : firms)
            listed << QStringLiteral("%1 %2").arg(f.numer).arg(f.nazwaPelna);
        m_messages.error((m_firm ? QStringLiteral("Firma nr %1 nie jest dostępna.").arg(*m_firm)
                                 : QStringLiteral("Należy wybrać firmę (--firm NUMER).")) +
                         QStringLiteral("\nDostępne firmy: ") + listed.join(QStringLiteral(", ")));
        return std::nullopt;
    }

private:
    std::optional<int> m_firm;
    UserMessages& m_messages;
    bool m_asked = false;
};

// The year chooser, answered once from --year.
class CliSession::Chooser : public YearChooser
{
public:
    Chooser(std::optional<int> year, UserMessages& messages) : m_year(year), m_messages(messages) {}
    std::optional<int> choose(int) override
    {
        if (!m_year) {
            m_messages.error(QStringLiteral("Należy wybrać rok obrachunkowy (--year ROK)."));
            return std::nullopt;
        }
        if (m_used) {
            m_messages.error(
                QStringLiteral("Rok obrachunkowy %1 nie jest dostępny w firmie.").arg(*m_year));
            return std::nullopt;
        }
        m_used = true;
        return m_year;
    }

private:
    std::optional<int> m_year;
    UserMessages& m_messages;
    bool m_used = false;
};

CliSession::CliSession(const cmdline::Invocation& invocation, bool chooseYear)
    : m_messages(invocation.flag(QStringLiteral("yes")) ? ConsoleAnswers::Yes : ConsoleAnswers::No),
      m_user(invocation.value(QStringLiteral("user"))),
      m_firm(invocation.number(QStringLiteral("firm"), 1, 99999))
{
    const std::optional<int> year = invocation.number(QStringLiteral("year"), 1, 9999);
    if (invocation.has(kUserPassword.option) && invocation.flag(kUserPassword.inputSwitch))
        throw cmdline::UsageError(QStringLiteral("opcje --%1 i --%2 wykluczają się")
                                      .arg(kUserPassword.option, kUserPassword.inputSwitch));
    m_prompt = std::make_unique<Prompt>(m_user, invocation, m_messages);
    m_picker = std::make_unique<Picker>(m_firm, m_messages);
    m_chooser = std::make_unique<Chooser>(year, m_messages);
    if (const auto root = invocation.value(QStringLiteral("root"))) {
        auto memory = std::make_unique<MemoryConfigStore>();
        MemoryConfigStore::DescribeInstallation(*memory, *root);
        m_config = std::move(memory);
    } else {
        m_config = OpenConfigStore(invocation.value(QStringLiteral("registry"), {}));
    }
    m_workstation = std::make_unique<QtWorkstation>();
    SessionOptions options;
    options.singleInstance = false;
    options.chooseYear = chooseYear;
    // A command line never hands over to the administrator tool on its own.
    options.login.offerAdministrator = false;
    options.login.alwaysIdentify = m_user.has_value();
    options.login.ignoreLastFirm = m_firm.has_value();
    m_session = std::make_unique<Session>(*m_config,
                                          SessionUi{m_messages, *m_prompt, *m_picker, *m_chooser},
                                          *m_workstation, m_starter, options);
    // The year given on the command line wins over the user's last one.
    if (year)
        m_session->setPreferChooser(true);
}

CliSession::~CliSession()
{
    m_session->Shutdown();
}

bool CliSession::open()
{
    if (!m_session->Start())
        return false;
    // What the login chose is checked against what was asked, once more, before any work.
    const SessionState& state = m_session->state();
    const bool wrongUser =
        m_user && state.user.Identyfikator.compare(m_user->trimmed(), Qt::CaseInsensitive) != 0;
    const bool wrongFirm = m_firm && state.firm.Numer != *m_firm;
    if (wrongUser || wrongFirm) {
        m_messages.error(QStringLiteral("Otwarto inną firmę lub innego użytkownika niż podane; "
                                        "polecenie nie zostało wykonane."));
        return false;
    }
    return true;
}

} // namespace vorn::cli
