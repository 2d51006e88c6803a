#pragma once

#include "store/ServerPlacement.h"

#include <QString>
#include <QStringList>

namespace vorn {

// Creates the installation's database on the server when it is not there yet (UTF-8, so
// Polish letters fold), through the server's maintenance database "postgres"; the role needs
// the right to create databases only then. Throws DataError with the server's text in the
// details when the server cannot be reached or refuses.
void CreateServerDatabase(const ServerAddress& server);

// The schemas of the installation's database that hold tables of this program ("ad", "st",
// "f00007", ...).
QStringList ServerSchemas(const ServerAddress& server);

// A copy of one scope's schema, tables and rows, made by the server's own pg_dump in its
// custom format (read back with pg_restore). Throws DataError with pg_dump's words when the
// copy fails.
void DumpServerSchema(const ServerPlacement& placement, const QString& file);

// The schema put back as a copy of DumpServerSchema holds it: its tables dropped and made
// again with the copy's rows, all or nothing. Throws DataError with pg_restore's words.
void RestoreServerSchema(const ServerPlacement& placement, const QString& file);

} // namespace vorn
