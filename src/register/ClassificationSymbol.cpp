/*
 * Looks up classification symbols in the dictionary table of a version. ApplyClassificationSymbol
 * stamps the version on the asset and refuses a symbol the table lacks. For an asset not yet
 * accepted, it copies the symbol's maximum rate into the book rate and, when the tax part is on,
 * into the tax rate. SymbolMaxRate reads the same StopDo value without changing anything.
 */
#include "register/ClassificationSymbol.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "store/Database.h"

namespace vorn {

QString ClassificationTableName(ClassificationTable table)
{
    return VersionOf(table).table;
}

bool ApplyClassificationSymbol(Database& dictionaries, ClassificationTable table, Database& firm,
                               Row& asset, bool taxPartOn, UserMessages& messages)
{
    const QString symbol = asset.str(QStringLiteral("KRST"));
    if (symbol.isEmpty())
        return true;
    // KST_VER is set before the lookup, so a symbol not found still leaves the asset marked with
    // this version.
    asset.set(QStringLiteral("KST_VER"), VersionOf(table).kstVer);
    // The table name is one of the fixed names of the versions.
    const auto found =
        dictionaries.firstRow(QStringLiteral("SELECT StopDo FROM %1 WHERE Symbol = :s")
                                  .arg(ClassificationTableName(table)),
                              {{QStringLiteral("s"), symbol}});
    if (!found) {
        messages.information(kSymbolNotInTable);
        return false;
    }
    // An asset without an ID has no events, so it counts as not accepted. Once an acceptance event
    // exists in F00007ST, the symbol no longer changes either rate.
    const bool accepted =
        !asset.isNull(QStringLiteral("ID")) &&
        firm.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM F00007ST WHERE ID_SRODKA = :id AND TYP = :typ"),
                    {{QStringLiteral("id"), asset.integer(QStringLiteral("ID"))},
                     {QStringLiteral("typ"), EventType::Acceptance}})
                .toInt() > 0;
    if (accepted)
        return true;
    const QVariant rate = found->value(QStringLiteral("STOPDO"));
    // The one-off method "J" keeps its own rate. A null StopDo is copied as null.
    if (asset.str(QStringLiteral("METODA_AMORT")) != QLatin1String("J"))
        asset.set(QStringLiteral("STAWKA"), rate);
    if (taxPartOn && asset.str(QStringLiteral("POD_METODA_AMORT")) != QLatin1String("J"))
        asset.set(QStringLiteral("POD_STAWKA"), rate);
    return true;
}

std::optional<double> SymbolMaxRate(Database& dictionaries, ClassificationTable table,
                                    const QString& symbol)
{
    const auto found =
        dictionaries.firstRow(QStringLiteral("SELECT StopDo FROM %1 WHERE Symbol = :s")
                                  .arg(ClassificationTableName(table)),
                              {{QStringLiteral("s"), symbol}});
    // A null StopDo gives none, which is kept apart from a rate of 0.
    if (!found || found->isNull(QStringLiteral("STOPDO")))
        return std::nullopt;
    return found->num(QStringLiteral("STOPDO"));
}

} // namespace vorn
