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

// The condition that finds a row by every value it was read with. Plain equality for a value
// and IS NULL for a null, so every engine can find the row by its key's index.
QString sameAsRead(const Row& original, QVariantMap& params)
{
    QStringList conds;
    int n = 0;
    for (auto it = original.values().constBegin(); it != original.values().constEnd(); ++it) {
        if (it.value().isNull()) {
            conds << it.key() + QStringLiteral(" IS NULL");
            continue;
        }
        const QString p = QStringLiteral("o%1").arg(n++);
        conds << it.key() + QStringLiteral(" = :") + p;
        params.insert(p, it.value());
    }
    return conds.join(QStringLiteral(" AND "));
}

// The statements of one save, each prepared once however many rows it writes.
class Statements
{
public:
    explicit Statements(Database& db) : m_db(db) {}
    PreparedStatement& operator[](const QString& sql)
    {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end())
            it = m_prepared.emplace(sql, std::make_unique<PreparedStatement>(m_db, sql)).first;
        return *it->second;
    }

private:
    Database& m_db;
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> m_prepared;
};

QString insertText(const TableDef& table, const QStringList& columns)
{
    QStringList values;
    values.reserve(columns.size());
    for (qsizetype n = 0; n < columns.size(); ++n)
        values << QStringLiteral(":v%1").arg(n);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

void expectOneRow(const TableDef& table, const Row& original, QSqlQuery& q)
{
    if (q.numRowsAffected() != 1)
        throw ConflictError(
            QStringLiteral("Rekord tabeli %1 (%2) został zmieniony lub usunięty przez innego "
                           "użytkownika.")
                .arg(table.name, keyText(table, original)));
}

void applyChange(Statements& statements, const TableDef& table, const RowSet::Change& c)
{
    QVariantMap params;
    switch (c.kind) {
    case RowSet::Change::Insert: {
        statements[insertText(table, c.current.columns())].run(c.current.values().values());
        return;
    }
    case RowSet::Change::Update: {
        QStringList sets;
        int n = 0;
        for (auto it = c.current.values().constBegin(); it != c.current.values().constEnd(); ++it) {
            if (c.original.has(it.key()) && c.original.value(it.key()) == it.value())
                continue;
            const QString p = QStringLiteral("v%1").arg(n++);
            sets << it.key() + QStringLiteral(" = :") + p;
            params.insert(p, it.value());
        }
        const QString where = sameAsRead(c.original, params);
        QSqlQuery& q = statements[QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                      .arg(table.name, sets.join(QStringLiteral(", ")), where)]
                           .run(params);
        expectOneRow(table, c.original, q);
        return;
    }
    case RowSet::Change::Delete: {
        const QString where = sameAsRead(c.original, params);
        QSqlQuery& q =
            statements[QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.name, where)].run(
                params);
        expectOneRow(table, c.original, q);
        return;
    }
    }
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
