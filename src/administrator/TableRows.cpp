/*
 * Builds a parameterised INSERT from a map of column names to values and runs it.
 */
#include "administrator/TableRows.h"

#include "store/Database.h"

#include <QStringList>

namespace vorn::admin {

void InsertRow(Database& db, const QString& table, const QVariantMap& values)
{
    QStringList columns;
    QStringList params;
    // Column names go into the SQL text as given, and the values are bound by name. QVariantMap
    // keeps its keys sorted, so NAZWA and ID give "(ID,NAZWA) VALUES (:ID,:NAZWA)".
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
            values);
}

} // namespace vorn::admin
