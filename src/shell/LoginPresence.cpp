/*
 * Tracks which programs are logged in, through three cooperating pieces. LoginHold is a lock file
 * in LockFolder named by module, user, computer and installation. ModuleHoldMark is a mark file in
 * the administrator folder, locked with flock so that other programs can probe it. LoginKeeper
 * runs a thread that refreshes the program's login row in the administrator database at an
 * interval derived from the stale time. Rows not refreshed within that time count as programs
 * gone. The thread keeps its own database connection and reports a run of failures to the thread
 * that created the keeper through a queued call.
 */
#include "shell/LoginPresence.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/SingleInstance.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerPlacement.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <algorithm>
#include <cerrno>
#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace vorn {

namespace {

// Used when VORN_LOGIN_STALE_SECONDS is unset, not a number, zero or negative.
constexpr int kDefaultStaleSeconds = 300;

// A name made of any identifier: letters, digits, "-" and "_" as they are, every other byte
// of its UTF-8 form as "%XX".
QString fileNamePart(const QString& text)
{
    // "%" itself is escaped, so different texts always give different names: "Jan Kowalski"
    // becomes "Jan%20Kowalski", and "ł" (UTF-8 C5 82) becomes "%C5%82".
    QString out;
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '_')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// A short name of an installation, the same for every program that works in it.
QString installationPart(const QString& installation)
{
    // The first 16 hex digits of the SHA-256 of the installation text, so a long path or URL gives
    // a fixed-length name part.
    return QString::fromLatin1(
        QCryptographicHash::hash(installation.toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16));
}

} // namespace

int LoginStaleSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VORN_LOGIN_STALE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : kDefaultStaleSeconds;
}

int LoginRefreshIntervalMs(int staleSeconds)
{
    // A quarter of the stale time, in milliseconds, clamped to 0.2–60 s. For example, 300 s gives
    // 75000, cut to 60000 (five refreshes per stale period); 2 s gives 500; 0 gives 200.
    return std::clamp(staleSeconds * 1000 / 4, 200, 60000);
}

bool ProcessRuns(qint64 process)
{
#ifdef Q_OS_UNIX
    // A non-positive number, or one that does not fit pid_t, counts as running. kill with signal 0
    // only tests existence; EPERM means the process exists under another account.
    if (process <= 0 || process != qint64(pid_t(process)))
        return true;
    // Another account's process exists too when the system refuses to signal it.
    return ::kill(pid_t(process), 0) == 0 || errno != ESRCH;
#else
    // On other systems every process counts as running.
    Q_UNUSED(process);
    return true;
#endif
}

qint64 OwnProcess()
{
    return QCoreApplication::applicationPid();
}

QString InstallationOf(const QString& adminFolder)
{
    // A server placement gives "url#schema". Otherwise the canonical path makes two spellings of
    // the same folder agree; it is empty for a folder that does not exist, and the absolute path
    // is used then.
    if (const auto placement = ReadServerPlacement(Scope::Admin, adminFolder))
        return placement->server.url() + QLatin1Char('#') + placement->schema;
    const QFileInfo folder(adminFolder);
    const QString canonical = folder.canonicalFilePath();
    return canonical.isEmpty() ? folder.absoluteFilePath() : canonical;
}

LoginHold::LoginHold(const QString& installation, const QString& module, const QString& user,
                     const QString& computer)
    : m_lock(std::make_unique<QLockFile>(
          QDir(LockFolder())
              .filePath(QStringLiteral("VornLogin-%1-%2-%3-%4.lock")
                            .arg(fileNamePart(module), fileNamePart(user.trimmed()),
                                 fileNamePart(computer), installationPart(installation)))))
{
    // Only a dead holder's lock is free.
    m_lock->setStaleLockTime(0);
}

LoginHold::~LoginHold()
{
    if (m_taken)
        m_lock->unlock();
}

bool LoginHold::tryTake()
{
    // tryLock(0) does not wait. Once the lock is taken, later calls return true without locking
    // again, and only a taken lock is unlocked by the destructor.
    if (!m_taken)
        m_taken = m_lock->tryLock(0);
    return m_taken;
}

