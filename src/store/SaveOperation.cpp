#include "store/SaveOperation.h"

#include "common/Messages.h"
#include "store/Database.h"
#include "store/PreparedStatement.h"
#include "store/WriteTransaction.h"

#include <memory>
#include <unordered_map>

namespace vorn {

namespace {

QString keyText(const TableDef& table, const Row& row)
{
    QStringList parts;
    for (const QString& k : table.primaryKey)
        parts << k + QStringLiteral(" = ") + row.value(k.toUpper()).toString();
    return parts.join(QStringLiteral(", "));
}

// The statements of one save, each prepared once however many rows it writes. Rows of one
// shape share a statement: the shape names the statement's columns and what it does with
// each, and is cheap to make for every row of a save of thousands.
class Statements
{
public:
    explicit Statements(Database& db) : m_db(db) {}
    PreparedStatement& operator[](const QString& sql)
    {
        return find(sql, [&] { return sql; });
    }
    template <typename MakeText> PreparedStatement& find(const QString& shape, MakeText makeText)
    {
        auto it = m_prepared.find(shape);
        if (it == m_prepared.end())
            it = m_prepared.emplace(shape, std::make_unique<PreparedStatement>(m_db, makeText()))
                     .first;
        return *it->second;
    }

private:
    Database& m_db;
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> m_prepared;
};

QString numberedParameters(qsizetype from, qsizetype count, const QString& separator)
{
    QStringList values;
    values.reserve(count);
    for (qsizetype n = from; n < from + count; ++n)
        values << QStringLiteral(":v%1").arg(n);
    return values.join(separator);
}

QString insertText(const TableDef& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, columns.join(QLatin1Char(',')),
             numberedParameters(0, columns.size(), QStringLiteral(",")));
}

// An update or a delete of a row found by every value it was read with: plain equality for a
// value and IS NULL for a null, so every engine can find the row by its key's index. The
// shape names the table and the verb, lists the columns set ("name=") and then every column read,
// null ("name 0") or compared ("name,"); the values come in the same order, the set ones first.
// Asked for them, it also gives the statement's assignments and conditions.
struct Shaped
{
    QString shape;
    QVariantList values;
    QStringList sets, conditions;
};

Shaped shapeOf(const TableDef& table, QChar verb, const RowSet::Change& c, bool withText = false)
{
    Shaped s;
    s.shape.reserve(2048);
    s.shape += table.name;
    s.shape += verb;
    const auto parameter = [&s] { return QStringLiteral(" = :v%1").arg(s.values.size() - 1); };
    const QVariantMap& read = c.original.values();
    if (verb == u'U') {
        const QVariantMap& now = c.current.values();
        for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
            const auto was = read.constFind(it.key());
            if (was != read.constEnd() && *was == it.value())
                continue;
            s.shape += it.key();
            s.shape += u'=';
            s.values << it.value();
            if (withText)
                s.sets << it.key() + parameter();
        }
    }
    s.shape += u'|';
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
        s.shape += it.key();
        if (it.value().isNull()) {
            s.shape += QStringLiteral(" 0");
            if (withText)
                s.conditions << it.key() + QStringLiteral(" IS NULL");
            continue;
        }
        s.shape += u',';
        s.values << it.value();
        if (withText)
            s.conditions << it.key() + parameter();
    }
    return s;
}

QString statementText(const TableDef& table, const RowSet::Change& c)
{
    const bool update = c.kind == RowSet::Change::Update;
    const Shaped s = shapeOf(table, update ? u'U' : u'D', c, true);
    const QString where = s.conditions.join(QStringLiteral(" AND "));
    if (!update)
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.name, where);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(table.name, s.sets.join(QStringLiteral(", ")), where);
}

void expectOneRow(const TableDef& table, const Row& original, QSqlQuery& q)
{
    if (q.numRowsAffected() != 1)
        throw ConflictError(
            QStringLiteral("Rekord tabeli %1 (%2) został zmieniony lub usunięty przez innego "
                           "użytkownika.")
                .arg(table.name, keyText(table, original)));
}

