#include "AdminProgram.h"

#include "ClassificationCsv.h"
#include "DemoInstallation.h"
#include "Installation.h"
#include "InstallationSetup.h"
#include "Maintenance.h"
#include "common/Errors.h"
#include "shell/AdministratorTables.h"
#include "shell/ConfigStore.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "store/Tables.h"

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

int init(const AdminContext& context, const Invocation& inv)
{
    const QString root = inv.argument(0, QStringLiteral("KATALOG"));
    inv.expectAtMost(1);
    auto store = ConfigOf(inv);
    InstallationSetup setup(*store, root);
    QString error;
    if (!setup.run(&error) || !setup.installAdministratorTool(context.executable, &error))
        throw DataError(error);
    const Installation installation(setup.root());
    QStringList done{QStringLiteral("Utworzono instalację w %1.").arg(installation.root())};
    {
        auto admin = installation.openAdmin(true);
        // The reference of the reminder about firms never archived.
        AdministratorTables(*admin).recordModuleStart(ModuleST, context.now);
        auto global = installation.openGlobal(true);
        done << FillShippedClassification(*global);
        done << InstallClassificationDescriptions(installation.globalFolder());
    }
    // What is done is said even when the demo is refused after it.
    inv.print(done);
    if (inv.flag(QStringLiteral("demo")))
        inv.print(DemoInstallation(installation, context.now.date()).create());
    return ExitOk;
}

int upgrade(const AdminContext& context, const Invocation& inv)
{
    inv.expectAtMost(0);
    inv.print(Maintenance(InstallationOf(inv), context.now).upgrade());
    return ExitOk;
}

} // namespace

cmdline::CommandGroup InstallationCommands(const AdminContext& context)
{
    return {
        {{QStringLiteral("init")},
         QStringLiteral("KATALOG [--demo]"),
         QStringLiteral("założenie instalacji (z --demo: firma i użytkownik demonstracyjny)"),
         {{QStringLiteral("demo"), {}, QStringLiteral("firma nr 1 i użytkownik ADMIN bez hasła")}},
         [context](const Invocation& inv) { return init(context, inv); }},
        {{QStringLiteral("upgrade")},
         {},
         QStringLiteral("aktualizacja układu baz danych i wersji danych firm"),
         {},
         [context](const Invocation& inv) { return upgrade(context, inv); }},
    };
}

} // namespace vorn::admin
