#include "AdminProgram.h"

#include "FirmRepair.h"
#include "Installation.h"
#include "Maintenance.h"
#include "app/platform/QtWorkstation.h"
#include "common/Messages.h"

namespace vorn::admin {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

int RunRepair(const AdminContext& context, const Invocation& inv, const QList<int>& firms)
{
    const Installation installation = InstallationOf(inv);
    const QtWorkstation workstation;
    ConsoleMessages messages;
    const FirmRepair::Outcome outcome =
        FirmRepair(installation, context.now, workstation, messages).run(firms);
    inv.print(outcome.lines);
    return outcome.complete ? ExitOk : ExitFailure;
}

cmdline::CommandGroup MaintenanceCommands(const AdminContext& context)
{
    return {
        {{QStringLiteral("archive")},
         QStringLiteral("[NUMER...]"),
         QStringLiteral("kopie danych firm w ARCHIWUM i data archiwizacji"),
         {},
         [context](const Invocation& inv) {
             inv.print(Maintenance(InstallationOf(inv), context.now).archive(FirmNumbers(inv)));
             return ExitOk;
         }},
        {{QStringLiteral("export")},
         QStringLiteral("[NUMER...]"),
         QStringLiteral("niezaksięgowane polecenia księgowania do plików w EKSPORT"),
         {},
         [context](const Invocation& inv) {
             inv.print(
                 Maintenance(InstallationOf(inv), context.now).exportOrders(FirmNumbers(inv)));
             return ExitOk;
         }},
        {{QStringLiteral("repair")},
         QStringLiteral("[NUMER...]"),
         QStringLiteral("naprawa baz danych firm (gdy nikt inny nie pracuje w programie)"),
         {},
         [context](const Invocation& inv) { return RunRepair(context, inv, FirmNumbers(inv)); }},
    };
}

} // namespace vorn::admin
