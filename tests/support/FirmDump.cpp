/*
 * Turns a firm's database into a sorted list of text lines so that two states of the data can be
 * compared, and lists how two such dumps differ. DumpFirm takes the firm-scope tables from
 * ScopeTables and AddedTables and leaves out the counters table. dumpTable writes one line per
 * row, and valueText formats each value. The result is sorted, so the order of rows in the
 * database does not matter.
 */
#include "support/FirmDump.h"

#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QDateTime>
#include <algorithm>

namespace vorn::test {

namespace {

// Invalid and null values both print as NULL. Doubles keep 15 significant digits, and dates use
// ISO form, which does not change with the locale.
QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

void dumpTable(Database& db, const TableDef& table, const QStringList& ignored, QStringList& out)
{
    QStringList columns = table.columnNames();
    // An ignored entry matches the table and column joined by a dot, compared case-insensitively.
    columns.removeIf([&](const QString& c) {
        return ignored.contains(table.name + QLatin1Char('.') + c, Qt::CaseInsensitive);
    });
    // Sorted column names keep each line independent of the order of columns in the table
    // definition.
    std::sort(columns.begin(), columns.end());
    for (const Row& r : db.rows(QStringLiteral("SELECT * FROM %1").arg(table.name))) {
        QStringList line{table.name};
        for (const QString& c : columns)
            line << c + QLatin1Char('=') + valueText(r.value(c.toUpper()));
        out << line.join(QLatin1Char('|'));
    }
}

} // namespace

QStringList DumpFirm(Database& db, const QStringList& ignored)
{
    QStringList out;
    QList<const TableDef*> tables = ScopeTables(Scope::Firm);
    for (const TableDef& t : AddedTables())
        if (t.scope == Scope::Firm)
            tables << &t;
    for (const TableDef* t : tables)
        if (t->name.compare(tables::Counters, Qt::CaseInsensitive) != 0)
            dumpTable(db, *t, ignored, out);
    // Sorting the whole dump makes it independent of the order rows are returned in.
    std::sort(out.begin(), out.end());
    return out;
}

QString DumpDifference(const QStringList& before, const QStringList& after)
{
    QStringList lines;
    // Lines are tested for presence, not counted. With before [A, A, B] and after [A, B] no line
    // is listed, and the size check below reports the difference instead.
    for (const QString& l : before)
        if (!after.contains(l))
            lines << QStringLiteral("- ") + l;
    for (const QString& l : after)
        if (!before.contains(l))
            lines << QStringLiteral("+ ") + l;
    // The repeat notice appears only when no line differs.
    if (lines.isEmpty() && before.size() != after.size())
        lines << QStringLiteral("rows repeated: %1 before, %2 after")
                     .arg(before.size())
                     .arg(after.size());
    return lines.join(QLatin1Char('\n'));
}

} // namespace vorn::test
