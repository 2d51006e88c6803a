#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vorn {

// One record of a table, its values keyed by the table's column names (upper case, as the
// schema writes them: WART_ZAKT, DATA_NABYCIA). A column that is absent or holds a null
// QVariant is null. Typed getters give the column's value or the stated default when null.
class Row
{
public:
    Row() = default;
    explicit Row(QVariantMap values) : m_values(std::move(values)) {}

    bool has(const QString& column) const { return m_values.contains(column); }
    bool isNull(const QString& column) const { return !held(column); }
    QVariant value(const QString& column) const { return m_values.value(column); }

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

    void set(const QString& column, const QVariant& value) { m_values.insert(column, value); }
    void setNull(const QString& column) { m_values.insert(column, QVariant()); }

    const QVariantMap& values() const { return m_values; }
    QStringList columns() const { return m_values.keys(); }
    bool operator==(const Row& other) const { return m_values == other.m_values; }

private:
    // The column's value when it holds one; null otherwise. One look-up serves both the
    // null test and the value.
    const QVariant* held(const QString& column) const
    {
        const auto it = m_values.constFind(column);
        return it == m_values.constEnd() || !it->isValid() || it->isNull() ? nullptr : &*it;
    }

    QVariantMap m_values;
};

} // namespace vorn
