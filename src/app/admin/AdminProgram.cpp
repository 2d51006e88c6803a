#include "AdminProgram.h"

#include "Installation.h"
#include "shell/ConfigStore.h"

namespace vorn::admin {

std::unique_ptr<ConfigStore> ConfigOf(const cmdline::Invocation& inv)
{
    return OpenConfigStore(inv.value(QStringLiteral("registry"), {}));
}

Installation InstallationOf(const cmdline::Invocation& inv)
{
    return Installation::FromRegistry(*ConfigOf(inv));
}

QList<int> FirmNumbers(const cmdline::Invocation& inv, int first)
{
    QList<int> out;
    for (const QString& word : inv.arguments().mid(first))
        out << cmdline::ParseNumber(word, QStringLiteral("Numer firmy"), 1, 99999);
    return out;
}

cmdline::Program AdminProgram(const AdminContext& context)
{
    cmdline::Program program(QStringLiteral("vornst-admin"),
                             {{QStringLiteral("registry"), QStringLiteral("KATALOG"),
                               QStringLiteral("katalog z wpisami rejestru systemu")}});
    program.add(InstallationCommands(context));
    program.add(FirmCommands(context));
    program.add(UserCommands(context));
    program.add(KstCommands(context));
    program.add(MaintenanceCommands(context));
    program.add(SuiteSwitches(context));
    return program;
}

} // namespace vorn::admin
