#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

namespace vorn {

class Database;
class SqlDialect;
class NativeStatement;

// One statement prepared once and run many times with new values: the inserts and updates
// of a save that writes thousands of rows of one shape. Parameters are named as for
// Database::exec and values take the dialect's form as there; only the parsing and the
// preparing are done once.
class PreparedStatement
{
public:
    // Throws SqlFailure when the database cannot prepare the text.
    PreparedStatement(Database& db, const QString& sql);
    ~PreparedStatement();

    const QStringList& names() const { return m_names; }
    // Runs with the values of the parameters in the order of names(); the rows it changed.
    // Throws SqlFailure, and a failure inside a write transaction dooms it as one of
    // Database::exec does.
    int run(const QVariantList& values);
    // The same over values held elsewhere, as a save finds them in its rows.
    int run(const QVariant* const* values, qsizetype count);
    // Runs with the values by name; a parameter without a value is a DataError.
    int run(const QVariantMap& params);

private:
    Database& m_db;
    const SqlDialect& m_dialect;
    std::unique_ptr<NativeStatement> m_native; // the engine's own, when it has one
    QSqlQuery m_query;                         // otherwise
    QStringList m_names;
    QStringList m_placeholders; // ":name", for binding by name
    bool m_positional = true;   // every name appears once: bound by position
};

} // namespace vorn
