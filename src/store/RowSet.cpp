/*
 * Holds one table's rows in memory and tracks what changed since they were read, so a save can
 * write only the deletions, updates and inserts. Each Entry keeps the row as read, the values
 * saved since then (saved), pending edits (changed) and a current row. A state flag on the current
 * row says whether it shares the read row, is its own copy kept in step, or is stale and must be
 * rebuilt on demand. Every value entering the set goes through CoerceRow or CoerceValue, so each
 * column holds its declared type. accept folds the pending edits into the stored state, and cancel
 * discards them and brings removed rows back in their first order.
 */
#include "store/RowSet.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/HighestId.h"

#include <QVarLengthArray>
#include <algorithm>
#include <optional>

namespace vorn {

namespace {

// An unknown table name throws DataError, so a RowSet is never built without a table.
const TableDef& tableOrThrow(const QString& name)
{
    const TableDef* t = FindTable(name);
    if (!t)
        throw DataError(QStringLiteral("Nieznana tabela: ") + name);
    return *t;
}

// A 10-character string is read as an ISO date at midnight, and a longer string as an ISO
// date-time. Any other type relies on QVariant's own conversion.
QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() == 10)
            return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
        return QDateTime::fromString(s, Qt::ISODate);
    }
    return v.toDateTime();
}

} // namespace

// Invalid and null values both come out as an empty QVariant. Text is cut to the column length:
// with a length of 5, "abcdefg" becomes "abcde". A date that fails to parse becomes null rather
// than an invalid date.
QVariant CoerceValue(const ColumnDef& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (column.type) {
    case ColumnType::Integer:
        return value.toLongLong();
    case ColumnType::Float:
        return value.toDouble();
    case ColumnType::Text:
        // A text column holds at most its length, as the fixed-width field always did.
        return value.toString().left(column.length);
    case ColumnType::Memo:
        return value.toString();
    case ColumnType::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString)
            d = QDate::fromString(value.toString().left(10), Qt::ISODate);
        else
            d = value.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ColumnType::DateTime: {
        const QDateTime dt = toDateTime(value);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return value;
}

namespace {

// An unset QVariant counts as already held, but a typed null does not. A typed null is therefore
// passed through CoerceValue and comes back as an empty QVariant, so nulls end in a single form.
bool holdsColumnType(const ColumnDef& column, const QVariant& value)
{
    if (!value.isValid())
        return true;
    if (value.isNull())
        return false;
    switch (column.type) {
    case ColumnType::Integer:
        return value.typeId() == QMetaType::LongLong;
    case ColumnType::Float:
        return value.typeId() == QMetaType::Double;
    case ColumnType::Text:
        return value.typeId() == QMetaType::QString &&
               static_cast<const QString*>(value.constData())->size() <= column.length;
    case ColumnType::Memo:
        return value.typeId() == QMetaType::QString;
    case ColumnType::Date:
        return value.typeId() == QMetaType::QDate && value.toDate().isValid();
    case ColumnType::DateTime:
        return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
    }
    return false;
}

// The row with its values coerced when every key is its column's upper-case name, as in rows
// read by the store or taken from another set: only the values not yet of their column's
// type are converted, and a row that has none such is kept as it is, so a set adopting
// thousands of rows does not rebuild each. The row's keys and the table's names are sorted
// alike, so one walk matches them. Nothing when a key is not such a name.
std::optional<Row> coercedByName(const TableDef& table, const Row& row)
{
    // Up to 8 conversions are held without a heap allocation.
    QVarLengthArray<std::pair<const QString*, const ColumnDef*>, 8> converted;
    auto column = table.upperNamesSorted.cbegin();
    const auto last = table.upperNamesSorted.cend();
    const Row& values = row;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        int order = -1;
        // Keys made from the table's own names share their text: no comparison needed.
        const auto shared = [&] {
            return column->first.constData() == it.key().constData() &&
                   column->first.size() == it.key().size();
        };
        // Skips table names that sort before the key. Because both sequences ascend, the walk
        // never moves back.
        while (column != last && !shared() &&
               (order = QString::compare(column->first, it.key())) < 0)
            ++column;
        if (column != last && shared())
            order = 0;
        // A key that is not one of the table's upper-case names sends CoerceRow to its slower
        // path, which looks each key up.
        if (column == last || order != 0)
            return std::nullopt;
        const ColumnDef& def = table.columns.at(column->second);
        if (!holdsColumnType(def, it.value()))
            converted.append({&it.key(), &def});
        // Keys are unique, so the matched name cannot match the next key.
        ++column;
    }
    if (converted.isEmpty())
        return row;
    Row out = row;
    for (const auto& [key, def] : converted)
        out.set(*key, CoerceValue(*def, row.value(*key)));
    return out;
}

} // namespace

// On the slow path, each key is looked up through table.column and stored under the column's own
// key. A key the table does not have throws DataError.
Row CoerceRow(const TableDef& table, const Row& row)
{
    if (std::optional<Row> coerced = coercedByName(table, row))
        return *std::move(coerced);
    Row out;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const ColumnDef* c = table.column(it.key());
        if (!c)
            throw DataError(
                QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(table.name, it.key()));
        out.set(c->key, CoerceValue(*c, it.value()));
    }
    return out;
}

