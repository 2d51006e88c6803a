#pragma once

#include "common/Errors.h"
#include "shell/AdministratorTables.h"
#include "shell/LoginInterfaces.h"
#include "shell/UserAndFirm.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class AdministratorLauncher;
class Database;
class LoginHold;
class LoginKeeper;
class TADConnect;
class TV2Registry;
class UserMessages;

// Results of LogIn: only kLoginOk lets the program go on.
enum LoginResult
{
    kLoginOk = 1,
    kLoginCancelled = 0,
    kLoginNoFirm = 2,
    kLoginRegistryFault = -1,
    kLoginDataVersionUnreadable = -1,
    kLoginNoAccess = -2,
    kLoginTooManyAttempts = -4,
    kLoginWrongPassword = -5,
    kLoginNoModuleRight = -6,
    kLoginUnknownUser = -7,
    kLoginUserReadFailed = -8,
    kLoginAlreadyLoggedIn = -9,
    kLoginFirmChoiceFailed = -12,
    kLoginRegistrationFailed = -13,
    kLoginHandedOver = -16,
    kLoginModuleLocked = -17
};

// How a login goes: the caller's choices.
struct LoginOptions
{
    // Offer the administrator tool when no firm, no right or no usable firm data is found.
    bool offerAdministrator = true;
    // Compare the version of the firm's data with the program's.
    bool checkVersion = true;
    // Show the firm chooser even when the user's last firm would do.
    bool ignoreLastFirm = false;
    // List only the firms the user may work on.
    bool onlyPermittedFirms = true;
    // Identify even a lone user without a password: a tool that was told who works must not
    // let anyone else in.
    bool alwaysIdentify = false;
};

// Why a login stops: the result LogIn returns and how the user is told.
class LoginFailure : public VornError
{
public:
    enum class Tell
    {
        Nothing,     // told already, or nothing to tell
        Error,       // the error box, with the code when there is one
        Information, // the information box
        CodedFailure // the information window "Błąd" with the code and the database's text
    };

    explicit LoginFailure(int result, Tell tell = Tell::Nothing, const QString& message = {},
                          const QString& code = {}, QString detail = {})
        : VornError(message, code), m_result(result), m_tell(tell), m_detail(std::move(detail))
    {
    }
    int result() const { return m_result; }
    void tell(UserMessages& messages) const;

private:
    int m_result;
    Tell m_tell;
    QString m_detail;
};

// A failed attempt at the identification dialog: the message is the question whether to
// try again; the result is LogIn's when the user does not.
class LoginAttemptFailed : public LoginFailure
{
public:
    LoginAttemptFailed(int result, const QString& question)
        : LoginFailure(result, Tell::Nothing, question)
    {
    }
};

// The user chose to let the administrator tool put things right, started with `switches`.
class LoginHandOver : public LoginFailure
{
public:
    explicit LoginHandOver(QString switches)
        : LoginFailure(kLoginHandedOver), m_switches(std::move(switches))
    {
    }
    const QString& switches() const { return m_switches; }

private:
    QString m_switches;
};

// Logging in and out against the Administrator module's tables: who the user is, whether he
// may run the module, the registration that keeps him from working twice, the choice of a
// firm among those he may work on, and the check of the firm's data version.
class TV2Login
{
public:
    TV2Login(TV2Registry& registry, TADConnect& connect, UserMessages& messages,
             LoginPrompt& prompt, FirmPicker& picker, const Workstation& workstation,
             AdministratorLauncher* launcher = nullptr);
    ~TV2Login();
    TV2Login(const TV2Login&) = delete;
    TV2Login& operator=(const TV2Login&) = delete;

    int LogIn(int module, TV2User& user, const LoginOptions& options, TV2Firm& firm);
    int LogIn(int module, TV2User& user, bool offerAdministrator, bool checkVersion,
              bool ignoreLastFirm, bool onlyPermittedFirms, TV2Firm& firm)
    {
        return LogIn(module, user,
                     LoginOptions{offerAdministrator, checkVersion, ignoreLastFirm,
                                  onlyPermittedFirms, false},
                     firm);
    }
    // True when the user asked to archive and the caller is to start the administrator
    // (only when startAdministrator is off).
    bool LogOut(int module, const TV2User& user, bool startAdministrator, bool remindArchive,
                const TV2Firm& firm);
    bool ChangeUser(int module, TV2User& user, TV2Firm& firm);
    bool ChangeFirm(int module, TV2User& user, bool checkVersion, bool onlyPermittedFirms,
                    TV2Firm& firm);

