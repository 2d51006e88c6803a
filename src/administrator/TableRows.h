#pragma once

#include <QString>
#include <QVariantMap>

namespace vorn {
class Database;
}

namespace vorn::admin {

// Inserts one row; `values` keyed by the table's column names, every value bound.
void InsertRow(Database& db, const QString& table, const QVariantMap& values);

} // namespace vorn::admin
