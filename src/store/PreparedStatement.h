#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vorn {

class Database;
class SqlDialect;

// The named parameters of a statement (":name", not a "::" cast and not inside a word), each
// once, in the order they first appear; `occurrences` counts every appearance.
QStringList SqlParameterNames(const QString& sql, int* occurrences = nullptr);

// One statement prepared once and run many times with new values: the inserts and updates
// of a save that writes thousands of rows of one shape. Parameters are named as for
// Database::exec and values take the dialect's form as there; only the parsing and the
// preparing are done once.
class PreparedStatement
{
public:
    // Throws SqlFailure when the database cannot prepare the text.
    PreparedStatement(Database& db, const QString& sql);

    const QStringList& names() const { return m_names; }
    // Runs with the values of the parameters in the order of names(). Throws SqlFailure.
    QSqlQuery& run(const QVariantList& values);
    // Runs with the values by name; a parameter without a value is a DataError.
    QSqlQuery& run(const QVariantMap& params);

private:
    const SqlDialect& m_dialect;
    QSqlQuery m_query;
    QStringList m_names;
    QStringList m_placeholders; // ":name", for binding by name
    bool m_positional = true;   // every name appears once: bound by position
};

} // namespace vorn
