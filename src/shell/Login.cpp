/*
 * Logs a user into a module against the Administrator tables and keeps that login registered until
 * logout. LogIn checks the module's paths and exclusive holder, reads the users, then runs
 * attempts: identify by the prompt or take the lone password-less user, check the module right,
 * register the login, choose a firm and check its data version. Failures are exceptions:
 * LoginAttemptFailed asks whether to retry, LoginFailure ends the login and says how it is told,
 * and LoginHandOver starts the Administrator module with a switch. The Registration guard removes
 * a registration made within an attempt that fails later. ChangeUser and ChangeFirm reuse these
 * steps and restore the previous user or firm when they fail.
 */
#include "shell/Login.h"

#include "common/Messages.h"
#include "common/Paths.h"
#include "shell/AdConnect.h"
#include "shell/AdministratorLauncher.h"
#include "shell/LoginPresence.h"
#include "shell/LoginSupport.h"
#include "shell/PasswordHash.h"
#include "shell/Registry.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QFileInfo>
#include <cmath>

namespace vorn {

namespace {

const QString kModuleTitle = QStringLiteral("Środki Trwałe");
const QString kRetry = QStringLiteral("Czy chcesz ponowić próbę logowania?");
// LogIn asks for a retry after each failed attempt; answering yes after the third gives the
// too-many-attempts failure instead of a fourth try.
constexpr int kMaxAttempts = 3;

// The firm chooser closed without a choice.
class FirmChoiceCancelled : public LoginFailure
{
public:
    // A LoginFailure with the cancelled result; LogIn tells it as that failure's Tell value says.
    FirmChoiceCancelled() : LoginFailure(kLoginCancelled) {}
};

// The firms could not be listed or read; the user has been told.
class FirmChoiceFailed : public LoginFailure
{
public:
    FirmChoiceFailed() : LoginFailure(kLoginFirmChoiceFailed) {}
};

// The firm's full name is put into the question that offers choosing another firm.
QString noFirmRightsQuestion(const TV2Firm& firm)
{
    return QStringLiteral("Brak uprawnień do operowania na danych firmy:\r\n\"%1\".\r\n\r\nCzy "
                          "chcesz wybrać inną firmę?")
        .arg(firm.NazwaPelna);
}

std::optional<LoginRecord> loginOf(const QList<LoginRecord>& rows, const QString& user)
{
    // User names are matched trimmed and without regard to case, so " jan" finds "JAN"; the first
    // match wins.
    for (const LoginRecord& row : rows)
        if (row.user.trimmed().compare(user.trimmed(), Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

// A failure to read or write the login registrations, told as an error with code AD_0023.
LoginFailure registrationTableError()
{
    return LoginFailure(kLoginRegistrationFailed, LoginFailure::Tell::Error,
                        QStringLiteral("Błąd dostępu do baz danych.\r\nProgram zostanie "
                                       "zamknięty."),
                        QStringLiteral("AD_0023"));
}

} // namespace

void LoginFailure::tell(UserMessages& messages) const
{
    // The Tell value picks the way the failure reaches the user; Nothing is for failures the user
    // already knows about, such as a cancelled dialog.
    switch (m_tell) {
    case Tell::Nothing:
        return;
    case Tell::Error:
        messages.error(message(), code());
        return;
    case Tell::Information:
        messages.information(message());
        return;
    case Tell::CodedFailure:
        ShowCodedFailure(messages, code(), message(), m_detail);
        return;
    }
}

// The registration of a login being made: removed again when the login fails after it.
class TV2Login::Registration
{
public:
    // The user is held by reference: in attempt the guard is declared after the candidate, so it
    // is destroyed before it.
    Registration(TV2Login& login, int module, const TV2User& user)
        : m_login(login), m_module(module), m_user(user)
    {
    }
    ~Registration()
    {
        // Unless keep() was called, leaving the scope, also by an exception, removes this
        // workstation's login row.
        if (!m_kept)
            m_login.removeRegistration(m_module, m_user);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    void keep() { m_kept = true; }

private:
    TV2Login& m_login;
    int m_module;
    const TV2User& m_user;
    bool m_kept = false;
};

int ProgramDataVersion()
{
    return kFirmDataVersion;
}

TV2Login::TV2Login(TV2Registry& registry, TADConnect& connect, UserMessages& messages,
                   LoginPrompt& prompt, FirmPicker& picker, const Workstation& workstation,
                   AdministratorLauncher* launcher)
    : m_registry(registry), m_connect(connect), m_messages(messages), m_prompt(prompt),
      m_picker(picker), m_workstation(workstation), m_launcher(launcher),
      m_staleSeconds(LoginStaleSeconds())
{
}

TV2Login::~TV2Login() = default;

QDateTime TV2Login::freshSince() const
{
    // The oldest login time that still counts as fresh: with a stale period of 120 seconds, rows
    // last refreshed more than two minutes ago are stale.
    return now().addSecs(-m_staleSeconds);
}

LoginRecord TV2Login::ownRecord(int module, const TV2User& user) const
{
    LoginRecord own;
    own.module = ModuleCode(module);
    own.user = user.Identyfikator;
    own.computer = m_workstation.computerName();
    own.ip = m_workstation.ipAddress();
    // The record names this workstation's network control folder, which other logins compare with
    // theirs.
    own.netFileDir = m_registry.Path(module, pkNetFileDir);
    own.process = OwnProcess();
    return own;
}

bool TV2Login::isThisWorkstation(const LoginRecord& row) const
{
    const QString computer = m_workstation.computerName();
    // An empty computer name never matches, so such a workstation never treats a row as its own.
    return !computer.isEmpty() && row.computer == computer && row.ip == m_workstation.ipAddress();
}

// Whether a login row stands for a program that runs now: a row refreshed within the stale
// period, except one of this workstation whose process is gone (a program that died here,
// under whatever account and lock folder). A row of this workstation that does not name its
// process counts while it is fresh.
bool TV2Login::stillWorks(const LoginRecord& row) const
{
    if (!row.loginTime.isValid() || row.loginTime < freshSince())
        return false;
    return !isThisWorkstation(row) || ProcessRuns(row.process);
}

void TV2Login::keepRegistration(int module, const TV2User& user, int firmNumber)
{
    // The previous keeper goes first, so one keeper at most refreshes the row, and none when there
    // is no connection.
    m_keeper.reset();
    if (!m_connect.connected())
        return; // without the Administrator tables there is no row to keep
    LoginRecord own = ownRecord(module, user);
    own.firm = firmNumber;
    m_keeper = std::make_unique<LoginKeeper>(m_connect.db().folder(), own,
                                             LoginRefreshIntervalMs(m_staleSeconds), &m_messages);
}

AdministratorTables TV2Login::tables()
{
    return AdministratorTables(m_connect.db());
}

QString TV2Login::firmFolder(int module, const TV2Firm& firm) const
{
    return FirmFolder(m_registry.Path(module, pkRootPath), firm.Numer);
}

int TV2Login::LogIn(int module, TV2User& user, const LoginOptions& options, TV2Firm& firm)
{
    // The archive reminder threshold is reset to seven days on every login.
    m_reminderDays = 7;
    try {
        requireModulePaths(module);
        const QList<Row> users = readUsers(module);
        // A lone user without a password is let in without the dialog.
        std::optional<qint64> lone;
        // The lone-user shortcut needs exactly one user whose stored password verifies against an
        // empty one, and is skipped when identification is forced.
        if (!options.alwaysIdentify && users.size() == 1 &&
            VerifyPassword(users.first().str(QStringLiteral("HASLO")), QString()).matches)
            lone = users.first().integer(QStringLiteral("ID"));
        for (int attempts = 1;; ++attempts) {
            try {
                return attempt(module, user, options, firm, lone);
            } catch (const LoginAttemptFailed& failed) {
                // Declining the retry returns the attempt's own result; the question itself has
                // already told the user why.
                if (!m_messages.question(failed.message()))
                    return failed.result();
                if (attempts >= kMaxAttempts)
                    throw LoginFailure(kLoginTooManyAttempts, LoginFailure::Tell::Error,
                                       QStringLiteral("Przekroczono dopuszczalną liczbę prób "
                                                      "wejścia do programu."),
                                       QStringLiteral("AD_0132"));
            }
        }
    } catch (const LoginHandOver& handOver) {
        if (m_launcher)
            m_launcher->StartAdministrator(handOver.switches(), {}, false);
        return handOver.result();
    } catch (const LoginFailure& failure) {
        failure.tell(m_messages);
        return failure.result();
    }
}

int TV2Login::attempt(int module, TV2User& user, const LoginOptions& options, TV2Firm& firm,
                      std::optional<qint64> loneUser)
{
    const bool lone = loneUser.has_value();
    // The lone user's ID is taken as it is; otherwise the prompt identifies the user, and its
    // failures become retry questions.
    TV2User candidate = readUser(lone ? *loneUser : identify(), module, lone);
    requireModuleRight(candidate, module, lone);
    registerLogin(module, candidate, lone);
    Registration registration(*this, module, candidate);
    // From the registration on, any failure of firm choice or version check removes the row again
    // through the guard.
    const TV2Firm chosen = chooseFirmAtLogin(module, candidate, options, lone);
    if (options.checkVersion)
        requireDataVersion(module, chosen);
    // Only after every check passed are the caller's user and firm written; on failure both stay
    // as they were.
    registration.keep();
    user = candidate;
    firm = chosen;
    storeFirmInRegistration(module, user, firm.Numer);
    keepRegistration(module, user, firm.Numer);
    return kLoginOk;
}

void TV2Login::requireModulePaths(int module)
{
    const QString dataPath = m_registry.Path(module, pkDataPath);
    // An empty data path means the module is not set up in the registry, told as AD_0001.
    if (dataPath.isEmpty())
        throw LoginFailure(kLoginRegistryFault, LoginFailure::Tell::Error,
                           QStringLiteral("Problem z rejestrem systemu dla modułu %1.\r\n"
                                          "Skontaktuj się z administratorem.")
                               .arg(ModuleCode(module)),
                           QStringLiteral("AD_0001"));
    DeleteLockFiles(dataPath, true);
    DeleteLockFiles(m_registry.Path(module, pkNetFileDir), false);
}

QList<Row> TV2Login::readUsers(int module)
{
    const auto noAccess = [](const VornError& e) {
        return LoginFailure(kLoginNoAccess, LoginFailure::Tell::CodedFailure,
                            kAdNoAccess + QLatin1Char('.'), QStringLiteral("AD_0015"), e.message());
    };
    std::optional<QString> holder;
    try {
        // A user working with exclusive access to the module, with a fresh row, bars every login;
        // a failure to check counts as no access to the tables.
        holder = ModuleHolderAtWork(m_connect.db(), ModuleCode(module), freshSince());
    } catch (const VornError& e) {
        throw noAccess(e);
    }
    if (holder)
        throw LoginFailure(
            kLoginModuleLocked, LoginFailure::Tell::Error,
            QStringLiteral("W chwili obecnej uruchomienie programu \"%1\" nie jest możliwe.\r\n"
                           "Użytkownik \"%2\" wykonuje operacje, które wymagają wyłączności\r\n"
                           "dostępu do danych modułu.\r\n\r\nSpróbuj uruchomić program za chwilę "
                           "lub skontaktuj się z użytkownikiem blokującym\r\ndostęp do programu.")
                .arg(kModuleTitle, *holder),
            QStringLiteral("AD_0014"));
    try {
        return tables().users();
    } catch (const VornError& e) {
        throw noAccess(e);
    }
}

qint64 TV2Login::identify()
{
    QString identifier, password;
    if (!m_prompt.ask(&identifier, &password))
        throw LoginFailure(kLoginCancelled);
    // Identifiers are compared in upper case, trimmed.
    identifier = identifier.trimmed().toUpper();
    std::optional<Row> found;
    try {
        found = tables().userByIdentifier(identifier);
    } catch (const VornError& e) {
        throw LoginFailure(kLoginNoAccess, LoginFailure::Tell::CodedFailure, kAdNoAccess,
                           QStringLiteral("AD_0003"), e.message());
    }
    // An unknown identifier and a wrong password are both retry questions, not final failures.
    if (!found)
        throw LoginAttemptFailed(kLoginUnknownUser,
                                 QStringLiteral("Nie znaleziono użytkownika o identyfikatorze "
                                                "\"%1\".\r\n")
                                         .arg(identifier) +
                                     kRetry);
    const PasswordCheck check =
        VerifyPassword(found->str(QStringLiteral("HASLO")), password.trimmed());
    if (!check.matches)
        throw LoginAttemptFailed(kLoginWrongPassword,
                                 QStringLiteral("Podane hasło jest nieprawidłowe.\r\n") + kRetry);
    const qint64 userId = found->integer(QStringLiteral("ID"));
    // No password stays no password: an empty value is not turned into a digest of nothing.
    if (check.needsRehash && !password.trimmed().isEmpty())
        replacePlainPassword(userId, password.trimmed());
    return userId;
}

bool TV2Login::replacePlainPassword(qint64 userId, const QString& password)
{
    try {
        tables().setStoredPassword(userId, HashPassword(password));
        return true;
    } catch (const VornError&) {
        return false; // the plain value stays; the next login replaces it
    }
}

TV2User TV2Login::readUser(qint64 userId, int module, bool lone)
{
    try {
        return LoadUser(m_connect.db(), userId, module);
    } catch (const VornError& e) {
        // For the lone user no dialog can retry, so a read failure ends the login with AD_0017.
        if (lone)
            throw LoginFailure(kLoginUserReadFailed, LoginFailure::Tell::Error,
                               QStringLiteral("Wystąpił błąd w czasie odczytu informacji o "
                                              "jedynym użytkowniku systemu.\r\nProgram nie może "
                                              "być uruchomiony."),
                               QStringLiteral("AD_0017"));
        // Otherwise the error is shown under its own code, or AD_0005 when it has none, and then
        // the retry question follows.
        ShowCodedFailure(m_messages, e.code().isEmpty() ? QStringLiteral("AD_0005") : e.code(),
                         QStringLiteral("Błąd przy próbie odczytu uprawnień użytkownika."),
                         e.message());
        throw LoginAttemptFailed(kLoginUserReadFailed,
                                 QStringLiteral("Podczas próby odczytu informacji o użytkowniku "
                                                "wystąpiły błędy.\r\n") +
                                     kRetry);
    }
}

void TV2Login::requireModuleRight(const TV2User& user, int module, bool lone)
{
    if (user.HasModuleRight(kRightRunModule))
        return;
    const QString text = QStringLiteral("Użytkownik o identyfikatorze \"%1\" nie ma uprawnień\r\n"
                                        "do uruchamiania programu VORN 2000 - %2.\r\n\r\n")
                             .arg(user.Identyfikator, ModuleCode(module));
    // The lone user gets the text without its trailing blank lines as a final error; others get it
    // with the retry question.
    if (lone)
        throw LoginFailure(kLoginNoModuleRight, LoginFailure::Tell::Error, text.trimmed());
    throw LoginAttemptFailed(kLoginNoModuleRight, text + kRetry);
}

void TV2Login::registerLogin(int module, const TV2User& user, bool lone)
{
    const QString code = ModuleCode(module);
    // A program of this account on this workstation holding the login is the user at work,
    // with or without a row.
    std::unique_ptr<LoginHold> hold;
    try {
        // The hold is taken before any row is read: a program of this account on this workstation
        // that already holds it means the user is logged in, whatever the table says.
        hold = std::make_unique<LoginHold>(InstallationOf(m_connect.db().folder()), code,
                                           user.Identyfikator, m_workstation.computerName());
        if (!hold->tryTake())
            throwAlreadyLoggedIn(module, user, lone);
    } catch (const LoginFailure&) {
        throw;
    } catch (const VornError& e) {
        throw LoginFailure(kLoginRegistrationFailed, LoginFailure::Tell::Error, e.message());
    }
    QList<LoginRecord> rows;
    try {
        rows = tables().logins(code);
    } catch (const VornError&) {
        throw registrationTableError();
    }
    const auto own = loginOf(rows, user.Identyfikator);
    // Logged in means a row for this user that stillWorks accepts; working collects the other
    // users' fresh rows, which supply the shared control folder to compare.
    const bool loggedIn = own && stillWorks(*own);
    QList<LoginRecord> working;
    for (const LoginRecord& row : rows)
        if (row.user != (own ? own->user : QString()) && row.loginTime >= freshSince())
            working << row;
    // Checked before the refusal; it returns at once when the user is logged in.
    takeNetFileDirOf(module, working, loggedIn);
    if (loggedIn)
        throwAlreadyLoggedIn(module, user, lone);

    // The decision is taken again inside the write that registers: of several workstations
    // logging the user in at once, one is registered and the others are refused.
    LoginRecord record = ownRecord(module, user);
    record.loginTime = now();
    std::optional<LoginRecord> cleared;
    bool refused = false;
    try {
        AdministratorTables t = tables();
        WriteTransaction tx(t.database());
        t.database().lockTable(tables::AdLogins);
        // Inside the locked write the user's row is read again; a live one refuses, a dead one is
        // removed and, if it came from another workstation, reported afterwards.
        if (const auto current = loginOf(t.logins(code), user.Identyfikator)) {
            refused = stillWorks(*current);
            if (!refused) {
                t.removeLogin(code, current->user);
                if (!isThisWorkstation(*current))
                    cleared = current;
            }
        }
        if (!refused) {
            // Rows of programs long gone count for nothing; they go with this write.
            t.removeStaleLogins(code, freshSince(), user.Identyfikator);
            t.addLogin(record);
            tx.commit();
        }
    } catch (const VornError&) {
        throw registrationTableError();
    }
    if (refused)
        throwAlreadyLoggedIn(module, user, lone);
    // The hold is kept for the session only once the row is written; the message about the cleared
    // row is shown after the commit.
    m_hold = std::move(hold);
    if (cleared)
        m_messages.information(
            QStringLiteral("Rejestracja użytkownika \"%1\" na stanowisku %2 była nieaktualna "
                           "(ostatni sygnał programu: %3) i została usunięta.")
                .arg(user.Identyfikator, cleared->computer,
                     cleared->loginTime.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"))));
}

// The module number is not used; the lone user is told and the login ends, others are asked
// whether to log in as someone else.
void TV2Login::throwAlreadyLoggedIn(int, const TV2User& user, bool lone)
{
    const QString text =
        QStringLiteral("Użytkownik \"%1\" jest już zalogowany.").arg(user.Identyfikator);
    if (lone)
        throw LoginFailure(kLoginAlreadyLoggedIn, LoginFailure::Tell::Information, text);
    throw LoginAttemptFailed(kLoginAlreadyLoggedIn,
                             text + QStringLiteral("\r\nCzy chcesz zalogować się do programu "
                                                   "jako inny użytkownik?"));
}

// All workstations must share one network control folder: the first path another user
// really works with is compared with ours.
void TV2Login::takeNetFileDirOf(int module, const QList<LoginRecord>& rows, bool loggedIn)
{
    QString otherUser, otherPath;
    // The first row with a non-empty control folder is the reference; rows without one are passed
    // over.
    for (const LoginRecord& row : rows) {
        if (!row.netFileDir.isEmpty()) {
            otherUser = row.user;
            otherPath = row.netFileDir;
            break;
        }
    }
    const QString code = ModuleCode(module);
    const QString ownPath = m_registry.Path(module, pkNetFileDir);
    // Nothing to compare when the user is already logged in, when no other user names a folder, or
    // when the two paths differ only in case.
    if (loggedIn || otherPath.isEmpty() || ownPath.toUpper() == otherPath.toUpper())
        return;
    const QString mismatch =
        QStringLiteral("Wykryto brak zgodności wpisów rejestrowych \"NetFileDir\" dla modułu %1\r\n"
                       "pomiędzy tym stanowiskiem a stanowiskiem użytkownika \"%2\"\r\n"
                       "pracującego już na danych modułu.\r\n• \"NetFileDir\" lokalny: %3\r\n"
                       "• \"NetFileDir\" innego użytkownika: %4\r\nAby uruchomić program, wpisy "
                       "na wszystkich stanowiskach muszą być jednakowe.\r\n\r\n")
            .arg(code, otherUser, ownPath, otherPath);
    // Our UNC path against another user's non-UNC path points to the other workstation's entry, so
    // the login is refused with AD_0021 rather than adopting it.
    if (IsUncPath(ownPath) && !IsUncPath(otherPath))
        throw LoginFailure(
            kLoginRegistryFault, LoginFailure::Tell::Error,
            mismatch +
                QStringLiteral("Zachodzi podejrzenie, że wpis \"NetFileDir\" na stanowisku "
                               "użytkownika \"%1\"\r\njest nieprawidłowy. Należy zaczekać, aż "
                               "użytkownik ten zakończy pracę w programie,\r\npo czym uruchomić "
                               "moduł \"Administrator\" na wszystkich stanowiskach, na których\r\n"
                               "zainstalowany jest program VORN 2000 %2 i sprawdzić poprawność "
                               "wpisów rejestrowych.")
                    .arg(otherUser, code),
            QStringLiteral("AD_0021"));
    // Otherwise the user may take over the other folder, default No; declining ends the login,
    // accepting rewrites this module's registry entry.
    if (!m_messages.question(mismatch + QStringLiteral("Czy chcesz przejąć ustawienia rejestrowe "
                                                       "innego użytkownika i uruchomić program?"),
                             DefaultAnswer::No, QuestionIcon::Exclamation))
        throw LoginFailure(kLoginRegistryFault);
    m_registry.SetPath(module, pkNetFileDir, otherPath);
    m_registry.WriteModule(module);
}

void TV2Login::storeFirmInRegistration(int module, const TV2User& user, int firmNumber)
{
    try {
        tables().setLoginFirm(ModuleCode(module), user.Identyfikator, firmNumber);
    } catch (const VornError& e) {
        // Only informative (who works on which firm): the work goes on, the user is told.
        m_messages.warning(QStringLiteral("Nie udało się zapisać w rejestracji użytkownika "
                                          "\"%1\" firmy, na której pracuje:\r\n%2")
                               .arg(user.Identyfikator, e.message()));
    }
}

TV2Firm TV2Login::chooseFirmAtLogin(int module, TV2User& user, const LoginOptions& options,
                                    bool lone)
{
    // Failure to list or read firms is final for the lone user and a retry question for others; a
    // cancelled firm chooser passes through as a LoginFailure.
    try {
        return chooseFirm(module, user, options);
    } catch (const FirmChoiceFailed&) {
        const QString text = QStringLiteral("Wystąpił błąd podczas próby wyboru firmy.");
        if (lone)
            throw LoginFailure(kLoginFirmChoiceFailed, LoginFailure::Tell::Error, text);
        throw LoginAttemptFailed(kLoginFirmChoiceFailed, text + QStringLiteral("\r\n") + kRetry);
    }
}

TV2Firm TV2Login::chooseFirm(int module, TV2User& user, const LoginOptions& options)
{
    // The last firm is tried first; nothing from it means the dialog is shown, repeatedly, until a
    // firm is accepted.
    if (!options.ignoreLastFirm) {
        if (const auto last = lastFirmAllowed(module, user))
            return *last;
    }
    for (;;) {
        const TV2Firm firm =
            firmDialog(module, user, options.onlyPermittedFirms, options.offerAdministrator, 0);
        if (acceptFirm(module, user, firm)) {
            // Storing the last firm may fail without stopping the login.
            rememberLastFirm(module, user.ID, firm.ID);
            return firm;
        }
    }
}

// The user's last firm when it still exists, has its folder and may be worked on; nothing
// when the chooser is to be shown.
std::optional<TV2Firm> TV2Login::lastFirmAllowed(int module, TV2User& user)
{
    std::optional<qint64> lastId;
    try {
        lastId = tables().lastFirm(module, user.ID);
    } catch (const VornError& e) {
        ShowCodedFailure(m_messages, QStringLiteral("AD_0020"), kAdNoAccess + QLatin1Char('.'),
                         e.message());
        throw FirmChoiceFailed();
    }
    // No stored firm, a firm that cannot be read, or one whose folder is not a directory all lead
    // to the dialog without a message.
    if (!lastId)
        return std::nullopt;
    std::optional<TV2Firm> firm;
    try {
        firm = LoadFirm(m_connect.db(), *lastId);
    } catch (const VornError&) {
        return std::nullopt; // a firm that cannot be read is chosen in the dialog
    }
    if (!firm || !QFileInfo(firmFolder(module, *firm)).isDir())
        return std::nullopt;
    try {
        LoadFirmRights(m_connect.db(), user, module, firm->ID);
        // Reading the rights sets MayWorkOnFirm on the user; without it the stored choices are
        // forgotten so the next login does not offer that firm again.
        if (user.MayWorkOnFirm) {
            DeleteLockFiles(firmFolder(module, *firm), true);
            return firm;
        }
        tables().forgetLastChoices(module, user.ID);
    } catch (const VornError&) {
        throw FirmChoiceFailed();
    }
    // Declining another firm ends the login with the no-firm result; accepting shows the dialog.
    if (!m_messages.question(noFirmRightsQuestion(*firm)))
        throw LoginFailure(kLoginNoFirm);
    return std::nullopt;
}

bool TV2Login::acceptFirm(int module, TV2User& user, const TV2Firm& firm)
{
    try {
        LoadFirmRights(m_connect.db(), user, module, firm.ID);
    } catch (const VornError&) {
        throw FirmChoiceFailed();
    }
    if (user.MayWorkOnFirm) {
        DeleteLockFiles(firmFolder(module, firm), true);
        return true;
    }
    // False makes chooseFirm or ChangeFirm show the dialog again.
    if (!m_messages.question(noFirmRightsQuestion(firm)))
        throw LoginFailure(kLoginNoFirm);
    return false;
}

QList<FirmListEntry> TV2Login::firmsToChoose(int module, const TV2User& user, bool onlyPermitted,
                                             bool offerAdministrator)
{
    const QString code = ModuleCode(module);
    // No firm to offer: an error, or the offer to define firms or rights.
    const auto nothingToChoose = [&](const QString& text, const QString& errorCode,
                                     const QString& purpose, const QString& handOver) {
        if (!offerAdministrator) {
            m_messages.error(text, errorCode);
            throw FirmChoiceFailed();
        }
        if (m_messages.question(text +
                                QStringLiteral("\r\n\r\nCzy chcesz uruchomić moduł "
                                               "\"Administrator\" w celu\r\n") +
                                purpose))
            throw LoginHandOver(handOver);
        throw LoginFailure(kLoginNoFirm);
    };
    QList<Row> listed;
    try {
        // All firms of the module by name are read first; an empty module is reported before
        // permissions are looked at.
        listed = tables().firmsOfModule(module, FirmOrder::ByName);
    } catch (const VornError& e) {
        ShowCodedFailure(m_messages,
                         onlyPermitted ? QStringLiteral("AD_0085") : QStringLiteral("AD_0081"),
                         kAdNoAccess, e.message());
        throw FirmChoiceFailed();
    }
    if (listed.isEmpty())
        nothingToChoose(QStringLiteral("Nie znaleziono firm dostępnych w modułe %1.").arg(code),
                        onlyPermitted ? QStringLiteral("AD_0084") : QStringLiteral("AD_0082"),
                        QStringLiteral("modyfikacji struktury firm w systemie?"),
                        QStringLiteral("/FIRM"));
    // With onlyPermitted the list is replaced by the firms the user has rights to, with its own
    // empty case and codes.
    if (onlyPermitted) {
        try {
            listed = tables().permittedFirms(module, user.ID);
        } catch (const VornError& e) {
            ShowCodedFailure(m_messages, QStringLiteral("AD_0086"), kAdNoAccess, e.message());
            throw FirmChoiceFailed();
        }
        if (listed.isEmpty())
            nothingToChoose(QStringLiteral("Nie znaleziono firm w module %1, do których bieżący\r\n"
                                           "użytkownik ma nadane prawo dostępu.")
                                .arg(code),
                            QStringLiteral("AD_0087"), QStringLiteral("nadania uprawnień?"),
                            QStringLiteral("/UZK"));
    }
    QList<FirmListEntry> entries;
    for (const Row& r : listed)
        entries.append({r.integer(QStringLiteral("ID")), r.str(QStringLiteral("NAZWAPELNA")),
                        r.str(QStringLiteral("NAZWASKROCONA")),
                        int(r.integer(QStringLiteral("NUMER")))});
    return entries;
}

TV2Firm TV2Login::firmDialog(int module, const TV2User& user, bool onlyPermitted,
                             bool offerAdministrator, qint64 currentFirm)
{
    const QList<FirmListEntry> entries =
        firmsToChoose(module, user, onlyPermitted, offerAdministrator);
    // The current firm, 0 at login, is passed so the picker can preselect it; no pick is a
    // cancellation.
    const auto picked = m_picker.pick(entries, onlyPermitted, ModuleCode(module), currentFirm);
    if (!picked)
        throw FirmChoiceCancelled();
    std::optional<TV2Firm> firm;
    try {
        firm = LoadFirm(m_connect.db(), *picked);
    } catch (const VornError& e) {
        ShowCodedFailure(m_messages, QStringLiteral("AD_0030"), kAdNoAccess, e.message());
        throw FirmChoiceFailed();
    }
    // A picked firm that is not found is an error, or, when the Administrator may be offered, an
    // offer to update the databases with /UPGR_AD; declining fails the choice.
    if (firm)
        return *firm;
    const QString text = QStringLiteral("Błąd podczas próby odczytu danych wskazanej firmy.");
    if (!offerAdministrator) {
        m_messages.error(text,
                         onlyPermitted ? QStringLiteral("AD_0088") : QStringLiteral("AD_0083"));
        throw FirmChoiceFailed();
    }
    if (m_messages.question(text + QStringLiteral("\r\n\r\nCzy chcesz uruchomić moduł "
                                                  "\"Administrator\" w celu\r\nwykonania "
                                                  "aktualizacji baz danych?")))
        throw LoginHandOver(QStringLiteral("/UPGR_AD"));
    throw FirmChoiceFailed();
}

bool TV2Login::rememberLastFirm(int module, qint64 userId, qint64 firmId)
{
    try {
        tables().storeLastFirm(module, userId, firmId);
        return true;
    } catch (const VornError&) {
        return false; // the last firm is a convenience; the login goes on without it
    }
}

void TV2Login::requireDataVersion(int module, const TV2Firm& firm)
{
    const int version = FirmDataVersion(firmFolder(module, firm));
    // An unreadable version, -1, ends the login with AD_0029; a readable one that differs from the
    // program's only warns.
    if (version == -1)
        throw LoginFailure(kLoginDataVersionUnreadable, LoginFailure::Tell::Error,
                           QStringLiteral("Wystąpił błąd podczas odczytu wersji bazy danych "
                                          "modułu %1.")
                                   .arg(ModuleCode(module)) +
                               QStringLiteral("\r\nProgram zostanie zamknięty. Proszę sprawdzić "
                                              "konfigurację systemu Vorn 2000."),
                           QStringLiteral("AD_0029"));
    warnAboutDataVersion(module, version);
}

void TV2Login::warnAboutDataVersion(int module, int version)
{
    // Also handles -1 as a warning, since ChangeFirm passes the version unchecked.
    if (version == -1)
        m_messages.warning(
            QStringLiteral("Wystąpił błąd podczas odczytu wersji bazy danych modułu %1.")
                .arg(ModuleCode(module)));
    else if (version > ProgramDataVersion())
        m_messages.warning(
            QStringLiteral("UWAGA!\r\nOtwierana baza danych jest w wersji nowszej niż "
                           "wymagana przez program.\r\nPo uruchomieniu programu niektóre "
                           "funkcje mogą nie działać poprawnie.\r\n\r\nAby rozwiązać ten "
                           "problem, należy zainstalować nowszą wersję programu."));
    else if (version < ProgramDataVersion())
        m_messages.warning(
            QStringLiteral("UWAGA!\r\nOtwierana baza danych jest w wersji starszej niż "
                           "wymagana przez program.\r\nPo uruchomieniu programu niektóre "
                           "funkcje mogą nie działać poprawnie.\r\n\r\nAby rozwiązać ten "
                           "problem, należy uruchomić program \"Administrator\"\r\nw celu "
                           "wykonania aktualizacji baz danych."));
}

bool TV2Login::removeRegistration(int module, const TV2User& user)
{
    // The row is not to be refreshed, nor written again, once it is gone.
    m_keeper.reset();
    bool removed = true;
    try {
        // Only this workstation's row: another may have registered the user meanwhile.
        tables().removeOwnLogin(ownRecord(module, user));
    } catch (const VornError&) {
        removed = false; // a row left behind goes stale and is cleared by a later login
    }
    // The hold is released even when the row could not be removed.
    m_hold.reset();
    return removed;
}

bool TV2Login::LogOut(int module, const TV2User& user, bool startAdministrator, bool remindArchive,
                      const TV2Firm& firm)
{
    if (user.isSet())
        removeRegistration(module, user);
    // The reminder is considered only with a positive threshold, the reminder asked for, and both
    // user and firm set.
    if (m_reminderDays <= 0 || !remindArchive || !user.isSet() || !firm.isSet())
        return false;
    if (m_registry.Path(ModuleAD, pkRootPath).isEmpty()) {
        m_messages.error(
            QStringLiteral("Problem z rejestrem systemu dla modułu %1.\r\nSkontaktuj się "
                           "z administratorem.")
                .arg(ModuleCode(ModuleAD)),
            QStringLiteral("AD_0002"));
        return false;
    }
    const QString question = archiveQuestion(module, firm);
    if (question.isEmpty() ||
        !m_messages.captionedQuestion(QStringLiteral("Przypomnienie"), question))
        return false;
    // With startAdministrator the archive switch is launched here and false is returned; without
    // it, true tells the caller that the user agreed to archiving.
    if (startAdministrator) {
        if (m_launcher)
            m_launcher->StartAdministrator(QStringLiteral("/ARCH"), {}, false);
        return false;
    }
    return true;
}

// The reminder's question when the firm's data are due for archiving; empty otherwise.
QString TV2Login::archiveQuestion(int module, const TV2Firm& firm)
{
    const QString code = ModuleCode(module);
    std::optional<QDateTime> archived, reference;
    try {
        archived = tables().archiveDate(module, firm.Numer);
        // Never archived: counted from the date the module came into use.
        reference = archived ? archived : tables().moduleStart(module);
    } catch (const VornError& e) {
        m_messages.warning(QStringLiteral("Nie udało się odczytać daty archiwizacji danych firmy "
                                          "\"%1\" w module %2:\r\n%3")
                               .arg(firm.NazwaSkrocona, code, e.message()));
        return {};
    }
    if (!reference || !reference->isValid())
        return {};
    // Days are rounded to the nearest whole day: 6.5 days since the reference gives 7, which
    // reaches the default threshold of 7.
    const int days = int(std::llround(double(reference->secsTo(now())) / 86400.0));
    if (days < m_reminderDays)
        return {};
    const QString tail =
        QStringLiteral("\r\n\r\nCzy chcesz po zakończeniu programu uruchomić moduł "
                       "\"Administrator\"\r\naby dokonać archiwizacji danych?");
    if (archived)
        return QStringLiteral("UWAGA !!!\r\nDane firmy \"%1\" w module %2 były po raz ostatni "
                              "archiwizowane\r\nponad %3 dni temu.")
                   .arg(firm.NazwaSkrocona, code)
                   .arg(days) +
               tail;
    return QStringLiteral("UWAGA !!!\r\nDane firmy \"%1\" w module %2 nie były jeszcze "
                          "archiwizowane.")
               .arg(firm.NazwaSkrocona, code) +
           tail;
}

bool TV2Login::ChangeUser(int module, TV2User& user, TV2Firm& firm)
{
    const TV2User previousUser = user;
    const TV2Firm previousFirm = firm;
    // The current user is logged out first, without the archive reminder.
    LogOut(module, user, false, false, firm);
    TV2User newUser;
    TV2Firm newFirm;
    LoginOptions options;
    // The Administrator is not offered while changing user.
    options.offerAdministrator = false;
    const int result = LogIn(module, newUser, options, newFirm);
    if (result == kLoginOk) {
        user = newUser;
        firm = newFirm;
        return true;
    }
    // Only a failure other than cancelling is told before the previous user and firm are restored.
    if (result != kLoginCancelled)
        m_messages.information(
            QStringLiteral("Próba zmiany aktywnego użytkownika nie powiodła się.\r\n"
                           "Nastąpi przywrócenie poprzedniego użytkownika."));
    user = previousUser;
    firm = previousFirm;
    try {
        // The previous user is registered again as not lone, so a live registration elsewhere
        // arrives as LoginAttemptFailed; other failures are told, and false is returned in every
        // case.
        registerLogin(module, user, false);
        storeFirmInRegistration(module, user, firm.Numer);
        keepRegistration(module, user, firm.Numer);
    } catch (const LoginAttemptFailed&) {
        // Registered elsewhere meanwhile: the previous user works on unregistered.
        m_messages.warning(QStringLiteral("Użytkownik \"%1\" został w międzyczasie zalogowany "
                                          "na innym stanowisku.\r\nPraca będzie kontynuowana "
                                          "bez rejestracji tego stanowiska.")
                               .arg(user.Identyfikator));
        return false;
    } catch (const LoginFailure& failure) {
        failure.tell(m_messages);
    }
    return false;
}

bool TV2Login::ChangeFirm(int module, TV2User& user, bool checkVersion, bool onlyPermittedFirms,
                          TV2Firm& firm)
{
    const TV2User previousUser = user;
    // The user is restored because reading a firm's rights changes the user's rights and
    // MayWorkOnFirm.
    const auto fail = [&] {
        m_messages.information(
            QStringLiteral("Próba zmiany firmy nie powiodła się.\r\nNastąpi powrót "
                           "do poprzednio wybranej firmy."));
        user = previousUser;
        return false;
    };
    try {
        // The value is not used; a failure to read it reports AD_0019 and leaves the firm as it
        // was.
        tables().lastFirm(module, user.ID);
    } catch (const VornError& e) {
        ShowCodedFailure(m_messages, QStringLiteral("AD_0019"), kAdNoAccess + QLatin1Char('.'),
                         e.message());
        return fail();
    }
    try {
        for (;;) {
            const TV2Firm chosen = firmDialog(module, user, onlyPermittedFirms, false, firm.ID);
            // Picking the current firm again succeeds with nothing changed.
            if (chosen.ID == firm.ID)
                return true;
            // An accepted firm only warns about its data version; its registration, last firm and
            // keeper then follow the new firm.
            if (acceptFirm(module, user, chosen)) {
                if (checkVersion)
                    warnAboutDataVersion(module, FirmDataVersion(firmFolder(module, chosen)));
                rememberLastFirm(module, user.ID, chosen.ID);
                storeFirmInRegistration(module, user, chosen.Numer);
                keepRegistration(module, user, chosen.Numer);
                firm = chosen;
                return true;
            }
        }
    } catch (const FirmChoiceCancelled&) {
        user = previousUser;
        return false;
    } catch (const LoginFailure&) {
        return fail();
    }
}

int TV2Login::LastYear(int module, qint64 userId)
{
    try {
        // -1 stands for no stored year, both when none was chosen and when it cannot be read.
        return tables().lastYear(module, userId).value_or(-1);
    } catch (const VornError& e) {
        // The year is then chosen in the dialog, as for a user who never chose one.
        m_messages.warning(QStringLiteral("Nie udało się odczytać ostatnio wybranego roku "
                                          "obrachunkowego:\r\n%1")
                               .arg(e.message()));
        return -1;
    }
}

bool TV2Login::SaveLastYear(int module, qint64 userId, int year)
{
    try {
        tables().saveLastYear(module, userId, year);
        return true;
    } catch (const VornError& e) {
        m_messages.warning(QStringLiteral("Nie udało się zapisać wybranego roku "
                                          "obrachunkowego:\r\n%1")
                               .arg(e.message()));
        return false;
    }
}

} // namespace vorn