RowSet::RowSet(const QString& table) : m_table(&tableOrThrow(table)) {}

// The where and orderBy text are inserted as they are. Rows are appended after any already held,
// and the result is the number of rows this call read, not the size of the set.
int RowSet::load(Database& db, const QString& where, const QVariantMap& params,
                 const QString& orderBy)
{
    QString sql = QStringLiteral("SELECT * FROM ") + m_table->name;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    const QList<Row> read = db.rows(sql, params, m_table);
    for (const Row& r : read)
        adopt(r);
    return static_cast<int>(read.size());
}

// An adopted row counts as stored and unchanged. Its order records its position for cancel, and
// the result is its index.
int RowSet::adopt(const Row& stored)
{
    Entry e;
    e.read = CoerceRow(*m_table, stored);
    // Rows built one by one (not read by one query) keep their names once too.
    if (!m_rows.isEmpty())
        e.read.shareColumnsWith(m_rows.constLast().read);
    e.current = e.read;
    e.order = m_nextOrder++;
    m_rows.append(std::move(e));
    return size() - 1;
}

// A stale row is rebuilt as the stored values with the pending edits on top. It then becomes Own,
// so later edits update it in place.
const Row& RowSet::currentOf(const Entry& e)
{
    if (e.state == Entry::Current::Stale) {
        Row now = storedOf(e);
        for (auto it = e.changed.constBegin(); it != e.changed.constEnd(); ++it)
            now.set(it.key(), it.value());
        e.current = std::move(now);
        e.state = Entry::Current::Own;
    }
    return e.current;
}

// The saved values override the read ones; the row as read is copied only when something was
// saved.
Row RowSet::storedOf(const Entry& e)
{
    if (e.saved.isEmpty())
        return e.read;
    Row stored = e.read;
    for (auto it = e.saved.constBegin(); it != e.saved.constEnd(); ++it)
        stored.set(it.key(), it.value());
    return stored;
}

// Saved values take precedence over read ones. A column that is in neither gives nullptr.
const QVariant* RowSet::storedValue(const Entry& e, const QString& key)
{
    if (auto it = e.saved.constFind(key); it != e.saved.constEnd())
        return &*it;
    const Row& read = e.read;
    const auto it = read.constFind(key);
    return it == read.constEnd() ? nullptr : &*it;
}

// An inserted row has no stored state, so its current row is the only source.
const QVariant* RowSet::currentValue(const Entry& e, const QString& key)
{
    if (e.inserted) {
        const Row& values = e.current;
        const auto it = values.constFind(key);
        return it == values.constEnd() ? nullptr : &*it;
    }
    if (const auto it = e.changed.constFind(key); it != e.changed.constEnd())
        return &*it;
    return storedValue(e, key);
}

// Setting a value back to its stored value removes the pending edit. For example, with KWOTA read
// as 5, setting 6 records {KWOTA: 6}; setting 5 again empties changed, and with nothing saved and
// no own copy the entry goes back to sharing its read row.
void RowSet::setIn(Entry& e, const QString& key, const QVariant& value)
{
    if (e.inserted) {
        e.current.set(key, value);
        return;
    }
    const QVariant* stored = storedValue(e, key);
    if (stored && *stored == value)
        e.changed.remove(key);
    else
        e.changed.insert(key, value);
    if (e.state == Entry::Current::Own)
        e.current.set(key, value);
    else if (e.changed.isEmpty() && e.saved.isEmpty())
        drop(e); // set back as it was read
    else
        e.state = Entry::Current::Stale;
}

// Without saved values, the current row can share the read row again. With saved values it must be
// rebuilt, so it is marked stale.
void RowSet::drop(Entry& e)
{
    e.changed.clear();
    if (e.saved.isEmpty()) {
        e.current = e.read;
        e.state = Entry::Current::SharesRead;
    } else {
        e.state = Entry::Current::Stale;
    }
}

QList<Row> RowSet::rows() const
{
    QList<Row> out;
    out.reserve(m_rows.size());
    for (const Entry& e : m_rows)
        out << currentOf(e);
    return out;
}

// A null or missing ID never matches.
int RowSet::indexOfId(qint64 id) const
{
    // An operation looks a row up mostly right after it added or adopted it: from the end,
    // a set of many rows is not walked through once per row.
    const QString key = QStringLiteral("ID");
    for (int i = size() - 1; i >= 0; --i) {
        const QVariant* value = currentValue(m_rows[i], key);
        if (value && value->isValid() && !value->isNull() && value->toLongLong() == id)
            return i;
    }
    return -1;
}

// A negative from starts at 0, and -1 means no row passed the test.
int RowSet::indexWhere(const std::function<bool(const Row&)>& test, int from) const
{
    for (int i = std::max(from, 0); i < size(); ++i)
        if (test(at(i)))
            return i;
    return -1;
}

// The column name is normalised to the table's key, and the value is coerced before it is compared
// with the stored one.
void RowSet::setValue(int i, const QString& column, const QVariant& value)
{
    const ColumnDef* c = m_table->column(column);
    if (!c)
        throw DataError(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(m_table->name, column));
    setIn(m_rows[i], c->key, CoerceValue(*c, value));
}

