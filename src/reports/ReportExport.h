#pragma once

#include "reports/ReportLayout.h"
#include "reports/ReportTable.h"

#include <QByteArray>
#include <QString>

namespace vorn {

// Exports write the report's rows, not its drawing: one line per detail row with the values of
// its block's header in front (a block without rows gives one line of its header), so a
// spreadsheet gets one plain table.
enum class ExportFormat
{
    Csv,  // ";" between values, UTF-8 with a byte-order mark, amounts "12345,67"
    Xlsx, // a workbook with numbers and dates as such
    Html, // a UTF-8 page with the title and one table
    Text  // the title and fixed-width columns, UTF-8
};

QList<ReportColumn> ExportColumns(const ReportTable& table);
QList<QVariantList> ExportRows(const ReportTable& table);

QByteArray CsvBytes(const ReportTable& table);
QString HtmlText(const ReportTable& table);
QString PlainText(const ReportTable& table);

// Writes the file; throws DataError when it cannot be written.
void ExportReport(const ReportTable& table, ExportFormat format, const QString& path);
// The same for a report: one with a row source is written batch by batch as it is read (the
// plain text, whose column widths need every row, reads it whole first). Tells how many rows
// and blocks were written.
ReportCount ExportReport(const Report& report, ExportFormat format, const QString& path);

} // namespace vorn
