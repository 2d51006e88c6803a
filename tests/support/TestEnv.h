#pragma once

#include <QString>

namespace vorn::test {

// Pins time zone, locale and the headless platform, whatever the caller's environment.
void PinEnvironment();

// A fresh empty folder under the system's temporary folder (or under `base`), removed at
// process exit.
QString FreshDir(const QString& name, const QString& base = {});

// A folder in memory (/dev/shm) when the system has one, else the temporary folder: for
// tests of many writes whose subject is the locking between programs, not the disk.
QString MemoryFolder();

} // namespace vorn::test
