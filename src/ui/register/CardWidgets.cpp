/*
 * Builds a card field's object name: "edt" followed by the column.
 */
#include "ui/register/CardWidgets.h"

namespace vorn {

QString CardFieldName(const QString& column)
{
    return QStringLiteral("edt") + column;
}

} // namespace vorn
