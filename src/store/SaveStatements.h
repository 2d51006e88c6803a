#pragma once

#include "store/PreparedStatement.h"
#include "store/RowSet.h"

#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vorn {

class Database;

// The statements of one save, each prepared once however many rows it writes. Rows of one
// shape share a statement: the shape is the table, what is done (insert, update, delete),
// the columns set and the columns the row is found by, each compared to a value or null.
// A set's rows come in a few shapes, mostly one after another, so a row is first matched
// against the shapes used last without building anything.
class SaveStatements
{
public:
    explicit SaveStatements(Database& db);
    ~SaveStatements();

    // Writes one change; the number of rows it changed.
    int apply(const TableDef& table, const RowSet::Change& change);
    // The insert of new rows with values in every one of the columns.
    PreparedStatement& insert(const TableDef& table, const QStringList& columns);

    struct RowShape;
    struct Shape;

private:
    Shape& shapeOf(const TableDef& table, QChar verb, const RowShape& row);
    Shape* recentShape(const TableDef& table, QChar verb, const RowShape& row);
    void usedNow(Shape* shape);

    Database& m_db;
    std::unordered_map<QString, std::unique_ptr<Shape>> m_shapes;
    std::vector<Shape*> m_recent; // the shapes used last, the latest first
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> m_inserts;
};

} // namespace vorn
