#include "shell/SingleInstance.h"

#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorn {

namespace {

QString unsafeFolder(const QString& folder)
{
    return QStringLiteral("Katalog blokad programu %1 nie należy wyłącznie do bieżącego "
                          "użytkownika systemu; program nie może sprawdzić, czy jest już "
                          "uruchomiony. Należy usunąć ten katalog albo wskazać inny w zmiennej "
                          "VORN_LOCK_DIR.")
        .arg(QDir::toNativeSeparators(folder));
}

#ifdef Q_OS_UNIX
// The account's own folder in the shared temporary folder: made with access for the account
// only, and refused when someone else made it first or opened it to others.
QString ownTemporaryFolder()
{
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-%1").arg(::geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw DataError(QStringLiteral("Nie można utworzyć katalogu blokad programu: ") + folder);
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0)
        throw DataError(unsafeFolder(folder));
    return folder;
}
#endif

} // namespace

QString LockFolder()
{
    const QString chosen = qEnvironmentVariable("VORN_LOCK_DIR");
    if (!chosen.isEmpty()) {
        QDir().mkpath(chosen);
        return chosen;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
#ifdef Q_OS_UNIX
    return ownTemporaryFolder();
#else
    // Elsewhere the temporary folder is the account's own already.
    return QDir::tempPath();
#endif
}

QString SingleInstance::LockFilePath(const QString& name)
{
    return QDir(LockFolder()).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& name) : m_name(name) {}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (m_held)
        return true;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(LockFilePath(m_name));
        // Held as long as the holder lives: only a dead holder's flag counts as stale.
        m_lock->setStaleLockTime(0);
    }
    m_held = m_lock->tryLock(0);
    return m_held;
}

void SingleInstance::release()
{
    if (m_held) {
        m_lock->unlock();
        m_held = false;
    }
}

bool SingleInstance::IsHeldElsewhere(const QString& name)
{
    SingleInstance probe(name);
    return !probe.tryAcquire();
}

} // namespace vorn
