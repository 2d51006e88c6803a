#pragma once

#include "shell/AdministratorTables.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class QLockFile;
class QObject;

namespace vorn {

class Database;
class UserMessages;

// A login row (D00011AD) stands for a program that still runs. The program says so by
// refreshing the row's LOGINTIME every refresh interval; a row not refreshed for the stale
// period belongs to a program that ended without logging out (killed, crashed, its machine
// switched off) and is cleared by the next login from any workstation.
//
// The stale period is five minutes, or the number of seconds in VORN_LOGIN_STALE_SECONDS.
// Workstations compare their own clocks with the times others wrote, so their clocks must
// agree to well within the period.
int LoginStaleSeconds();
// How often a running program refreshes its row: a quarter of the stale period, at most a
// minute, at least a fifth of a second.
int LoginRefreshIntervalMs(int staleSeconds);

// Whether the process runs on this computer, under any account. A process that cannot be
// told gone (0, or a system without the means to ask) counts as running.
bool ProcessRuns(qint64 process);
// This program's process, as its login row names it.
qint64 OwnProcess();

// What tells installations of one machine apart: the server database and schema of the
// Administrator tables when they live on a server, else their folder as the file system
// knows it.
QString InstallationOf(const QString& adminFolder);

// On the workstation itself a login is held by a lock file of the account's lock folder
// (LockFolder), one per installation, module, user and computer name, for as long as the
// program lives. A row of this workstation whose hold is free is left over from a program
// that died, and may go at once; one whose hold is taken is a program running now (the
// desktop program and the command line alike). The user at work in one installation is
// not held in another.
class LoginHold
{
public:
    LoginHold(const QString& installation, const QString& module, const QString& user,
              const QString& computer);
    ~LoginHold();
    LoginHold(const LoginHold&) = delete;
    LoginHold& operator=(const LoginHold&) = delete;

    // False when a running program holds it; a hold left by a dead program is taken over.
    // Throws DataError when the lock folder cannot be used.
    bool tryTake();
    bool taken() const { return m_taken; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_taken = false;
};

// A module held to itself by one program (the repair, LOCKMODUL = 1) is held by its login row
// and by a mark beside the Administrator tables: a file of their folder that the program keeps
// locked through the operating system while it lives. The system lets go of the lock however
// the program ends, killed outright too, so every workstation that shares the folder sees at
// once that a hold whose mark is free is left over. A hold without a mark file (written by
// another program of the suite) counts while its row is fresh.
class ModuleHoldMark
{
public:
    enum class State
    {
        Held,   // its program runs
        Free,   // its program has ended: the hold is left over
        Unknown // no mark to go by
    };

    ModuleHoldMark(const QString& adminFolder, const QString& module, const QString& holder);
    ~ModuleHoldMark();
    ModuleHoldMark(const ModuleHoldMark&) = delete;
    ModuleHoldMark& operator=(const ModuleHoldMark&) = delete;

    // False when another program holds it. Throws DataError when the file cannot be made.
    bool take();
    static State StateOf(const QString& adminFolder, const QString& module, const QString& holder);

private:
    QString m_file;
    int m_fd = -1;
};

// The user who holds the module now: the first fresh holding row whose mark is not free.
// Throws DataError when the rows cannot be read.
std::optional<QString> ModuleHolderAtWork(Database& admin, const QString& module,
                                          const QDateTime& freshSince);

// Failed refreshes in a row after which the user is told: half the stale period at the usual
// interval, so that the program can be closed before another workstation clears the row.
inline constexpr int kRefreshFailuresToTell = 2;

// The warning of a login row that could not be refreshed; `detail` is the database's message.
QString LoginRefreshFailureText(const QString& user, const QString& detail);

// Keeps a login row fresh from a thread of its own with its own connection, so that a long
// operation on the program's main thread does not let the row go stale. Refreshes the row
// of `own` (module, user, computer, address) every interval; when the row has gone (cleared
// while the database could not be reached) and the user is registered nowhere else, it is
// written again. Stops, without touching the row again, when destroyed or stopped.
// A failed refresh is tried again at the next interval; after kRefreshFailuresToTell of them
// in a row the user is told once through `messages`, on the thread that made the keeper (its
// event loop shows the box), until a refresh reaches the database again.
class LoginKeeper
{
public:
    LoginKeeper(QString adminFolder, LoginRecord own, int intervalMs,
                UserMessages* messages = nullptr);
    ~LoginKeeper();
    LoginKeeper(const LoginKeeper&) = delete;
    LoginKeeper& operator=(const LoginKeeper&) = delete;

    void stop();
    // How many refreshes have reached the database so far.
    int refreshes() const;
    // How many refreshes have failed since the last one that reached the database.
    int failures() const;

private:
    class Thread;
    std::unique_ptr<QObject> m_receiver; // the making thread's side: drops what is not shown yet
    std::unique_ptr<Thread> m_thread;
};

} // namespace vorn
