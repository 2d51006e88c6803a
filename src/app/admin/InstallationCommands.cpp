#include "AdminProgram.h"

#include "AdministratorCheck.h"
#include "administrator/ClassificationCsv.h"
#include "administrator/DemoInstallation.h"
#include "administrator/Installation.h"
#include "administrator/InstallationSetup.h"
#include "administrator/Maintenance.h"
#include "common/Errors.h"
#include "shell/AdministratorTables.h"
#include "shell/ConfigStore.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerDatabase.h"
#include "store/ServerPlacement.h"
#include "store/Tables.h"

#include <QDir>

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// The server named by --server (and --passfile), its database made when missing. Laying out
// an installation again keeps where its data is: the same server is accepted, another server
// or a server for data kept in files is refused, as is a database that already holds another
// installation, since two would share the Administrator tables.
std::optional<ServerAddress> serverOf(const Invocation& inv, const Installation& installation)
{
    const auto url = inv.value(QStringLiteral("server"));
    if (!url) {
        if (inv.has(QStringLiteral("passfile")))
            throw ValidationError(QStringLiteral("Opcja --passfile dotyczy tylko instalacji na "
                                                 "serwerze (--server)."));
        return std::nullopt;
    }
    ServerAddress server = ParseServerUrl(*url);
    if (const auto passFile = inv.value(QStringLiteral("passfile")))
        server.passFile = QDir(*passFile).absolutePath();
    if (const auto present = installation.serverPlacement()) {
        if (present->server != server)
            throw ValidationError(QStringLiteral("Dane instalacji w %1 są na serwerze %2.")
                                      .arg(installation.root(), present->server.url()));
        return std::nullopt;
    }
    if (ScopeDatabaseExists(Scope::Admin, installation.adminFolder()))
        throw ValidationError(
            QStringLiteral("Dane instalacji w %1 są w plikach na dysku, nie na serwerze.")
                .arg(installation.root()));
    CreateServerDatabase(server);
    if (ServerSchemas(server).contains(ScopeSchemaName(Scope::Admin)))
        throw DataError(QStringLiteral("W bazie danych %1 na serwerze jest już instalacja "
                                       "(schemat %2).")
                            .arg(server.database, ScopeSchemaName(Scope::Admin)));
    return server;
}

// An installation with users changes only at an administrator's word; a new one, or one
// whose Administrator tables an interrupted run never finished, has nobody to ask.
void requireAdministratorOf(const Invocation& inv, const Installation& installation)
{
    if (!ScopeDatabaseExists(Scope::Admin, installation.adminFolder()))
        return;
    std::unique_ptr<Database> admin;
    try {
        admin = installation.openAdmin();
    } catch (const VornError&) {
        return; // tables never made: nothing to protect yet
    }
    RequireAdministrator(inv, *admin);
}

int init(const AdminContext& context, const Invocation& inv)
{
    const QString root = inv.argument(0, QStringLiteral("KATALOG"));
    inv.expectAtMost(1);
    requireAdministratorOf(inv, Installation(root));
    const auto server = serverOf(inv, Installation(root));
    auto store = ConfigOf(inv);
    InstallationSetup setup(*store, root);
    QString error;
    if (!setup.run(&error) || !setup.installAdministratorTool(context.executable, &error))
        throw DataError(error);
    const Installation installation(setup.root());
    QStringList done{QStringLiteral("Utworzono instalację w %1.").arg(installation.root())};
    if (server) {
        // The Administrator tables' server file leads every other database of the
        // installation to the same server.
        WriteServerPlacement(Scope::Admin, installation.adminFolder(),
                             ServerPlacement{*server, ScopeSchemaName(Scope::Admin)});
        done << QStringLiteral("Dane instalacji są w bazie %1 na serwerze %2.")
                    .arg(server->database, server->url());
    }
    {
        auto admin = installation.openAdmin(true);
        // Databases of older layouts, or left half-made by a run cut short, are brought up to
        // date; each step is taken once.
        UpgradeScopeSchema(*admin);
        // The reference of the reminder about firms never archived.
        AdministratorTables(*admin).recordModuleStart(ModuleST, context.now);
        auto global = installation.openGlobal(true);
        UpgradeScopeSchema(*global, ShippedClassificationSteps(done));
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
         QStringLiteral("KATALOG [--demo] [--server postgresql://UŻYTKOWNIK@SERWER:PORT/BAZA "
                        "[--passfile PLIK]]"),
         QStringLiteral("założenie instalacji (z --demo: firma i użytkownik demonstracyjny)"),
         {{QStringLiteral("demo"), {}, QStringLiteral("firma nr 1 i użytkownik ADMIN bez hasła")},
          {QStringLiteral("server"), QStringLiteral("ADRES"),
           QStringLiteral("dane na serwerze PostgreSQL (hasło w pliku ~/.pgpass z prawami 0600)")},
          {QStringLiteral("passfile"), QStringLiteral("PLIK"),
           QStringLiteral("plik haseł serwera inny niż ~/.pgpass (prawa 0600)")}},
         [context](const Invocation& inv) { return init(context, inv); }},
        {{QStringLiteral("upgrade")},
         {},
         QStringLiteral("aktualizacja układu baz danych i wersji danych firm"),
         {},
         [context](const Invocation& inv) { return upgrade(context, inv); }},
    };
}

} // namespace vorn::admin
