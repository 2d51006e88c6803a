#include "reports/ReportQueries.h"

#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QStringList>

namespace vorn {

namespace {

constexpr qsizetype kChunk = 500;

template <typename F> void inChunks(const QList<qint64>& ids, F&& f)
{
    for (qsizetype i = 0; i < ids.size(); i += kChunk)
        f(ids.mid(i, kChunk));
}

} // namespace

QString IdList(const QList<qint64>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

QHash<qint64, Row> ReadAssets(Database& db, const QList<qint64>& ids, const QString& columns)
{
    QHash<qint64, Row> out;
    const TableDef* table = FindTable(tables::Assets);
    inChunks(ids, [&](const QList<qint64>& chunk) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID IN (%3)")
                                .arg(columns, tables::Assets, IdList(chunk));
        for (const Row& row : db.rows(sql, {}, table))
            out.insert(row.integer(QStringLiteral("ID")), row);
    });
    return out;
}

QHash<qint64, QList<Row>> ReadEvents(Database& db, const QList<qint64>& ids,
                                     const QList<int>& types, const QString& columns)
{
    QHash<qint64, QList<Row>> out;
    const TableDef* table = FindTable(tables::Events);
    QStringList typeList;
    for (int t : types)
        typeList << QString::number(t);
    inChunks(ids, [&](const QList<qint64>& chunk) {
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE ID_SRODKA IN (%3) AND TYP IN (%4) ORDER BY ID")
                .arg(columns, tables::Events, IdList(chunk), typeList.join(QLatin1Char(',')));
        for (const Row& row : db.rows(sql, {}, table))
            out[row.integer(QStringLiteral("ID_SRODKA"))].append(row);
    });
    return out;
}

} // namespace vorn
