#pragma once

#include "app/cmdline/Invocation.h"
#include "app/cmdline/Program.h"
#include "store/SqlDialect.h"

#include <QDateTime>
#include <memory>

namespace vorn {
class ConfigStore;
class SqlFailure;
} // namespace vorn

namespace vorn::admin {

class Installation;

// What every command of the tool may need besides its command line.
struct AdminContext
{
    QString executable; // the running tool, copied into new installations
    QDateTime now;      // whole seconds, as stored times are
};

// The suite's configuration that --registry names (else $VORN_REGISTRY_DIR, else the
// user's default).
std::unique_ptr<ConfigStore> ConfigOf(const cmdline::Invocation& inv);
// The installation the configuration names; refused with a Polish message when none does.
Installation InstallationOf(const cmdline::Invocation& inv);
// The numbers of the firms given as arguments from `first` on.
QList<int> FirmNumbers(const cmdline::Invocation& inv, int first = 0);
// The classification tables a choice names ("2000", "Tabela 2000", "D00001ST", likewise
// 2002); both when there is no choice. A usage error for anything else.
QStringList ClassificationTables(const std::optional<QString>& choice);

// A database's refusal told in Polish, the database's own text as its detail; `dialect` is
// the engine that refused.
QString DatabaseFailureText(const SqlFailure& failure,
                            const SqlDialect& dialect = *DefaultDialect());

// "Naprawa baz danych" of the firms (every firm of the module when none is given): the
// reports on stdout; ExitFailure when a check could not save its corrections.
int RunRepair(const AdminContext& context, const cmdline::Invocation& inv, const QList<int>& firms);

// vornst-admin with all its groups of commands. A new group is a file of its own with a
// function returning its commands, added here.
cmdline::Program AdminProgram(const AdminContext& context);

// The groups, one file each.
cmdline::CommandGroup InstallationCommands(const AdminContext& context); // init, upgrade
cmdline::CommandGroup FirmCommands(const AdminContext& context);         // firm ...
cmdline::CommandGroup UserCommands(const AdminContext& context); // user ..., group ..., grant
cmdline::CommandGroup KstCommands(const AdminContext& context);  // kst ...
cmdline::CommandGroup MaintenanceCommands(const AdminContext& context); // archive, export, repair
cmdline::CommandGroup SuiteSwitches(const AdminContext& context);       // "/F /ST", "/R /ST", ...

} // namespace vorn::admin
