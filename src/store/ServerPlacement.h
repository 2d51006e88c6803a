#pragma once

#include "store/Scope.h"

#include <QString>
#include <functional>
#include <optional>

namespace vorn {

// A PostgreSQL server and the database of one installation on it, with the role that logs
// in. No password is ever kept here: the client library reads it from the user's password
// file (~/.pgpass with rights 0600, or the file named by passFile), or the server
// authenticates the user by its own means.
struct ServerAddress
{
    QString host; // a name, an address, or the folder of the server's local socket
    int port = 5432;
    QString database; // the installation's database
    QString user;     // the role; empty: the system user's name
    QString passFile; // a password file other than ~/.pgpass; empty: the default

    // "postgresql://user@host:port/database"; a socket folder is written with %2F.
    QString url() const;
    bool operator==(const ServerAddress&) const = default;
};

// Reads "postgresql://[user@]host[:port]/database" (also "postgres://"). A password in the
// address is refused, since the address is written to files that others may read. Throws
// ValidationError naming what is wrong.
ServerAddress ParseServerUrl(const QString& url);

// Where one scope's tables live on a server: the installation's database and the scope's own
// schema in it.
struct ServerPlacement
{
    ServerAddress server;
    QString schema;
    bool operator==(const ServerPlacement&) const = default;
};

// A schema name the program accepts: lower-case letters, digits and "_", starting with a
// letter, at most 63 characters (no quoting needed anywhere).
bool IsPlainSchemaName(const QString& name);

// The schema of a scope in a server installation: "ad" for the Administrator tables, "st"
// for the shared dictionaries, "f00007" for firm 7.
QString ScopeSchemaName(Scope scope, int firmNumber = 0);

// The file in a scope's folder that says its tables live on a server ("firm.server" beside
// where "firm.sqlite" would be). Its absence means the embedded SQLite database.
QString ServerFileName(Scope scope);

// The placement written in a scope's folder; nothing when the folder has no server file.
// A file that does not name a server and a schema throws DataError.
std::optional<ServerPlacement> ReadServerPlacement(Scope scope, const QString& folder);
// Writes the server file into the folder (made when missing). Throws DataError when it
// cannot be written.
void WriteServerPlacement(Scope scope, const QString& folder, const ServerPlacement& placement);

// Whether the folder holds a database of the scope: the SQLite file or a server file.
bool ScopeDatabaseExists(Scope scope, const QString& folder);

// Where a new database of a scope goes when its folder has none yet: by default an SQLite
// file in the folder. A process may name a placement instead (the test run on a server gives
// every new database a schema of its own); nothing from the function keeps the default.
using NewScopePlacement = std::function<std::optional<ServerPlacement>(Scope, const QString&)>;
void SetNewScopePlacement(NewScopePlacement placement);
// Writes the placement for a new database into an empty folder, as set above.
void PlaceNewScope(Scope scope, const QString& folder);

} // namespace vorn
