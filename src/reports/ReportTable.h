#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vorn {

// How a value of a report is shown and exported.
enum class CellKind
{
    Text,
    Amount,  // "### ### ### ##0.00"
    Integer, // a whole number without grouping (years, counts)
    Number,  // rates and coefficients: fixed decimals, decimal comma, no grouping
    Date     // "dd-mm-yyyy"
};

struct ReportColumn
{
    QString name; // the column's title in exports
    CellKind kind = CellKind::Text;
    int decimals = 2; // Number only
};

// One group of a report: the values of its header (an asset of the card) and its detail rows.
// A report without groups has one block whose header is empty.
struct ReportBlock
{
    QVariantList header;
    QList<QVariantList> rows;
};

// What a report's data stage produces: plain values, computed before anything is drawn. The
// pages draw it and the exports write it, so both always carry the same figures. A null value
// is an empty cell.
struct ReportTable
{
    QString title;
    QStringList subtitles;
    QList<ReportColumn> headerColumns; // the values of every block's header
    QList<ReportColumn> columns;       // the values of every detail row
    QList<ReportBlock> blocks;

    qsizetype rowCount() const;
};

// The text a value is shown with: amounts "### ### ### ##0.00", dates "dd-mm-yyyy", numbers
// with their decimals and the decimal comma; a null value gives an empty text.
QString CellText(const ReportColumn& column, const QVariant& value);

// "20,00" for 20 with two decimals: the decimal comma, no grouping, rounded half away from
// zero.
QString FormatNumber(double value, int decimals);

} // namespace vorn
