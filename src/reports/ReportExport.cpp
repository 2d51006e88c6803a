/*
 * Writes a report's table to a file as CSV, HTML, plain text or an XLSX workbook. Every format
 * flattens the table the same way: ExportColumns puts the block header columns before the row
 * columns, and ExportRows prefixes each row with its block's header. For a report with a row
 * source, forEachBatch pulls one batch of blocks at a time, and the CSV, HTML and XLSX writers
 * write each batch before asking for the next. Plain text first gathers the whole table, because
 * its column widths depend on every row. A write failure throws DataError with a message naming
 * the path.
 */
#include "reports/ReportExport.h"

#include "common/Errors.h"
#include "common/Money.h"
#include "common/TextExport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <xlsxwriter.h>

#include <functional>
#include <utility>

namespace vorn {

namespace {

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Nie można zapisać pliku %1.").arg(path);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any earlier file as it was.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DataError(cannotWrite(path));
}

bool isNull(const QVariant& v)
{
    // An invalid and a null QVariant both count as an empty cell.
    return !v.isValid() || v.isNull();
}

bool rightAligned(CellKind kind)
{
    return kind == CellKind::Amount || kind == CellKind::Number || kind == CellKind::Integer;
}

// A value as a spreadsheet reads it from text: amounts and numbers without grouping.
QString csvText(const ReportColumn& column, const QVariant& value)
{
    // An empty value gives an empty field. Amounts use FormatAmountEdit, without grouping, so a
    // spreadsheet reads them as numbers; other kinds use CellText.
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
    // A field is quoted when it has leading or trailing whitespace or contains a semicolon, quote,
    // CR or LF. Inside quotes each quote is doubled, so a"b is written as "a""b".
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
    // A datetime value keeps only its date.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// A workbook written row by row in the library's constant-memory mode: each row goes to the
// file as it is written, so a long report is never held whole.
class XlsxFile
{
public:
    // Lays out the sheet: the title in bold on row 0, one row per subtitle, an empty row, then the
    // bold, wrapped column names. With two subtitles the names fall on row 4 and data starts on
    // row 5. Text columns are 28 characters wide, all others 15.
    XlsxFile(const QString& path, const ReportTable& table) : m_path(path)
    {
        // The library tells a file it cannot create on the error stream, in English, only when
        // closing the workbook; the file is tried first so the user reads this program's words.
        {
            QFile probe(path);
            // Truncate empties any existing file at the path before the workbook is written.
            if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw DataError(cannotWrite(path));
        }
        const QByteArray file = path.toUtf8();
        lxw_workbook_options options{};
        // In constant-memory mode rows must be written in increasing order, which the constructor
        // and add() keep by only ever advancing m_row.
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(file.constData(), &options);
        if (!m_book)
            throw DataError(cannotWrite(path));
        m_sheet = workbook_add_worksheet(m_book, "Raport");
        lxw_format* bold = workbook_add_format(m_book);
        format_set_bold(bold);
        lxw_format* heading = workbook_add_format(m_book);
        format_set_bold(heading);
        format_set_text_wrap(heading);
        m_amount = workbook_add_format(m_book);
        format_set_num_format(m_amount, "#,##0.00");
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd-mm-yyyy");

        m_columns = ExportColumns(table);
        for (int c = 0; c < m_columns.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                 m_columns[c].kind == CellKind::Text ? 28 : 15, nullptr);
        text(0, table.title, bold);
        ++m_row;
        for (const QString& line : table.subtitles) {
            text(0, line, nullptr);
            ++m_row;
        }
        ++m_row;
        for (int c = 0; c < m_columns.size(); ++c)
            text(lxw_col_t(c), m_columns[c].name, heading);
        ++m_row;
    }
    ~XlsxFile()
    {
        // Closes a workbook left open when an exception stopped the export before close(); the
        // close result is ignored here.
        if (m_book)
            workbook_close(m_book);
    }
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    void add(const QList<QVariantList>& rows)
    {
        // Null cells are left unwritten, and cells beyond the shorter of columns and values are
        // dropped. m_row advances for every row, even an empty one.
        for (const QVariantList& values : rows) {
            for (int c = 0; c < m_columns.size() && c < values.size(); ++c)
                if (!isNull(values[c]))
                    cell(lxw_col_t(c), m_columns[c].kind, values[c]);
            ++m_row;
        }
    }

    void close()
    {
        // m_book is cleared first so the destructor never closes the workbook a second time, even
        // when this close fails.
        lxw_workbook* book = std::exchange(m_book, nullptr);
        if (workbook_close(book) != LXW_NO_ERROR)
            throw DataError(cannotWrite(m_path));
    }

private:
    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_amount = nullptr;
    lxw_format* m_date = nullptr;
    QList<ReportColumn> m_columns;
    lxw_row_t m_row = 0;

    void text(lxw_col_t col, const QString& value, lxw_format* format)
    {
        const QByteArray bytes = value.toUtf8();
        worksheet_write_string(m_sheet, m_row, col, bytes.constData(), format);
    }

    void cell(lxw_col_t col, CellKind kind, const QVariant& v)
    {
        switch (kind) {
        case CellKind::Amount:
            // Amounts are rounded to two decimals before writing and displayed with grouping by
            // the #,##0.00 format.
            worksheet_write_number(m_sheet, m_row, col, RoundAmount(2, v.toDouble()), m_amount);
            return;
        case CellKind::Integer:
        case CellKind::Number:
            worksheet_write_number(m_sheet, m_row, col, v.toDouble(), nullptr);
            return;
        case CellKind::Date: {
            const QDate d = dateOf(v);
            if (d.isValid()) {
                // Written as a spreadsheet date at midnight and shown as dd-mm-yyyy.
                lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
                worksheet_write_datetime(m_sheet, m_row, col, &when, m_date);
            } else {
                // A date column may say why there is no date ("BRAK").
                text(col, v.toString(), nullptr);
            }
            return;
        }
        case CellKind::Text:
            text(col, v.toString(), nullptr);
            return;
        }
    }
};

// A value missing from the end of a short row becomes an empty field; each line ends in CR LF and
// is encoded as UTF-8.
QByteArray csvLine(const QList<ReportColumn>& columns, const QVariantList& values)
{
    QStringList fields;
    for (int c = 0; c < columns.size(); ++c)
        fields << csvField(csvText(columns[c], c < values.size() ? values[c] : QVariant()));
    return (fields.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray csvHead(const QList<ReportColumn>& columns)
{
    QStringList names;
    for (const ReportColumn& c : columns)
        names << csvField(c.name);
    // The UTF-8 byte order mark leads the file, so it goes before the header line only.
    return QByteArray("\xEF\xBB\xBF") +
           (names.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
}

// Leaves the table element open after its header row. htmlRows adds the rows and kHtmlEnd closes
// it, so a streamed export writes the three in that order.
QString htmlHead(const ReportTable& table)
{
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
    for (const ReportColumn& c : ExportColumns(table))
        html += QStringLiteral("<th>") + c.name.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    return html;
}

// Cells use CellText, unlike CSV; columns of amounts, numbers and integers get class n, which the
// style in htmlHead right-aligns.
QString htmlRows(const ReportTable& table)
{
    const QList<ReportColumn> columns = ExportColumns(table);
    QString html;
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
    return html;
}

const QString kHtmlEnd = QStringLiteral("</table>\n</body>\n</html>\n");

// Gives `write` the report's table with each batch of rows in turn; a report without a row
// source is one batch.
ReportCount forEachBatch(const Report& report, const std::function<void(const ReportTable&)>& write)
{
    // part keeps the title, subtitles and columns of the report's table, with its blocks replaced
    // by each batch in turn. The pass ends on the first empty batch, and rows and blocks are
    // counted as they are handed to write.
    ReportCount count;
    const auto add = [&](const ReportTable& part) {
        count.rows += part.rowCount();
        count.blocks += part.blocks.size();
        write(part);
    };
    if (!report.rows) {
        add(report.table);
        return count;
    }
    ReportTable part = report.table;
    part.blocks.clear();
    // The source is called once, so the whole export runs in a single pass over its rows.
    const std::unique_ptr<ReportRows> rows = report.rows();
    for (QList<ReportBlock> batch = rows->next(); !batch.isEmpty(); batch = rows->next()) {
        part.blocks = std::move(batch);
        add(part);
    }
    return count;
}

class StreamFile
{
public:
    explicit StreamFile(const QString& path) : m_file(path), m_path(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw DataError(cannotWrite(path));
    }
    void write(const QByteArray& bytes)
    {
        if (m_file.write(bytes) != bytes.size())
            throw DataError(cannotWrite(m_path));
    }
    void commit()
    {
        if (!m_file.commit())
            throw DataError(cannotWrite(m_path));
    }

private:
    // If an exception leaves commit uncalled, QSaveFile discards what was written and the target
    // is not changed.
    QSaveFile m_file;
    QString m_path;
};

// The whole table of a report, for the plain text whose column widths need every row.
ReportTable wholeTable(const Report& report)
{
    // Appends every batch's blocks to a copy of the table, so the whole report is held at once.
    ReportTable table = report.table;
    if (report.rows)
        forEachBatch(report, [&](const ReportTable& part) { AppendBatch(table, part.blocks); });
    return table;
}

} // namespace

QList<ReportColumn> ExportColumns(const ReportTable& table)
{
    return table.headerColumns + table.columns;
}

QList<QVariantList> ExportRows(const ReportTable& table)
{
    QList<QVariantList> out;
    // Reserves one line per row plus one per block, enough for the lines of empty blocks.
    out.reserve(table.rowCount() + table.blocks.size());
    for (const ReportBlock& block : table.blocks) {
        QVariantList header = block.header;
        // A short block header is padded with nulls so each row's own values start at the first
        // row column.
        while (header.size() < table.headerColumns.size())
            header.append(QVariant());
        // A block without rows still gives one line: its header followed by empty cells. For
        // example, header [A] and three row columns give [A, null, null, null]. Without header
        // columns that line would be all empty, so it is left out.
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

// Builds the whole CSV in memory, unlike the streaming CSV export below.
QByteArray CsvBytes(const ReportTable& table)
{
    const QList<ReportColumn> columns = ExportColumns(table);
    QByteArray bytes = csvHead(columns);
    for (const QVariantList& values : ExportRows(table))
        bytes += csvLine(columns, values);
    return bytes;
}

QString HtmlText(const ReportTable& table)
{
    return htmlHead(table) + htmlRows(table) + kHtmlEnd;
}

// Each column is as wide as its longest name or cell. Column names are always left-justified;
// cells of amount, number and integer columns are right-justified.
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
        // Trailing spaces, such as those padding a left-justified last column, are removed.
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
    // The rule spans the widths plus two characters per gap; widths 4 and 6 give 4 + 2 + 6 = 12
    // dashes.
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
    // Wraps the table in a report without a row source, so it is written as a single batch.
    ExportReport(Report{table, nullptr, {}}, format, path);
}

ReportCount ExportReport(const Report& report, ExportFormat format, const QString& path)
{
    const QList<ReportColumn> columns = ExportColumns(report.table);
    switch (format) {
    // CSV and HTML stream batch by batch into a QSaveFile and commit only after the last batch, so
    // a failure midway leaves an earlier file in place.
    case ExportFormat::Csv: {
        StreamFile file(path);
        file.write(csvHead(columns));
        const ReportCount count = forEachBatch(report, [&](const ReportTable& part) {
            for (const QVariantList& values : ExportRows(part))
                file.write(csvLine(columns, values));
        });
        file.commit();
        return count;
    }
    case ExportFormat::Html: {
        StreamFile file(path);
        file.write(htmlHead(report.table).toUtf8());
        const ReportCount count = forEachBatch(
            report, [&](const ReportTable& part) { file.write(htmlRows(part).toUtf8()); });
        file.write(kHtmlEnd.toUtf8());
        file.commit();
        return count;
    }
    case ExportFormat::Text: {
        // The counts come from the gathered table, since plain text is written in one piece.
        const ReportTable table = wholeTable(report);
        writeFile(path, PlainText(table).toUtf8());
        return {table.rowCount(), table.blocks.size()};
    }
    case ExportFormat::Xlsx: {
        // The workbook takes each batch as it comes; close() raises the write failure the library
        // reports only on closing.
        XlsxFile file(path, report.table);
        const ReportCount count =
            forEachBatch(report, [&](const ReportTable& part) { file.add(ExportRows(part)); });
        file.close();
        return count;
    }
    }
    // Reached only for a value outside the listed formats, with no file written.
    return {};
}

} // namespace vorn
