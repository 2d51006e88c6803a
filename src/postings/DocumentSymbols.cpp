/*
 * Lists the numbered document kinds and builds the default mask a new firm gets for a kind.
 */
#include "postings/DocumentSymbols.h"

namespace vorn {

QStringList DocumentKinds()
{
    return {kOrderDocument, kAcceptanceDocument, kLiquidationDocument};
}

QString DefaultDocumentMask(const QString& kind)
{
    return QStringLiteral("$$$$/@@/%%/") + kind + QStringLiteral("/####");
}

} // namespace vorn
