#include "reports/ReportQueries.h"

#include "common/Domain.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QStringList>
#include <algorithm>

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

QHash<qint64, QList<Row>> ReadPlanRows(Database& db, const QList<qint64>& ids, Kind kind)
{
    QHash<qint64, QList<Row>> out;
    const TableDef* table = FindTable(tables::PlanRows);
    const QString code(kind == Kind::Book ? kBookKind : kTaxKind);
    inChunks(ids, [&](const QList<qint64>& chunk) {
        const QString sql =
            QStringLiteral("SELECT ID, ID_SRODKA, ROK, MIESIAC, KWOTA, RODZAJ_AMORT, UMORZENIE, "
                           "ID_WYDARZENIE FROM %1 WHERE ID_SRODKA IN (%2) AND RODZAJ_AMORT = :k "
                           "ORDER BY ID_SRODKA, ROK, MIESIAC, ID")
                .arg(tables::PlanRows, IdList(chunk));
        for (const Row& row : db.rows(sql, {{QStringLiteral("k"), code}}, table))
            out[row.integer(QStringLiteral("ID_SRODKA"))].append(row);
    });
    return out;
}

QString RegisterSortColumn(const QString& sortColumn)
{
    // Only a column of the register may order a report; anything else keeps identifier order.
    const QString sort = sortColumn.trimmed().toUpper();
    return !sort.isEmpty() && FindTable(tables::Assets)->column(sort) ? sort : QString();
}

void SortAssetRows(QList<Row>& assets, const QString& column, bool descending)
{
    const auto less = [&](const Row& a, const Row& b) {
        const QVariant x = a.value(column), y = b.value(column);
        const bool xNull = a.isNull(column), yNull = b.isNull(column);
        int order = 0;
        if (xNull || yNull)
            order = int(!xNull) - int(!yNull);
        else if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            order = QString::localeAwareCompare(x.toString(), y.toString());
        else {
            const QPartialOrdering o = QVariant::compare(x, y);
            order = o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
        }
        if (descending)
            order = -order;
        if (order != 0)
            return order < 0;
        return a.integer(QStringLiteral("ID")) < b.integer(QStringLiteral("ID"));
    };
    std::stable_sort(assets.begin(), assets.end(), less);
}

} // namespace vorn
