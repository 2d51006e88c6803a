#pragma once

#include "common/Row.h"
#include "store/TableDef.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace vorn {

class Database;

// Converts a row to the table's column types, with upper-case keys. A column the table does
// not have is a programming fault and throws DataError.
Row CoerceRow(const TableDef& table, const Row& row);
QVariant CoerceValue(const ColumnDef& column, const QVariant& value);

// The rows of one table that an operation read, with its changes kept in memory until
// SaveOperation writes them (or they are cancelled). Queries of the database see only stored
// rows; the operation's own edits are here. Every value takes its column's type.
class RowSet
{
public:
    struct Change
    {
        enum Kind
        {
            Insert,
            Update,
            Delete
        } kind;
        Row original; // as read: the optimistic check of Update and Delete
        Row current;  // an insert's row; an update's columns set, with their new values
    };

    explicit RowSet(const QString& table);

    const TableDef& table() const { return *m_table; }

    // Adds (never merges) the stored rows of the table that meet the condition (portable SQL with
    // named parameters; empty: all rows), in the given order.
    int load(Database& db, const QString& where = {}, const QVariantMap& params = {},
             const QString& orderBy = QStringLiteral("ID"));
    // A row read by another query, as stored.
    int adopt(const Row& stored);

    int size() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The row as it now stands; the reference holds until the row is next changed.
    const Row& at(int i) const { return currentOf(m_rows.at(i)); }
    QList<Row> rows() const;
    // Position of the row whose ID is given; -1 when none.
    int indexOfId(qint64 id) const;
    // Position of the first row from `from` on that meets the test; -1 when none.
    int indexWhere(const std::function<bool(const Row&)>& test, int from = 0) const;

    void setValue(int i, const QString& column, const QVariant& value);
    void update(int i, const Row& row); // the row's columns replace the current ones
    int append(const Row& row);         // a new row
    void remove(int i);
    void clear(); // removes every row (deletes the stored ones)

    // True for a row appended since the set was last saved.
    bool isNew(int i) const { return m_rows.at(i).inserted; }

    // New rows made only when the save writes them. An operation that adds rows by the
    // hundred thousand (the plan rows of a year) describes them instead of holding each as a
    // Row: `count` rows of `columns`, `fill(i, values)` putting row i's values in column
    // order (each takes its column's type). They are written after the set's other changes,
    // are not among rows(), and leave the set once saved or cancelled.
    struct ProducedRows
    {
        QStringList columns;
        qsizetype count = 0;
        std::function<void(qsizetype row, QVariantList& values)> fill;
    };
    void appendProduced(ProducedRows rows);
    const QList<ProducedRows>& produced() const { return m_produced; }

    // Work that must be done inside the save's own transaction, just before this set's rows
    // are written: it may read what other workstations have stored, with their writes held
    // off until the commit, and complete the set's rows from it (the next number of a
    // document). It runs at every attempt to save the set; what it throws fails the whole
    // save. A new completion replaces the previous one; saving or cancelling clears it.
    using Completion = std::function<void(Database&, RowSet&)>;
    void completeOnSave(Completion completion) { m_completion = std::move(completion); }
    // A check the save makes inside its transaction before the set's completion and rows: a
    // condition another workstation may have changed since it was read (a throw fails the whole
    // save). Several may be added; they go with the save or with cancel().
    void checkOnSave(Completion check) { m_checks.push_back(std::move(check)); }
    // Called by the save, inside its transaction.
    void runCompletion(Database& db);
    // The completion of a table whose identifiers are one above the highest stored (it has no
    // counter): the set's new rows take theirs inside the save, in the order they were added,
    // so rows added at several workstations at once never claim one identifier. Identifiers
    // given to new rows before the save are provisional.
    void numberNewRowsOnSave();

    bool hasChanges() const;
    QList<Change> changes() const; // deletes, then updates, then inserts
    // Back to the stored rows: edits undone, new rows dropped, removed rows back.
    void cancel();
    // After a successful save the current rows are the stored rows.
    void accept();

private:
    // A stored row is kept as read, with the columns set since beside it: a row changed in a
    // column or two is not copied whole, and the save finds the columns to set without
    // comparing every value. The row as it now stands is put together only when asked for.
    struct Entry
    {
        Row read;            // as read, or as last saved together with `saved`
        QVariantMap saved;   // columns saved since the row was read
        QVariantMap changed; // columns set since the last save, each unlike its stored value
        enum class Current
        {
            SharesRead, // `current` is `read`: nothing saved or changed since
            Own,        // `current` is the row as it now stands
            Stale       // `current` is to be put together when asked for
        };
        mutable Row current; // a new row itself; a stored row as `state` says
        mutable Current state = Current::SharesRead;
        bool inserted = false;
        int order = 0; // place among the stored rows, kept through a cancel
    };
    static const Row& currentOf(const Entry& e);
    static Row storedOf(const Entry& e);
    static const QVariant* storedValue(const Entry& e, const QString& key);
    // A column's value as the row now stands, without putting the row together.
    static const QVariant* currentValue(const Entry& e, const QString& key);
    static void setIn(Entry& e, const QString& key, const QVariant& value);
    static void drop(Entry& e); // back to the row as stored

    const TableDef* m_table;
    QList<Entry> m_rows;
    QList<Entry> m_removed;
    QList<ProducedRows> m_produced;
    int m_nextOrder = 0;
    Completion m_completion;
    std::vector<Completion> m_checks;
};

} // namespace vorn
