#pragma once

#include "store/Database.h"

#include <QString>
#include <functional>
#include <memory>

namespace vorn {

// The firm data version written to `verinf`: the version this program expects.
constexpr int kFirmDataVersion = 10;

// A numbered change of a scope's layout. Version 1 creates the base tables; every later
// change of a table is a new step with the next number, so databases of every age upgrade.
struct SchemaStep
{
    int version;
    QString description;
    std::function<void(Database&)> apply;
};

const QList<SchemaStep>& SchemaSteps(Scope scope);
int LatestSchemaVersion(Scope scope);
// The version a database has reached; 0 for an empty one.
int StoredSchemaVersion(Database& db);

// Creates every table and index of the database's scope (and, for a firm, the version row
// of `verinf`) in one transaction. The database must be empty.
void CreateScopeSchema(Database& db);
// Runs the steps above the stored version, each in its own transaction. Safe while other
// workstations upgrade the same database: a step is taken once.
void UpgradeScopeSchema(Database& db);

// Opens the database of a scope in its folder: the SQLite file, or the schema on the server
// that the folder's server file names (ServerPlacement.h). Every table of the scope must
// exist; the first missing one fails with "Błąd podczas otwierania tabeli\r\nOpis: " + its
// name. With options.createSchema a folder without a database gets one (where
// SetNewScopePlacement says; folders made as MakeInstallationFolder makes them) and a new
// database gets the scope's schema first (its file, new or existing, is set readable by its
// owner only, and by the group where its folder is group-writable; only the Administrator's
// must be, since it keeps password digests). Opening a firm
// opens its counters, which repairs them silently (CheckPrimaryKeys).
std::unique_ptr<Database> OpenScope(Scope scope, const QString& folder,
                                    const OpenOptions& options = {});

// Makes the folder and those above it that are missing. Each one made in a folder shared with
// a group (group-writable) is shared with that group too, so every account of the group can
// write the databases and their journals there. False when a folder cannot be made or shared.
bool MakeInstallationFolder(const QString& folder);

// Whether the table of the database has the column (names compared without regard to case).
// Throws DataError when the layout cannot be read.
bool HasColumn(Database& db, const QString& table, const QString& column);

// The column of the login register (D00011AD) added by the Administrator tables' third step:
// the process of the program the row stands for, on its computer.
inline const QString kLoginProcessColumn = QStringLiteral("PROCESSID");

QString TableOpenError(const QString& table);

// The data version `Wersja` of the firm whose folder is given; -1 when the database or its
// version record cannot be read.
int FirmDataVersion(const QString& firmFolder, const OpenOptions& options = {});

} // namespace vorn
