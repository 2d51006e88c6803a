/*
 * Pins the process environment the tests expect and hands out temporary folders. FreshDir keeps
 * every QTemporaryDir in a static vector, so each folder lives until static destruction at exit
 * and is removed then.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vorn::test {

void PinEnvironment()
{
    qputenv("TZ", "Europe/Warsaw");
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // tzset makes the C library's time functions take up the TZ just set.
    tzset();
    QLocale::setDefault(QLocale::c());
    // Lock files of this test process only: tests running side by side never meet in them.
    if (qEnvironmentVariableIsEmpty("VORN_LOCK_DIR"))
        qputenv("VORN_LOCK_DIR", FreshDir(QStringLiteral("locks")).toLocal8Bit());
}

QString FreshDir(const QString& name, const QString& base)
{
    // Owning the folders here ties their removal to process exit rather than to the caller.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so repeated names do not
    // clash.
    auto dir = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : base) +
                                               QStringLiteral("/vorn-") + name +
                                               QStringLiteral("-XXXXXX"));
    const QString path = dir->path();
    dirs.push_back(std::move(dir));
    return path;
}

QString MemoryFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.absoluteFilePath() : QDir::tempPath();
}

} // namespace vorn::test
