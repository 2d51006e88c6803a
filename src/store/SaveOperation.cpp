/*
 * Saves the pending changes of several row sets in one write transaction, or discards them. For
 * each set in list order, its completion runs, then its changes (deletes, updates, inserts) go
 * through one SaveStatements shared by all sets, then its produced rows. Any update or delete that
 * changes anything but exactly one row throws ConflictError. The sets are accepted only after the
 * commit; SaveOperation cancels them all after a failure.
 */
#include "store/SaveOperation.h"

#include "common/Messages.h"
#include "store/Database.h"
#include "store/SaveStatements.h"
#include "store/WriteTransaction.h"

namespace vorn {

namespace {

// Rows hold upper-case keys, so each primary key column is looked up upper-cased; e.g. key {ID}
// gives "ID = 7".
QString keyText(const TableDef& table, const Row& row)
{
    QStringList parts;
    for (const QString& k : table.primaryKey)
        parts << k + QStringLiteral(" = ") + row.value(k.toUpper()).toString();
    return parts.join(QStringLiteral(", "));
}

void expectOneRow(const TableDef& table, const Row& original, int changed)
{
    // Zero means no stored row still has every value it was read with; the throw fails the whole
    // save, whose transaction is never committed.
    if (changed != 1)
        throw ConflictError(
            QStringLiteral("Rekord tabeli %1 (%2) został zmieniony lub usunięty przez innego "
                           "użytkownika.")
                .arg(table.name, keyText(table, original)));
}

void applyChange(SaveStatements& statements, const TableDef& table, const RowSet::Change& c)
{
    const int changed = statements.apply(table, c);
    // Inserts are not counted: they find no existing row.
    if (c.kind != RowSet::Change::Insert)
        expectOneRow(table, c.original, changed);
}

void applyProduced(SaveStatements& statements, const TableDef& table,
                   const RowSet::ProducedRows& rows)
{
    // Columns are resolved once per batch; the insert names each column by its key.
    QList<const ColumnDef*> columns;
    QStringList names;
    for (const QString& name : rows.columns) {
        columns << table.column(name);
        names << columns.last()->key;
    }
    PreparedStatement& insert = statements.insert(table, names);
    QVariantList values;
    for (qsizetype i = 0; i < rows.count; ++i) {
        values.clear();
        rows.fill(i, values);
        // fill must supply exactly one value per column, otherwise the whole save fails.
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
    // With no changes, no transaction is opened and no set is accepted.
    if (!any)
        return;
    WriteTransaction tx(db);
    {
        // The statements live only in this block, so they are gone before the commit.
        SaveStatements statements(db);
        for (RowSet* s : sets) {
            s->runCompletion(db);
            for (const RowSet::Change& c : s->changes())
                applyChange(statements, s->table(), c);
            for (const RowSet::ProducedRows& rows : s->produced())
                applyProduced(statements, s->table(), rows);
        }
    }
    // A throw above leaves the transaction uncommitted; accept runs only after a successful
    // commit.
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
    // The connection-lost note is added only for a SqlFailure that the dialect recognises as a
    // lost connection.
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
    // Reached only when the save threw.
    cancelAll(sets);
    return false;
}

} // namespace vorn