// Only the columns present in row are set; the other columns keep their values.
void RowSet::update(int i, const Row& row)
{
    const Row r = CoerceRow(*m_table, row);
    Entry& e = m_rows[i];
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        setIn(e, it.key(), it.value());
}

// The row is marked as inserted, so changes reports it whole, and removing it later leaves no
// delete behind.
int RowSet::append(const Row& row)
{
    Entry e;
    e.current = CoerceRow(*m_table, row);
    // Rows added one after another mostly have the same columns: they keep their names once.
    if (!m_rows.isEmpty() && m_rows.constLast().inserted)
        e.current.shareColumnsWith(m_rows.constLast().current);
    // A row built column by column has room to grow; thousands of them sit here as they are.
    e.current.squeeze();
    e.state = Entry::Current::Own;
    e.inserted = true;
    e.order = m_nextOrder++;
    m_rows.append(std::move(e));
    return size() - 1;
}

// A row read from the store is kept in m_removed so that the save can delete it; an inserted row
// simply disappears.
void RowSet::remove(int i)
{
    Entry e = m_rows.takeAt(i);
    if (!e.inserted)
        m_removed.append(std::move(e));
}

// Removes rows from the end, so each row's index stays valid while it is removed.
void RowSet::clear()
{
    while (!m_rows.isEmpty())
        remove(size() - 1);
}

// Every column is checked before anything is kept, so a bad column adds nothing. A batch with no
// rows is discarded.
void RowSet::appendProduced(ProducedRows rows)
{
    for (const QString& column : std::as_const(rows.columns))
        if (!m_table->column(column))
            throw DataError(
                QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(m_table->name, column));
    if (rows.count > 0)
        m_produced.append(std::move(rows));
}

// The checks run in the order they were added, and the completion runs after all of them.
void RowSet::runCompletion(Database& db)
{
    for (const Completion& check : m_checks)
        check(db, *this);
    if (m_completion)
        m_completion(db, *this);
}

// NextFreeId is called once, when the first new row is met, and later rows take consecutive
// numbers. For example, three new rows with a next free id of 41 get 41, 42 and 43, and any ID
// they already held is overwritten.
void RowSet::numberNewRowsOnSave()
{
    completeOnSave([](Database& db, RowSet& rows) {
        qint64 next = 0;
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows.isNew(i))
                continue;
            if (next == 0)
                next = NextFreeId(db, rows.table().name);
            rows.setValue(i, QStringLiteral("ID"), next++);
        }
    });
}

bool RowSet::hasChanges() const
{
    if (!m_removed.isEmpty() || !m_produced.isEmpty())
        return true;
    for (const Entry& e : m_rows)
        if (e.inserted || !e.changed.isEmpty())
            return true;
    return false;
}

// Changes come in the order deletes, updates, inserts. A delete carries the stored row in both
// places. An update carries the stored row and only the changed values.
QList<RowSet::Change> RowSet::changes() const
{
    QList<Change> out;
    for (const Entry& e : m_removed) {
        const Row stored = storedOf(e);
        out.append({Change::Delete, stored, stored});
    }
    for (const Entry& e : m_rows)
        if (!e.inserted && !e.changed.isEmpty())
            out.append({Change::Update, storedOf(e), Row(e.changed)});
    for (const Entry& e : m_rows)
        if (e.inserted)
            out.append({Change::Insert, Row(), e.current});
    return out;
}

// Inserted rows are dropped, and removed rows come back without edits. Sorting by order puts every
// row back in the place it held when it was read or adopted. Produced batches and completions are
// discarded.
void RowSet::cancel()
{
    QList<Entry> kept;
    kept.reserve(m_rows.size() + m_removed.size());
    for (Entry& e : m_rows) {
        if (e.inserted)
            continue;
        drop(e);
        kept.append(std::move(e));
    }
    for (Entry& e : m_removed) {
        drop(e);
        kept.append(std::move(e));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    m_rows = std::move(kept);
    m_removed.clear();
    m_produced.clear();
    m_completion = nullptr;
    m_checks.clear();
}

// A row with its own up-to-date copy, including an inserted one, becomes the new read row.
// Otherwise the pending edits are merged into saved, so the read row is never copied just to
// record them.
void RowSet::accept()
{
    for (Entry& e : m_rows) {
        if (e.inserted || e.state == Entry::Current::Own) {
            // The row as it stands is the row as stored.
            e.read = e.current;
            e.saved.clear();
            e.state = Entry::Current::SharesRead;
        } else if (e.saved.isEmpty()) {
            // Kept beside the row as read, not merged into a copy of it.
            e.saved = std::move(e.changed);
        } else {
            for (auto it = e.changed.constBegin(); it != e.changed.constEnd(); ++it)
                e.saved.insert(it.key(), it.value());
        }
        e.changed.clear();
        e.inserted = false;
    }
    m_removed.clear();
    m_produced.clear();
    m_completion = nullptr;
    m_checks.clear();
}

} // namespace vorn
