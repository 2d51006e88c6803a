/*
 * Starts and ends a working session of module ST. Start takes the single-instance hold, loads the
 * registry, connects to the Administrator database, builds the launcher and logs the user in.
 * OpenSession then derives the session's folders, resets the private ones, opens the global and
 * firm databases, releases locks the user left behind and lets the year service pick a fiscal
 * year. m_shutdownFrom records how far start-up got, so Shutdown, which the destructor also calls,
 * undoes only what was built, from the logout back to the instance hold. LastYearAdapter and the
 * lock-owner callback let other services reach the login and session state.
 */
#include "shell/Session.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "register/KstIni.h"
#include "shell/AdConnect.h"
#include "shell/AdministratorLauncher.h"
#include "shell/AdministratorTables.h"
#include "shell/Login.h"
#include "shell/LoginSupport.h"
#include "shell/Modules.h"
#include "shell/Registry.h"
#include "shell/SingleInstance.h"
#include "store/Database.h"
#include "store/OperationLocks.h"
#include "store/Schema.h"
#include "store/Scope.h"

#include <QFileInfo>

namespace vorn {

// Gives FiscalYearService the user's last year through the login: without one it reads -1 and
// saving does nothing. It reads the Session live, so it must not outlive it.
class Session::LastYearAdapter : public LastYearStore
{
public:
    explicit LastYearAdapter(Session& session) : m_session(session) {}
    int lastYear() override
    {
        return m_session.m_login ? m_session.m_login->LastYear(ModuleST, m_session.m_state.user.ID)
                                 : -1;
    }
    void saveLastYear(int rok) override
    {
        if (m_session.m_login)
            m_session.m_login->SaveLastYear(ModuleST, m_session.m_state.user.ID, rok);
    }

private:
    Session& m_session;
};

Session::Session(ConfigStore& config, SessionUi ui, const Workstation& workstation,
                 ProcessStarter& starter, SessionOptions options)
    : m_config(config), m_ui(ui), m_workstation(workstation), m_starter(starter), m_options(options)
{
}

Session::~Session()
{
    Shutdown();
}

bool Session::Start()
{
    // Made in every case, but acquired only when the options ask for a single instance.
    m_instance = std::make_unique<SingleInstance>(kInstanceName);
    if (m_options.singleInstance) {
        bool acquired = false;
        try {
            acquired = m_instance->tryAcquire();
        } catch (const VornError& e) {
            m_ui.messages.error(e.message());
            // From 11, Shutdown runs only its last step, releasing the instance object, the one
            // thing built so far.
            m_shutdownFrom = 11;
            return false;
        }
        if (!acquired) {
            m_ui.messages.error(
                QStringLiteral("Program VORN 2000 Ewidencja i Amortyzacja Srodków "
                               "Trwałych\r\njest już uruchomiony na tym stanowisku."));
            m_shutdownFrom = 11;
            return false;
        }
    }
    m_registry = std::make_unique<TV2Registry>(m_config, m_ui.messages);
    m_registry->SetMode(1, 0);
    if (!m_registry->Load()) {
        // From 6, Shutdown skips logout, login and connection and starts at the launcher and
        // registry.
        m_shutdownFrom = 6;
        return false;
    }
    m_connect = std::make_unique<TADConnect>(*m_registry, m_ui.messages);
    m_connect->Connect(QStringLiteral("ssnSTLog"), QStringLiteral("dbSTLog"), true,
                       QStringLiteral("ST_LOG"));
    m_launcher = std::make_unique<AdministratorLauncher>(*m_registry, m_ui.messages, m_starter);
    m_launcher->setReturnProgram(m_options.returnProgram);
    m_login = std::make_unique<TV2Login>(*m_registry, *m_connect, m_ui.messages, m_ui.prompt,
                                         m_ui.picker, m_workstation, m_launcher.get());
    // From here every Shutdown step runs, the logout included, even when LogIn does not return
    // kLoginOk.
    m_shutdownFrom = 1;
    if (m_login->LogIn(ModuleST, m_state.user, m_options.login, m_state.firm) != kLoginOk)
        return false;
    if (m_ui.splash)
        m_ui.splash->show();
    const bool opened = OpenSession();
    if (m_ui.splash)
        m_ui.splash->close();
    return opened;
}

bool Session::OpenSession()
{
    m_paths.netFileDir = m_registry->Path(ModuleST, pkNetFileDir);
    m_paths.rootPath = m_registry->Path(ModuleST, pkRootPath);
    if (m_paths.netFileDir.isEmpty() || m_paths.rootPath.isEmpty()) {
        m_ui.messages.error(QStringLiteral("Problemy z odczytem rejestru.\r\nProgram nie zostanie "
                                           "uruchomiony."));
        return false;
    }
    m_paths.helpFile =
        JoinPath({m_paths.rootPath, QStringLiteral("Help"), QStringLiteral("VornSt.HLP")});
    const QString temp = m_registry->TempDir();
    m_paths.tempTables = JoinPath({temp, QStringLiteral("ST")});
    m_paths.privateGlobal = JoinPath({m_paths.tempTables, QStringLiteral("S1")});
    m_paths.privateFirm = JoinPath({m_paths.tempTables, QStringLiteral("S2")});
    for (const QString& folder : {m_paths.privateGlobal, m_paths.privateFirm}) {
        // A folder that cannot be reset ends the start, with its path appended to the message.
        if (!ResetPrivateFolder(folder)) {
            m_ui.messages.error(QStringLiteral("Błąd tworzenia katalogów dla sesji programu.") +
                                folder);
            return false;
        }
    }
    // Dropped before the try, so a failed open leaves no firm database from before behind.
    m_firmDb.reset();
    try {
        if (!OpenGlobalDatabase() || !OpenFirmDatabase())
            return false;
        // Runs after both databases have opened and before the year service exists, so left locks
        // are gone before any work in the firm.
        releaseLeftLocks();
        m_lastYear = std::make_unique<LastYearAdapter>(*this);
        m_years =
            std::make_unique<FiscalYearService>(*m_firmDb, m_state, m_ui.messages, *m_lastYear);
        // With chooseYear off the session opens without a year; otherwise m_preferChooser picks
        // between taking the last year and always asking.
        return !m_options.chooseYear ||
               m_years->ChooseYear(!m_preferChooser, m_preferChooser, m_ui.years);
    } catch (const VornError&) {
        // Any VornError from opening or choosing ends the start with this one general message; the
        // failure's own text is not shown.
        m_ui.messages.error(QStringLiteral("Błąd przy odczycie danych stałych modułu."));
        return false;
    }
}

// The login has just made sure that no other program of this user runs: every lock of his in
// the firm was left by one that died (killed, crashed, its machine switched off) and would
// keep everyone else off those assets for good. They go as the user starts, from the desktop
// program and the command line alike; one that cannot go is told, and the work goes on.
void Session::releaseLeftLocks()
{
    // A failure is only shown; start-up goes on with whatever locks remain.
    try {
        OperationLocks(*m_firmDb, LockOwner{m_state.user.Identyfikator, m_state.user.Nazwa})
            .ReleaseLocks(-1, QLatin1Char('W'));
    } catch (const VornError& failure) {
        m_ui.messages.error(failure);
    }
}

bool Session::OpenGlobalDatabase()
{
    m_globalDb.reset();
    m_paths.globalFolder = GlobalFolder(m_paths.rootPath);
    // No dictionaries database at all: the program ends without a word.
    if (!ScopeDatabaseExists(Scope::Global, m_paths.globalFolder))
        return false;
    m_globalDb = OpenScope(Scope::Global, m_paths.globalFolder);
    // Needs the global database, so it runs here rather than before the open.
    UseChosenClassification();
    return true;
}

void Session::UseChosenClassification()
{
    // Kst2000 stays when there is no global database; otherwise the choice read through KstIni for
    // the root and firm number decides.
    m_state.classification = ClassificationTable::Kst2000;
    if (m_globalDb)
        m_state.classification = vorn::UseChosenClassification(
            KstIni(m_paths.rootPath, m_state.firm.Numer), *m_globalDb, &m_ui.messages);
}

bool Session::OpenFirmDatabase()
{
    m_paths.firmFolder = FirmFolder(m_paths.rootPath, m_state.firm.Numer);
    // A missing firm folder returns false with no message in either caller.
    if (!QFileInfo(m_paths.firmFolder).isDir())
        return false;
    m_state.firmLabel = m_state.firm.NazwaSkrocona;
    // The year service was built on the firm database, so it goes first.
    m_years.reset();
    m_firmDb.reset();
    try {
        m_firmDb = OpenScope(Scope::Firm, m_paths.firmFolder);
    } catch (const VornError&) {
        // On a failed open both labels show kNoneLabel before the error reaches the caller.
        m_state.firmLabel = kNoneLabel;
        m_state.yearLabel = kNoneLabel;
        throw;
    }
    return true;
}

bool Session::OpenFirmAndChooseYear(bool useLast, bool alwaysAsk)
{
    m_state.yearLabel = kNoneLabel;
    try {
        if (!OpenFirmDatabase())
            return false;
    } catch (const VornError& failure) {
        // Unlike OpenSession, this shows the failure's own message.
        m_ui.messages.error(failure);
        return false;
    }
    m_lastYear = std::make_unique<LastYearAdapter>(*this);
    m_years = std::make_unique<FiscalYearService>(*m_firmDb, m_state, m_ui.messages, *m_lastYear);
    return m_years->ChooseYear(useLast, alwaysAsk, m_ui.years);
}

bool Session::othersWorkOnFirm()
{
    // Without a live connection or login it answers false: nobody else is assumed to be at work.
    if (!m_connect || !m_connect->connected() || !m_login)
        return false;
    return AdministratorTables(m_connect->db())
               .othersOnFirm(ModuleCode(ModuleST), m_state.firm.Numer, m_state.user.Identyfikator,
                             m_login->freshSince()) > 0;
}

bool Session::holderAtWork(const QString& holder)
{
    // Unlike othersWorkOnFirm, a missing connection or login throws DataError instead of
    // answering, so the lock check that asks sees the failure.
    if (!m_connect || !m_connect->connected() || !m_login)
        throw DataError(QStringLiteral("Nie można sprawdzić, czy użytkownik \"%1\" pracuje w "
                                       "programie.")
                            .arg(holder));
    return AdministratorTables(m_connect->db())
        .isAtWork(ModuleCode(ModuleST), holder, m_login->freshSince());
}

LockOwner Session::lockOwner()
{
    // The lambda keeps this, so the LockOwner must not be used once the Session is gone.
    return LockOwner{m_state.user.Identyfikator, m_state.user.Nazwa,
                     [this](const QString& holder) { return holderAtWork(holder); }};
}

Workplace Session::workplace(UserMessages& messages)
{
    // Without a firm database there is no workplace; the global database may be null.
    if (!m_firmDb)
        throw DataError(QStringLiteral("Nie otwarto danych firmy."));
    return Workplace{*m_firmDb, m_globalDb.get(),          m_state.year, lockOwner(), m_state.user,
                     messages,  &m_state.lastOperationDate};
}

void Session::Shutdown()
{
    // The destructor calls Shutdown too; the flag turns a second call into nothing.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Step n runs only when n is at least m_shutdownFrom, and each step that runs is added to
    // m_shutdownSteps. Example: m_shutdownFrom 6 runs steps 6 to 11.
    auto step = [&](int n, auto&& action) {
        if (n < m_shutdownFrom)
            return;
        action();
        m_shutdownSteps << n;
    };
    step(1, [&] {
        if (m_login)
            m_login->LogOut(ModuleST, m_state.user, true, m_remindAtShutdown, m_state.firm);
    });
    // User and firm are cleared only after LogOut, which still takes them.
    step(2, [&] { m_state.user = TV2User{}; });
    step(3, [&] { m_state.firm = TV2Firm{}; });
    step(4, [&] { m_login.reset(); });
    step(5, [&] {
        if (m_connect)
            m_connect->Disconnect();
        m_connect.reset();
    });
    step(6, [&] {
        m_launcher.reset();
        m_registry.reset();
    });
    step(7, [&] { m_mainWindow.reset(); });
    step(8, [&] {
        // The year service and the adapter go before the firm database they were built on.
        m_years.reset();
        m_lastYear.reset();
        m_firmDb.reset();
    });
    step(9, [&] { m_globalDb.reset(); });
    step(10, [&] {});
    // The instance hold goes last, after everything else has closed.
    step(11, [&] { m_instance.reset(); });
}

} // namespace vorn