namespace {

QString markFile(const QString& adminFolder, const QString& module, const QString& holder)
{
    // Unlike LoginHold's file, this one lies in the administrator folder, named
    // "module-holder.hold" with the holder trimmed.
    return QDir(adminFolder)
        .filePath(
            QStringLiteral("%1-%2.hold").arg(fileNamePart(module), fileNamePart(holder.trimmed())));
}

} // namespace

ModuleHoldMark::ModuleHoldMark(const QString& adminFolder, const QString& module,
                               const QString& holder)
    : m_file(markFile(adminFolder, module, holder))
{
}

ModuleHoldMark::~ModuleHoldMark()
{
#ifdef Q_OS_UNIX
    if (m_fd >= 0) {
        // Gone before it is let go: a mark file found unlocked is a hold left over.
        ::unlink(QFile::encodeName(m_file).constData());
        ::close(m_fd);
    }
#endif
}

bool ModuleHoldMark::take()
{
#ifdef Q_OS_UNIX
    // Taken already by this object; the descriptor stays open exactly as long as the lock is held.
    if (m_fd >= 0)
        return true;
    const QByteArray file = QFile::encodeName(m_file);
    int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Left by another account's program: locked through a descriptor for reading.
    if (fd < 0 && errno == EACCES)
        fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DataError(QStringLiteral("Nie można utworzyć pliku blokady modułu: ") +
                        QDir::toNativeSeparators(m_file));
    // Shared like the folder it lies in, so that every account of the group can lock it.
    if (QFileInfo(QFileInfo(m_file).path()).permissions().testFlag(QFileDevice::WriteGroup))
        ::fchmod(fd, 0660);
    // A non-blocking exclusive lock, refused while any other descriptor holds the file. On systems
    // other than Unix, take returns true without locking anything.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
#endif
    return true;
}

ModuleHoldMark::State ModuleHoldMark::StateOf(const QString& adminFolder, const QString& module,
                                              const QString& holder)
{
#ifdef Q_OS_UNIX
    const QByteArray file = QFile::encodeName(markFile(adminFolder, module, holder));
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return State::Unknown;
    // A shared probe lock succeeds only when nobody holds the exclusive one, and close releases
    // it. EWOULDBLOCK means held; any other error, or a missing file, gives Unknown.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    const bool held = !free && errno == EWOULDBLOCK;
    ::close(fd);
    return free ? State::Free : held ? State::Held : State::Unknown;
#else
    Q_UNUSED(adminFolder);
    Q_UNUSED(module);
    Q_UNUSED(holder);
    return State::Unknown;
#endif
}

std::optional<QString> ModuleHolderAtWork(Database& admin, const QString& module,
                                          const QDateTime& freshSince)
{
    // Returns the first holder with a fresh row whose mark is not known to be free: Held or
    // Unknown both count. Outside Unix, StateOf is always Unknown, so any fresh holder is
    // returned.
    for (const QString& holder : AdministratorTables(admin).moduleHolders(module, freshSince))
        if (ModuleHoldMark::StateOf(admin.folder(), module, holder) != ModuleHoldMark::State::Free)
            return holder;
    return std::nullopt;
}

QString LoginRefreshFailureText(const QString& user, const QString& detail)
{
    return QStringLiteral("Nie udało się odświeżyć rejestracji użytkownika \"%1\" w bazie "
                          "danych systemu:\r\n%2\r\n\r\nJeśli połączenie nie wróci, inne "
                          "stanowisko uzna tę rejestrację za nieaktualną i ją usunie.\r\n"
                          "Zakończ pracę w programie i uruchom go ponownie.")
        .arg(user, detail);
}

class LoginKeeper::Thread : public QThread
{
public:
    Thread(QString adminFolder, LoginRecord own, int intervalMs,
           std::function<void(const QString&)> tell)
        : m_folder(std::move(adminFolder)), m_own(std::move(own)), m_intervalMs(intervalMs),
          m_tell(std::move(tell))
    {
    }

