#pragma once

#include "shell/AdministratorTables.h"
#include "shell/LoginPresence.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace vorn {
class Database;
class Workstation;
} // namespace vorn

namespace vorn::admin {

// The program's module held by the administrator for work that needs everyone else out (the
// repair, the restore of an archive): a login row of its own (`holder`, e.g. "NAPRAWA") that
// keeps everyone else from starting the program and its mark, for as long as the object
// lives, the row kept fresh meanwhile. Rows of programs gone (not refreshed for the stale
// period) count for nothing and go, and so does a holder's row whose mark is free: the work
// that wrote it has ended, however it ended. `work` names the work in the refusals
// ("Naprawa baz danych").
class ModuleHold
{
public:
    static constexpr int kPollMs = 200;

    ModuleHold(Database& admin, const Workstation& workstation, const QDateTime& now,
               const QString& holder, const QString& work);
    ~ModuleHold();
    ModuleHold(const ModuleHold&) = delete;
    ModuleHold& operator=(const ModuleHold&) = delete;

    // The others registered in the module: "JAN (STACJA2)".
    QStringList others();
    // Waits up to `ms` for the others to leave (the program that handed over closes while
    // the Administrator starts); refuses, naming them, when some still work.
    void waitForOthers(int ms);

private:
    void takeMark();
    void release();

    AdministratorTables m_tables;
    QString m_module;
    QString m_holder;
    QString m_work;
    QDateTime m_freshSince;
    ModuleHoldMark m_mark;
    LoginRecord m_own;
    std::unique_ptr<LoginKeeper> m_keeper;
};

} // namespace vorn::admin
