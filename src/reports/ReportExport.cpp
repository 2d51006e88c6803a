#include "reports/ReportExport.h"

#include "common/Errors.h"
#include "common/Money.h"
#include "common/TextExport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <xlsxwriter.h>

namespace vorn {

namespace {

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Nie można zapisać pliku %1.").arg(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DataError(cannotWrite(path));
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool rightAligned(CellKind kind)
{
    return kind == CellKind::Amount || kind == CellKind::Number || kind == CellKind::Integer;
}

// A value as a spreadsheet reads it from text: amounts and numbers without grouping.
QString csvText(const ReportColumn& column, const QVariant& value)
{
    if (isNull(value))
        return {};
    if (column.kind == CellKind::Amount)
        return FormatAmountEdit(value.toDouble());
    return CellText(column, value);
}

QString csvField(const QString& value)
{
    static const QString special = QStringLiteral(";\"\r\n");
    const QString text = SpreadsheetText(value);
    bool quote = text != text.trimmed();
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QDate dateOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

void writeXlsx(const ReportTable& table, const QString& path)
{
    // The library tells a file it cannot create on the error stream, in English, only when
    // closing the workbook; the file is tried first so the user reads this program's words.
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DataError(cannotWrite(path));
    }
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw DataError(cannotWrite(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Raport");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    format_set_text_wrap(heading);
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd-mm-yyyy");

    lxw_row_t row = 0;
    const QByteArray title = table.title.toUtf8();
    worksheet_write_string(sheet, row++, 0, title.constData(), bold);
    for (const QString& line : table.subtitles) {
        const QByteArray text = line.toUtf8();
        worksheet_write_string(sheet, row++, 0, text.constData(), nullptr);
    }
    ++row;
    const QList<ReportColumn> columns = ExportColumns(table);
    for (int c = 0; c < columns.size(); ++c) {
        const QByteArray name = columns[c].name.toUtf8();
        worksheet_write_string(sheet, row, lxw_col_t(c), name.constData(), heading);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             columns[c].kind == CellKind::Text ? 28 : 15, nullptr);
    }
    ++row;
    for (const QVariantList& values : ExportRows(table)) {
        for (int c = 0; c < columns.size() && c < values.size(); ++c) {
            const QVariant& v = values[c];
            if (isNull(v))
                continue;
            const lxw_col_t col = lxw_col_t(c);
            switch (columns[c].kind) {
            case CellKind::Amount:
                worksheet_write_number(sheet, row, col, RoundAmount(2, v.toDouble()), amount);
                break;
            case CellKind::Integer:
            case CellKind::Number:
                worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                break;
            case CellKind::Date: {
                const QDate d = dateOf(v);
                if (d.isValid()) {
                    lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, row, col, &when, date);
                } else {
                    // A date column may say why there is no date ("BRAK").
                    const QByteArray text = v.toString().toUtf8();
                    worksheet_write_string(sheet, row, col, text.constData(), nullptr);
                }
                break;
            }
            case CellKind::Text: {
                const QByteArray text = v.toString().toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
                break;
            }
            }
        }
        ++row;
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw DataError(cannotWrite(path));
}

} // namespace

QList<ReportColumn> ExportColumns(const ReportTable& table)
{
    return table.headerColumns + table.columns;
}

QList<QVariantList> ExportRows(const ReportTable& table)
{
    QList<QVariantList> out;
    out.reserve(table.rowCount() + table.blocks.size());
    for (const ReportBlock& block : table.blocks) {
        QVariantList header = block.header;
        while (header.size() < table.headerColumns.size())
            header.append(QVariant());
        if (block.rows.isEmpty()) {
            if (table.headerColumns.isEmpty())
                continue;
            QVariantList line = header;
            for (int i = 0; i < table.columns.size(); ++i)
                line.append(QVariant());
            out.append(line);
        }
        for (const QVariantList& row : block.rows)
            out.append(header + row);
    }
    return out;
}

QByteArray CsvBytes(const ReportTable& table)
{
    const QList<ReportColumn> columns = ExportColumns(table);
    QStringList lines;
    QStringList names;
    for (const ReportColumn& c : columns)
        names << csvField(c.name);
    lines << names.join(QLatin1Char(';'));
    for (const QVariantList& values : ExportRows(table)) {
        QStringList fields;
        for (int c = 0; c < columns.size(); ++c)
            fields << csvField(csvText(columns[c], c < values.size() ? values[c] : QVariant()));
        lines << fields.join(QLatin1Char(';'));
    }
    return QByteArray("\xEF\xBB\xBF") +
           (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QString HtmlText(const ReportTable& table)
{
    const QList<ReportColumn> columns = ExportColumns(table);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta "
                                  "charset=\"utf-8\">\n<title>") +
                   table.title.toHtmlEscaped() +
                   QStringLiteral("</title>\n<style>table{border-collapse:collapse}"
                                  "td,th{border:1px solid #888;padding:2px 4px}"
                                  ".n{text-align:right;white-space:nowrap}</style>\n"
                                  "</head>\n<body>\n<h1>") +
                   table.title.toHtmlEscaped() + QStringLiteral("</h1>\n");
    for (const QString& line : table.subtitles)
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>\n");
    html += QStringLiteral("<table>\n<tr>");
    for (const ReportColumn& c : columns)
        html += QStringLiteral("<th>") + c.name.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const QVariantList& values : ExportRows(table)) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns.size(); ++c) {
            const QString text = CellText(columns[c], c < values.size() ? values[c] : QVariant());
            html += (rightAligned(columns[c].kind) ? QStringLiteral("<td class=\"n\">")
                                                   : QStringLiteral("<td>")) +
                    text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

QString PlainText(const ReportTable& table)
{
    const QList<ReportColumn> columns = ExportColumns(table);
    const QList<QVariantList> rows = ExportRows(table);
    QList<QStringList> cells;
    QList<qsizetype> widths;
    for (const ReportColumn& c : columns)
        widths << c.name.size();
    for (const QVariantList& values : rows) {
        QStringList line;
        for (int c = 0; c < columns.size(); ++c) {
            line << CellText(columns[c], c < values.size() ? values[c] : QVariant());
            widths[c] = std::max(widths[c], line.last().size());
        }
        cells << line;
    }
    const auto format = [&](const QStringList& line, bool titles) {
        QStringList out;
        for (int c = 0; c < columns.size(); ++c)
            out << (!titles && rightAligned(columns[c].kind) ? line[c].rightJustified(widths[c])
                                                             : line[c].leftJustified(widths[c]));
        QString text = out.join(QStringLiteral("  "));
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    QStringList lines{table.title};
    lines += table.subtitles;
    lines << QString();
    QStringList names;
    for (const ReportColumn& c : columns)
        names << c.name;
    lines << format(names, true);
    qsizetype total = 2 * std::max<qsizetype>(0, columns.size() - 1);
    for (qsizetype w : widths)
        total += w;
    lines << QString(total, QLatin1Char('-'));
    for (const QStringList& line : cells)
        lines << format(line, false);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void ExportReport(const ReportTable& table, ExportFormat format, const QString& path)
{
    switch (format) {
    case ExportFormat::Csv:
        writeFile(path, CsvBytes(table));
        return;
    case ExportFormat::Html:
        writeFile(path, HtmlText(table).toUtf8());
        return;
    case ExportFormat::Text:
        writeFile(path, PlainText(table).toUtf8());
        return;
    case ExportFormat::Xlsx:
        writeXlsx(table, path);
        return;
    }
}

} // namespace vorn