    // The flag is set under the mutex, so run cannot miss it between its check and its wait. wait
    // then blocks until run has returned.
    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_wake.wakeAll();
        }
        wait();
    }
    int refreshes() const { return m_refreshes.loadRelaxed(); }
    int failures() const { return m_failures.loadRelaxed(); }

protected:
    void run() override
    {
        std::unique_ptr<Database> db;
        for (;;) {
            {
                QMutexLocker lock(&m_mutex);
                // Sleeps a full interval before each refresh, the first one included; stop cuts
                // the sleep short.
                if (!m_stopping)
                    m_wake.wait(&m_mutex, m_intervalMs);
                if (m_stopping)
                    return;
            }
            try {
                // The connection is opened lazily in this thread and opened again after any
                // failure.
                if (!db)
                    db = OpenScope(Scope::Admin, m_folder);
                refresh(*db);
                m_refreshes.fetchAndAddRelaxed(1);
                // A success starts the failure count over, so a later run of failures is told
                // again.
                m_failures.storeRelaxed(0);
            } catch (const VornError& e) {
                db.reset(); // the share may be back at the next interval
                failed(e.message());
            }
        }
    }

private:
    void failed(const QString& detail)
    {
        // The user is told once per run of failures, when the count reaches
        // kRefreshFailuresToTell, and only when a tell function was given.
        if (m_failures.fetchAndAddRelaxed(1) + 1 == kRefreshFailuresToTell && m_tell)
            m_tell(LoginRefreshFailureText(m_own.user, detail));
    }

    void refresh(Database& db)
    {
        AdministratorTables logins(db);
        const QDateTime now = QDateTime::currentDateTime();
        // When the row could not be refreshed, it is written again under a table lock, unless a
        // row of the same user for the module turned up meanwhile.
        if (logins.refreshLogin(m_own, now))
            return;
        WriteTransaction tx(db);
        db.lockTable(tables::AdLogins);
        // Compares the trimmed name with m_own.user, ignoring case.
        for (const LoginRecord& row : logins.logins(m_own.module))
            if (row.user.trimmed().compare(m_own.user, Qt::CaseInsensitive) == 0)
                return; // registered elsewhere meanwhile: that login stands
        LoginRecord again = m_own;
        again.loginTime = now;
        logins.addLogin(again);
        tx.commit();
    }

    QString m_folder;
    LoginRecord m_own;
    int m_intervalMs;
    std::function<void(const QString&)> m_tell;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_stopping = false;
    QAtomicInteger<int> m_refreshes;
    QAtomicInteger<int> m_failures;
};

LoginKeeper::LoginKeeper(QString adminFolder, LoginRecord own, int intervalMs,
                         UserMessages* messages)
    : m_receiver(std::make_unique<QObject>())
{
    std::function<void(const QString&)> tell;
    if (messages) {
        QObject* receiver = m_receiver.get();
        // tell runs on the keeper's thread. invokeMethod queues the warning to the receiver's
        // thread, and Qt drops the call if the receiver is destroyed first.
        tell = [receiver, messages](const QString& text) {
            QMetaObject::invokeMethod(
                receiver, [messages, text] { messages->warning(text); }, Qt::QueuedConnection);
        };
    }
    // The thread starts at once; with messages null, failures are only counted.
    m_thread = std::make_unique<Thread>(std::move(adminFolder), std::move(own), intervalMs,
                                        std::move(tell));
    m_thread->start();
}

LoginKeeper::~LoginKeeper()
{
    stop();
}

void LoginKeeper::stop()
{
    // Calling stop twice is harmless, because a finished thread is no longer running; the
    // destructor relies on this.
    if (m_thread && m_thread->isRunning())
        m_thread->stop();
}

int LoginKeeper::refreshes() const
{
    // The number of successful refreshes since the thread started.
    return m_thread->refreshes();
}

int LoginKeeper::failures() const
{
    return m_thread->failures();
}

} // namespace vorn
