#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// The kinds of documents the module numbers (NAZWA of a row of F00015ST): accounting
// orders, acceptance documents and liquidation documents.
inline const QString kOrderDocument = QStringLiteral("PK");
inline const QString kAcceptanceDocument = QStringLiteral("OT");
inline const QString kLiquidationDocument = QStringLiteral("LT");

// The three kinds in the order the numbering dialog lists them.
QStringList DocumentKinds();

// The mask a new firm starts with for a kind: year, month, day, the kind and a four-digit
// number ("$$$$/@@/%%/OT/####").
QString DefaultDocumentMask(const QString& kind);

} // namespace vorn
