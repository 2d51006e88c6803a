/*
 * Finds an installation's folders from its absolute root and opens its databases by scope.
 * FromRegistry reads the AD module's RootPath, normalizes it, and rejects a value that is empty or
 * not a directory. openAdmin, openGlobal and openFirm each pass their folder to open. When
 * creating a dictionaries' or firm database that does not exist yet, open first gives it a server
 * placement whenever the Administrator tables live on a server.
 */
#include "administrator/Installation.h"

#include "common/Errors.h"
#include "common/Paths.h"
#include "shell/ConfigStore.h"
#include "shell/Modules.h"
#include "shell/Registry.h"
#include "store/Schema.h"
#include "store/ServerPlacement.h"

#include <QDir>
#include <QFileInfo>

namespace vorn::admin {

// The root is made absolute once, so every folder derived from it is absolute too.
Installation::Installation(const QString& root) : m_root(QDir(root).absolutePath()) {}

Installation Installation::FromRegistry(const ConfigStore& store)
{
    QString root =
        store.read(Hive::LocalMachine, TV2Registry::ModuleKey(ModuleAD), QStringLiteral("RootPath"))
            .value_or(QString());
    NormalizePath(root);
    // An empty root covers both a missing entry, through value_or, and an entry that is empty.
    if (root.isEmpty())
        throw DataError(QStringLiteral("Brak wpisów w rejestrze dla modułu AD. Instalację "
                                       "tworzy polecenie: vornst-admin init KATALOG"));
    if (!QFileInfo(root).isDir())
        throw DataError(
            QStringLiteral("Niepoprawna ścieżka podstawowa (RootPath) dla modułu AD: ") + root);
    return Installation(root);
}

QString Installation::adminFolder() const
{
    return JoinPath({m_root, QStringLiteral("DATA"), QStringLiteral("AD")});
}

QString Installation::globalFolder() const
{
    return GlobalFolder(m_root);
}

QString Installation::firmFolder(int firmNumber) const
{
    return FirmFolder(m_root, firmNumber);
}

std::optional<ServerPlacement> Installation::serverPlacement() const
{
    return ReadServerPlacement(Scope::Admin, adminFolder());
}

std::unique_ptr<Database> Installation::open(Scope scope, const QString& folder, bool create,
                                             int firmNumber) const
{
    // The data of an installation on a server stays there: a database made later, the
    // dictionaries' or a new firm's, takes a schema of its own beside the Administrator tables.
    if (create && scope != Scope::Admin && !ScopeDatabaseExists(scope, folder)) {
        // The new database takes the Administrator tables' server and a schema named for its scope
        // and firm number; firmNumber is 0 for the dictionaries. A database that already exists
        // keeps the placement it has.
        if (const auto admin = serverPlacement())
            WriteServerPlacement(
                scope, folder, ServerPlacement{admin->server, ScopeSchemaName(scope, firmNumber)});
    }
    OpenOptions options;
    // createSchema follows create, so a plain open never lays out a schema.
    options.createSchema = create;
    return OpenScope(scope, folder, options);
}

std::unique_ptr<Database> Installation::openAdmin(bool create) const
{
    return open(Scope::Admin, adminFolder(), create);
}

std::unique_ptr<Database> Installation::openGlobal(bool create) const
{
    return open(Scope::Global, globalFolder(), create);
}

std::unique_ptr<Database> Installation::openFirm(int firmNumber, bool create) const
{
    return open(Scope::Firm, firmFolder(firmNumber), create, firmNumber);
}

} // namespace vorn::admin
