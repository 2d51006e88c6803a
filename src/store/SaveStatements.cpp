#include "store/SaveStatements.h"

#include "store/Database.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>

namespace vorn {

// A row as a statement sees it, pointing into the row's own keys: the columns set (an
// update's changed values), and the columns the row is found by (an update's and a
// delete's every value read) or given (an insert's every value, nulls left out). The
// values come in the same order, the set ones first; a column found by a null has none.
struct SaveStatements::RowShape
{
    static constexpr qsizetype kTypical = 64;
    QVarLengthArray<const QString*, kTypical> sets;
    QVarLengthArray<const QString*, kTypical> keys;
    QVarLengthArray<bool, kTypical> nulls;
    QVarLengthArray<const QVariant*, kTypical> values;
};

struct SaveStatements::Shape
{
    const TableDef* table = nullptr;
    QChar verb;
    QStringList sets, keys;
    QList<bool> nulls;
    std::unique_ptr<PreparedStatement> statement;

    bool matches(const TableDef& t, QChar v, const RowShape& row) const
    {
        if (table != &t || verb != v || sets.size() != row.sets.size() ||
            keys.size() != row.keys.size())
            return false;
        for (qsizetype i = 0; i < row.sets.size(); ++i)
            if (sets.at(i) != *row.sets.at(i))
                return false;
        for (qsizetype i = 0; i < row.keys.size(); ++i)
            if (nulls.at(i) != row.nulls.at(i) || keys.at(i) != *row.keys.at(i))
                return false;
        return true;
    }
};

namespace {

using RowShape = SaveStatements::RowShape;

// An update or a delete finds its row by every value it was read with: plain equality for a
// value and IS NULL for a null, so every engine can find the row by its key's index.
RowShape foundShape(const RowSet::Change& c, bool update)
{
    RowShape s;
    QVarLengthArray<const QVariant*, RowShape::kTypical> found;
    const Row& read = c.original;
    auto was = read.constBegin();
    const auto findBy = [&] {
        s.keys.append(&was.key());
        s.nulls.append(was.value().isNull());
        if (!was.value().isNull())
            found.append(&was.value());
        ++was;
    };
    if (update) {
        // Both rows keep their keys sorted: one walk over both finds the values that changed
        // and the values the row is found by.
        const Row& now = c.current;
        for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
            int order = -1;
            while (was != read.constEnd() && (order = QString::compare(was.key(), it.key())) < 0)
                findBy();
            if (was != read.constEnd() && order == 0) {
                const bool same = was.value() == it.value();
                findBy();
                if (same)
                    continue;
            }
            s.sets.append(&it.key());
            s.values.append(&it.value());
        }
    }
    while (was != read.constEnd())
        findBy();
    s.values.append(found.constData(), found.size());
    return s;
}

// A new row names only its columns with a value: a column left out is null, as no column
// has a default of its own, and the fewer values a save of thousands of rows binds the
// sooner it is done.
RowShape insertedShape(const RowSet::Change& c)
{
    RowShape s;
    const Row& all = c.current;
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (it.value().isNull())
            continue;
        s.keys.append(&it.key());
        s.nulls.append(false);
        s.values.append(&it.value());
    }
    return s;
}

QString parameter(qsizetype n)
{
    return QStringLiteral(":v%1").arg(n);
}

QString insertText(const QString& table, const QStringList& columns)
{
    QStringList values;
    for (qsizetype n = 0; n < columns.size(); ++n)
        values << parameter(n);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

QString statementText(const SaveStatements::Shape& s)
{
    const QString& table = s.table->name;
    if (s.verb == u'I')
        return insertText(table, s.keys);
    qsizetype n = 0;
    QStringList sets, conditions;
    for (const QString& column : s.sets)
        sets << column + QStringLiteral(" = ") + parameter(n++);
    for (qsizetype i = 0; i < s.keys.size(); ++i)
        conditions << (s.nulls.at(i) ? s.keys.at(i) + QStringLiteral(" IS NULL")
                                     : s.keys.at(i) + QStringLiteral(" = ") + parameter(n++));
    const QString where = conditions.join(QStringLiteral(" AND "));
    if (s.verb == u'D')
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(table, sets.join(QStringLiteral(", ")), where);
}

// The text that tells shapes apart: table, verb, the columns set ("name=") and the columns
// found by or given, null ("name 0") or with a value ("name,").
QString shapeText(const TableDef& table, QChar verb, const RowShape& row)
{
    QString text = table.name + verb;
    for (const QString* column : row.sets)
        text += *column + u'=';
    text += u'|';
    for (qsizetype i = 0; i < row.keys.size(); ++i)
        text += *row.keys.at(i) + (row.nulls.at(i) ? QStringLiteral(" 0") : QStringLiteral(","));
    return text;
}

} // namespace

SaveStatements::SaveStatements(Database& db) : m_db(db) {}

SaveStatements::~SaveStatements() = default;

namespace {

// How many of the shapes used last a row is matched against before its shape is looked up by
// its text: a save's sets rarely have more shapes at once.
constexpr std::size_t kRecentShapes = 16;

} // namespace

SaveStatements::Shape* SaveStatements::recentShape(const TableDef& table, QChar verb,
                                                   const RowShape& row)
{
    for (Shape* shape : m_recent)
        if (shape->matches(table, verb, row)) {
            usedNow(shape);
            return shape;
        }
    return nullptr;
}

void SaveStatements::usedNow(Shape* shape)
{
    auto it = std::find(m_recent.begin(), m_recent.end(), shape);
    if (it == m_recent.end()) {
        if (m_recent.size() == kRecentShapes)
            m_recent.pop_back();
        it = m_recent.insert(m_recent.end(), shape);
    }
    std::rotate(m_recent.begin(), it, it + 1);
}

SaveStatements::Shape& SaveStatements::shapeOf(const TableDef& table, QChar verb,
                                               const RowShape& row)
{
    if (Shape* recent = recentShape(table, verb, row))
        return *recent;
    const QString text = shapeText(table, verb, row);
    auto it = m_shapes.find(text);
    if (it == m_shapes.end()) {
        auto shape = std::make_unique<Shape>();
        shape->table = &table;
        shape->verb = verb;
        for (const QString* column : row.sets)
            shape->sets << *column;
        for (qsizetype i = 0; i < row.keys.size(); ++i) {
            shape->keys << *row.keys.at(i);
            shape->nulls << row.nulls.at(i);
        }
        shape->statement = std::make_unique<PreparedStatement>(m_db, statementText(*shape));
        it = m_shapes.emplace(text, std::move(shape)).first;
    }
    usedNow(it->second.get());
    return *it->second;
}

int SaveStatements::apply(const TableDef& table, const RowSet::Change& change)
{
    const bool insert = change.kind == RowSet::Change::Insert;
    const bool update = change.kind == RowSet::Change::Update;
    const RowShape row = insert ? insertedShape(change) : foundShape(change, update);
    const QChar verb = insert ? u'I' : update ? u'U' : u'D';
    return shapeOf(table, verb, row).statement->run(row.values.constData(), row.values.size());
}

PreparedStatement& SaveStatements::insert(const TableDef& table, const QStringList& columns)
{
    const QString sql = insertText(table.name, columns);
    auto it = m_inserts.find(sql);
    if (it == m_inserts.end())
        it = m_inserts.emplace(sql, std::make_unique<PreparedStatement>(m_db, sql)).first;
    return *it->second;
}

} // namespace vorn
