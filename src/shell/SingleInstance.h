#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace vorn {

// The folder of this account's lock files on this workstation: $VORN_LOCK_DIR when set, else
// the account's runtime folder ($XDG_RUNTIME_DIR), else "vorn-" + the account's user id in
// the system's temporary folder, created readable by the account only. Lock files never lie
// where another account could create them first and so keep this account's programs from
// starting. Throws DataError (in Polish) when the folder cannot be made or is not the
// account's own.
QString LockFolder();

// A workstation-wide single-instance flag with a name ("VornST", "VORNAD"), held from
// acquisition until destruction. A flag left behind by a process that died is free again.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another process holds the flag. Throws DataError when the lock folder is
    // unusable (LockFolder).
    bool tryAcquire();
    bool held() const { return m_held; }
    void release();

    // Whether some process holds the flag now (tries it and lets go at once). Throws
    // DataError when the lock folder is unusable.
    static bool IsHeldElsewhere(const QString& name);
    static QString LockFilePath(const QString& name);

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace vorn
