/*
 * Keeps a Row as two parallel lists: a sorted, possibly shared RowColumns list of names and a list
 * of values at the same positions. Lookups binary-search the names. set detaches shared names
 * before inserting a column, so rows that share a list never see each other's new columns.
 * shareColumnsWith merges equal lists back into one.
 */
#include "common/Row.h"

#include <algorithm>

namespace vorn {

qsizetype RowColumns::find(const QString& column) const
{
    const auto it = std::lower_bound(names.cbegin(), names.cend(), column);
    const qsizetype at = it - names.cbegin();
    // Example: with names [A, C], find("B") lands at 1 and returns -2, which set turns back into
    // position 1 with -1 - i.
    return it != names.cend() && *it == column ? at : -1 - at;
}

Row::Row(const QVariantMap& values)
{
    // An empty map leaves m_columns null, and find then answers -1 for every column.
    if (values.isEmpty())
        return;
    m_columns = new RowColumns;
    // A QVariantMap gives its keys and values in the same sorted key order, so the two lists line
    // up.
    m_columns->names = values.keys();
    m_values = values.values();
}

Row::Row(QExplicitlySharedDataPointer<RowColumns> columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

void Row::set(const QString& column, const QVariant& value)
{
    const qsizetype i = find(column);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    if (!m_columns)
        m_columns = new RowColumns;
    else
        m_columns.detach();
    const qsizetype at = -1 - i;
    m_columns->names.insert(at, column);
    m_values.insert(at, value);
}

QVariantMap Row::values() const
{
    QVariantMap out;
    for (auto it = constBegin(); it != constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

bool Row::operator==(const Row& other) const
{
    if (m_values.size() != other.m_values.size())
        return false;
    if (m_values.isEmpty())
        return true;
    // Rows sharing one list skip comparing names; otherwise the name lists must match exactly.
    if (m_columns != other.m_columns && m_columns->names != other.m_columns->names)
        return false;
    return m_values == other.m_values;
}

void Row::shareColumnsWith(const Row& other)
{
    if (m_columns == other.m_columns || !m_columns || !other.m_columns)
        return;
    if (m_columns->names == other.m_columns->names)
        m_columns = other.m_columns;
}

} // namespace vorn