    // The user's last fiscal year (-1: none), and its saving (false: not saved). A failure
    // is told to the user and stops nothing: the year is then chosen in the dialog.
    int LastYear(int module, qint64 userId);
    bool SaveLastYear(int module, qint64 userId, int year);

    // Days between archivings before the reminder; 0 turns it off. Set to 7 by every login.
    void setArchiveReminderDays(int days) { m_reminderDays = days; }
    int archiveReminderDays() const { return m_reminderDays; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Seconds after which a login row that was not refreshed belongs to a program gone
    // (LoginStaleSeconds by default).
    void setStaleSeconds(int seconds) { m_staleSeconds = seconds; }
    // Login rows refreshed before this moment count for nothing.
    QDateTime freshSince() const;

private:
    class Registration;

    AdministratorTables tables();

    // The steps of LogIn; each throws LoginFailure.
    void requireModulePaths(int module);
    QList<Row> readUsers(int module);
    int attempt(int module, TV2User& user, const LoginOptions& options, TV2Firm& firm,
                std::optional<qint64> loneUser);
    qint64 identify();
    TV2User readUser(qint64 userId, int module, bool lone);
    void requireModuleRight(const TV2User& user, int module, bool lone);
    // Registers the login in D00011AD and takes its hold on this workstation; refuses while
    // the user's program runs elsewhere or here. Clears rows of programs gone.
    void registerLogin(int module, const TV2User& user, bool lone);
    [[noreturn]] void throwAlreadyLoggedIn(int module, const TV2User& user, bool lone);
    LoginRecord ownRecord(int module, const TV2User& user) const;
    bool isThisWorkstation(const LoginRecord& row) const;
    bool stillWorks(const LoginRecord& row) const;
    // Keeps the registration fresh while the program runs (until LogOut).
    void keepRegistration(int module, const TV2User& user, int firmNumber);
    TV2Firm chooseFirmAtLogin(int module, TV2User& user, const LoginOptions& options, bool lone);
    void requireDataVersion(int module, const TV2Firm& firm);

    TV2Firm chooseFirm(int module, TV2User& user, const LoginOptions& options);
    std::optional<TV2Firm> lastFirmAllowed(int module, TV2User& user);
    TV2Firm firmDialog(int module, const TV2User& user, bool onlyPermitted, bool offerAdministrator,
                       qint64 currentFirm);
    QList<FirmListEntry> firmsToChoose(int module, const TV2User& user, bool onlyPermitted,
                                       bool offerAdministrator);
    // Whether the user may work on the firm; when he may not, asks whether he wants another
    // one (false) or gives up (throws).
    bool acceptFirm(int module, TV2User& user, const TV2Firm& firm);
    void takeNetFileDirOf(int module, const QList<LoginRecord>& rows, bool loggedIn);
    void warnAboutDataVersion(int module, int version);

    // Conveniences whose failure stops nothing; false when they could not be stored.
    bool rememberLastFirm(int module, qint64 userId, qint64 firmId);
    // Which firm the user works on, in the login row: a failure is told and stops nothing.
    void storeFirmInRegistration(int module, const TV2User& user, int firmNumber);
    bool replacePlainPassword(qint64 userId, const QString& password);
    bool removeRegistration(int module, const TV2User& user);
    QString archiveQuestion(int module, const TV2Firm& firm);

    QString firmFolder(int module, const TV2Firm& firm) const;
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    TV2Registry& m_registry;
    TADConnect& m_connect;
    UserMessages& m_messages;
    LoginPrompt& m_prompt;
    FirmPicker& m_picker;
    const Workstation& m_workstation;
    AdministratorLauncher* m_launcher;
    int m_reminderDays = 7;
    std::function<QDateTime()> m_clock;
    int m_staleSeconds;
    std::unique_ptr<LoginHold> m_hold;
    std::unique_ptr<LoginKeeper> m_keeper;
};

// The version of a firm's data this program works with.
int ProgramDataVersion();

} // namespace vorn
