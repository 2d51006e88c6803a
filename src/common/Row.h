#pragma once

#include <QDate>
#include <QDateTime>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace vorn {

// The column names of a row, sorted. Rows read by one query, or added one after another with
// the same columns, share one list: an operation that holds a hundred thousand rows keeps
// their names once, and each row only its values.
class RowColumns : public QSharedData
{
public:
    QStringList names;

    // Position of the column, or where it would go (negative: -1 - position) when absent.
    qsizetype find(const QString& column) const;
};

// One record of a table, its values keyed by the table's column names (upper case, as the
// schema writes them: WART_ZAKT, DATA_NABYCIA). A column that is absent or holds a null
// QVariant is null. Typed getters give the column's value or the stated default when null.
// The columns are kept sorted by name, as a map would keep them.
class Row
{
public:
    Row() = default;
    explicit Row(const QVariantMap& values);
    // A row of the given columns (sorted, shared with other rows) and their values in order.
    Row(QExplicitlySharedDataPointer<RowColumns> columns, QVariantList values);

    bool has(const QString& column) const { return find(column) >= 0; }
    bool isNull(const QString& column) const { return !held(column); }
    QVariant value(const QString& column) const
    {
        const qsizetype i = find(column);
        return i >= 0 ? m_values.at(i) : QVariant();
    }

    double num(const QString& column, double fallback = 0.0) const
    {
        const QVariant* v = held(column);
        return v ? v->toDouble() : fallback;
    }
    qint64 integer(const QString& column, qint64 fallback = 0) const
    {
        const QVariant* v = held(column);
        return v ? v->toLongLong() : fallback;
    }
    QString str(const QString& column) const
    {
        const QVariant* v = held(column);
        return v ? v->toString() : QString();
    }
    QChar chr(const QString& column) const
    {
        const QString s = str(column);
        return s.isEmpty() ? QChar() : s.at(0);
    }
    QDate date(const QString& column) const
    {
        const QVariant* v = held(column);
        if (!v)
            return {};
        if (v->typeId() == QMetaType::QDateTime)
            return v->toDateTime().date();
        if (v->typeId() == QMetaType::QString)
            return QDate::fromString(v->toString().left(10), Qt::ISODate);
        return v->toDate();
    }

    void set(const QString& column, const QVariant& value);
    void setNull(const QString& column) { set(column, QVariant()); }

    qsizetype count() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    // The columns and values as a map (a copy).
    QVariantMap values() const;
    QStringList columns() const { return m_columns ? m_columns->names : QStringList(); }
    bool operator==(const Row& other) const;

    // Takes the other row's list of names when it has the same columns, so that rows built
    // one by one share it as read rows do.
    void shareColumnsWith(const Row& other);
    // Gives back the room its values grew into while columns were set one by one: for a row
    // built whole that thousands more like it will sit beside.
    void squeeze() { m_values.squeeze(); }

    // The columns in their order, as a map's iterator walks them.
    class const_iterator
    {
    public:
        const_iterator(const Row* row, qsizetype i) : m_row(row), m_i(i) {}
        const QString& key() const { return m_row->m_columns->names.at(m_i); }
        const QVariant& value() const { return m_row->m_values.at(m_i); }
        const QVariant& operator*() const { return value(); }
        const QVariant* operator->() const { return &value(); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
        bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

    private:
        const Row* m_row;
        qsizetype m_i;
    };
    const_iterator constBegin() const { return {this, 0}; }
    const_iterator constEnd() const { return {this, m_values.size()}; }
    const_iterator begin() const { return constBegin(); }
    const_iterator end() const { return constEnd(); }
    const_iterator constFind(const QString& column) const
    {
        const qsizetype i = find(column);
        return i >= 0 ? const_iterator(this, i) : constEnd();
    }

private:
    qsizetype find(const QString& column) const { return m_columns ? m_columns->find(column) : -1; }
    // The column's value when it holds one; null otherwise. One look-up serves both the
    // null test and the value.
    const QVariant* held(const QString& column) const
    {
        const qsizetype i = find(column);
        if (i < 0)
            return nullptr;
        const QVariant& v = m_values.at(i);
        return !v.isValid() || v.isNull() ? nullptr : &v;
    }

    QExplicitlySharedDataPointer<RowColumns> m_columns;
    QVariantList m_values;
};

} // namespace vorn