// A new row names only its columns with a value: a column left out is null, as no column
// has a default of its own, and the fewer values a save of thousands of rows binds the
// sooner it is done.
void insertRow(Statements& statements, const TableDef& table, const Row& row)
{
    QString shape = table.name + QStringLiteral("I|");
    QVariantList values;
    const QVariantMap& all = row.values();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (it.value().isNull())
            continue;
        shape += it.key();
        shape += u',';
        values << it.value();
    }
    const auto text = [&] {
        QStringList columns;
        for (auto it = all.constBegin(); it != all.constEnd(); ++it)
            if (!it.value().isNull())
                columns << it.key();
        return insertText(table, columns);
    };
    statements.find(shape, text).run(values);
}

void applyChange(Statements& statements, const TableDef& table, const RowSet::Change& c)
{
    if (c.kind == RowSet::Change::Insert) {
        insertRow(statements, table, c.current);
        return;
    }
    const Shaped s = shapeOf(table, c.kind == RowSet::Change::Update ? u'U' : u'D', c);
    QSqlQuery& q = statements.find(s.shape, [&] { return statementText(table, c); }).run(s.values);
    expectOneRow(table, c.original, q);
}

void applyProduced(Statements& statements, const TableDef& table, const RowSet::ProducedRows& rows)
{
    QList<const ColumnDef*> columns;
    QStringList names;
    for (const QString& name : rows.columns) {
        columns << table.column(name);
        names << columns.last()->name.toUpper();
    }
    PreparedStatement& insert = statements[insertText(table, names)];
    QVariantList values;
    for (qsizetype i = 0; i < rows.count; ++i) {
        values.clear();
        rows.fill(i, values);
        if (values.size() != columns.size())
            throw DataError(QStringLiteral("Wiersz %1 tabeli %2 ma %3 wartości zamiast %4.")
                                .arg(i)
                                .arg(table.name)
                                .arg(values.size())
                                .arg(columns.size()));
        for (qsizetype c = 0; c < values.size(); ++c)
            values[c] = CoerceValue(*columns.at(c), values.at(c));
        insert.run(values);
    }
}

void cancelAll(const QList<RowSet*>& sets)
{
    for (RowSet* s : sets)
        s->cancel();
}

} // namespace

void ApplyChanges(Database& db, const QList<RowSet*>& sets)
{
    bool any = false;
    for (const RowSet* s : sets)
        any = any || s->hasChanges();
    if (!any)
        return;
    WriteTransaction tx(db);
    {
        Statements statements(db);
        for (RowSet* s : sets) {
            s->runCompletion(db);
            for (const RowSet::Change& c : s->changes())
                applyChange(statements, s->table(), c);
            for (const RowSet::ProducedRows& rows : s->produced())
                applyProduced(statements, s->table(), rows);
        }
    }
    tx.commit();
    for (RowSet* s : sets)
        s->accept();
}

void ShowSaveFailure(const Database& db, UserMessages& messages, const VornError& failure)
{
    InfoWindowRequest w;
    w.caption = kCaptionError;
    w.text = kSaveConflictText;
    w.info = QStringList{failure.message()};
    if (const auto* sql = dynamic_cast<const SqlFailure*>(&failure);
        sql && db.dialect().isConnectionLost(sql->sqlError()))
        w.info << kConnectionLostText;
    w.iconType = IconType::itError;
    messages.infoWindow(w);
}

bool SaveOperation(Database& db, const QList<RowSet*>& sets, bool commit, bool ask,
                   UserMessages& messages)
{
    if (!commit) {
        if (ask && !messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
            return false;
        cancelAll(sets);
        return true;
    }
    try {
        ApplyChanges(db, sets);
        return true;
    } catch (const VornError& e) {
        ShowSaveFailure(db, messages, e);
    }
    cancelAll(sets);
    return false;
}

} // namespace vorn
