/*
 * Defines the maintenance commands archive, archive list, restore, export and repair. Each builds
 * its installation from the invocation and prints the resulting lines. restore first checks the
 * administrator against the Administrator tables and then waits for others to leave, as repair
 * does. repair runs through RunRepair, whose exit code tells whether every repair step succeeded.
 */
#include "AdminProgram.h"

#include "AdministratorCheck.h"
#include "administrator/FirmRepair.h"
#include "administrator/Installation.h"
#include "administrator/Maintenance.h"
#include "app/platform/QtWorkstation.h"
#include "common/Errors.h"
#include "common/Messages.h"

namespace vorn::admin {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

// Check questions and messages go to the console. All lines are printed first, and the exit code
// is a failure when any step failed.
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

namespace {

// The copy the command names: its folder, or the newest copy of the firm.
QString chosenArchive(const Maintenance& maintenance, const Invocation& inv, int firm)
{
    // A second argument is used as the copy's folder as given, without checking it against the
    // firm's copies.
    if (inv.arguments().size() > 1)
        return inv.arguments().at(1);
    const QList<FirmArchive> copies = maintenance.archivesOf(firm);
    if (copies.isEmpty())
        throw VornError(QStringLiteral("Firma nr %1 nie ma kopii danych w archiwum.").arg(firm));
    // The first entry from archivesOf is taken as the newest copy.
    return copies.first().folder;
}

int restore(const AdminContext& context, const Invocation& inv)
{
    // The firm number must be 1 to 99999, followed by at most one folder argument.
    const int firm = cmdline::ParseNumber(inv.argument(0, QStringLiteral("NUMER")),
                                          QStringLiteral("Numer firmy"), 1, 99999);
    inv.expectAtMost(2);
    const Installation installation = InstallationOf(inv);
    auto admin = installation.openAdmin();
    // The administrator is required before any copy is chosen or any data is touched.
    RequireAdministrator(inv, *admin);
    const Maintenance maintenance(installation, context.now);
    const QtWorkstation workstation;
    // restore waits for others to leave for the same time a repair does.
    inv.print(maintenance.restore(firm, chosenArchive(maintenance, inv, firm), workstation,
                                  FirmRepair::kLeaveWaitMs));
    return ExitOk;
}

QStringList archiveList(const Maintenance& maintenance, int firm)
{
    QStringList out;
    // Without an archive date the first line reads "brak". Each copy follows as its time and
    // folder, separated by a tab.
    const auto last = maintenance.lastArchive(firm);
    out << QStringLiteral("Firma nr %1: data archiwizacji: %2.")
               .arg(firm)
               .arg(last ? last->toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                         : QStringLiteral("brak"));
    for (const FirmArchive& copy : maintenance.archivesOf(firm))
        out << QStringLiteral("%1\t%2").arg(
            copy.made.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")), copy.folder);
    return out;
}

} // namespace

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
        {{QStringLiteral("archive"), QStringLiteral("list")},
         QStringLiteral("NUMER"),
         QStringLiteral("data archiwizacji i kopie danych firmy"),
         {},
         [context](const Invocation& inv) {
             // archive list takes exactly one firm number in the same 1 to 99999 range.
             const int firm = cmdline::ParseNumber(inv.argument(0, QStringLiteral("NUMER")),
                                                   QStringLiteral("Numer firmy"), 1, 99999);
             inv.expectAtMost(1);
             inv.print(archiveList(Maintenance(InstallationOf(inv), context.now), firm));
             return ExitOk;
         }},
        {{QStringLiteral("restore")},
         QStringLiteral("NUMER [KATALOG]"),
         QStringLiteral("odtworzenie danych firmy z kopii w ARCHIWUM (domyślnie najnowszej), gdy "
                        "nikt inny nie pracuje w programie"),
         {},
         [context](const Invocation& inv) { return restore(context, inv); }},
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
