/*
 * Counts detail rows across all blocks and turns report values into display text according to each
 * column's kind.
 */
#include "reports/ReportTable.h"

#include "common/Dates.h"
#include "common/Money.h"

#include <QDate>
#include <QDateTime>

namespace vorn {

qsizetype ReportTable::rowCount() const
{
    qsizetype n = 0;
    for (const ReportBlock& b : blocks)
        n += b.rows.size();
    return n;
}

QString FormatNumber(double value, int decimals)
{
    // Adding zero turns a negative zero into a plain one: no "-0,00".
    const double rounded = RoundAmount(decimals, value) + 0.0;
    // A negative decimal count is shown with no decimal places; for example 1234.5 with one
    // decimal gives "1234.5" and then "1234,5".
    QString text = QString::number(rounded, 'f', decimals < 0 ? 0 : decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString CellText(const ReportColumn& column, const QVariant& value)
{
    // Invalid and null values give an empty cell for every kind.
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.kind) {
    case CellKind::Amount:
        return FormatAmount(value.toDouble());
    case CellKind::Integer:
        return QString::number(value.toLongLong());
    case CellKind::Number:
        return FormatNumber(value.toDouble(), column.decimals);
    case CellKind::Date: {
        // A date-time shows only its date; a value that does not give a valid date is shown as its
        // own text.
        const QDate d =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        return d.isValid() ? FormatDate(d) : value.toString();
    }
    case CellKind::Text:
        break;
    }
    // Only text cells reach this line and show the value's own string form.
    return value.toString();
}

} // namespace vorn
