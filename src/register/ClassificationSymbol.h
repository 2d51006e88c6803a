#pragma once

#include "common/Row.h"
#include "register/ClassificationVersions.h"

#include <QString>
#include <optional>

namespace vorn {

class Database;
class UserMessages;

// The dictionary table of a version (D00001ST for "Tabela 2000").
QString ClassificationTableName(ClassificationTable table);

inline const QString kSymbolNotInTable =
    QStringLiteral("Wprowadzony symbol nie znajduje się w wybranej tabeli KŚT.");

// A new classification symbol typed on the asset card (KRST already holds it). An empty
// symbol changes nothing. A symbol missing from the table is told to the user and false is
// returned (the card puts the focus back on the symbol). For a symbol found, an asset not yet
// accepted takes its maximum rate as the book rate (unless one-off) and, with the tax part
// on, as the tax rate (unless one-off). KST_VER names the table in use.
bool ApplyClassificationSymbol(Database& dictionaries, ClassificationTable table, Database& firm,
                               Row& asset, bool taxPartOn, UserMessages& messages);

// The maximum rate (StopDo) of a symbol in a version's table; none for a symbol not there or
// one without a rate.
std::optional<double> SymbolMaxRate(Database& dictionaries, ClassificationTable table,
                                    const QString& symbol);

} // namespace vorn
