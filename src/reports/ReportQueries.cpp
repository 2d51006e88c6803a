/*
 * Reads report data from the register in batches of at most 500 identifiers per statement and
 * orders assets by a register column. ReadAssets, ReadEvents and ReadPlanRows bind each chunk's
 * identifiers and merge the results into hashes keyed by asset ID. RegisterSortColumn checks a
 * sort column against the asset table. Then either OrderedAssetIds sorts identifiers by reading
 * only that column, or WithSortColumn adds it to the columns read and OrderedAssetRows sorts the
 * rows. Both orderings put empty values first, compare texts by the user's locale and break ties
 * by ID.
 */
#include "reports/ReportQueries.h"

#include "common/Domain.h"
#include "operations/PlanAssets.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QCollator>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// Identifiers bound per statement; a list of 1201 gives chunks of 500, 500 and 201.
constexpr qsizetype kChunk = 500;

template <typename F> void inChunks(const QList<qint64>& ids, F&& f)
{
    // An empty list never calls f, so the readers return empty hashes without running a statement.
    for (qsizetype i = 0; i < ids.size(); i += kChunk)
        f(ids.mid(i, kChunk));
}

} // namespace

// Joins the numbers with commas; for example {3, 7, 12} gives "3,7,12".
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
        QVariantMap params;
        // IdParameters returns the text placed inside IN (...) and adds the chunk's bound values
        // to params.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID IN (%3)")
                                .arg(columns, tables::Assets, IdParameters(chunk, &params));
        // Rows are keyed by ID, so an identifier listed more than once still gives one entry.
        for (const Row& row : db.rows(sql, params, table))
            out.insert(row.integer(QStringLiteral("ID")), row);
    });
    return out;
}

QHash<qint64, QList<Row>> ReadEvents(Database& db, const QList<qint64>& ids,
                                     const QList<int>& types, const QString& columns)
{
    QHash<qint64, QList<Row>> out;
    const TableDef* table = FindTable(tables::Events);
    // The types are numbers written into the statement as text, while the identifiers are bound.
    QStringList typeList;
    for (int t : types)
        typeList << QString::number(t);
    inChunks(ids, [&](const QList<qint64>& chunk) {
        QVariantMap params;
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE ID_SRODKA IN (%3) AND TYP IN (%4) ORDER BY ID")
                .arg(columns, tables::Events, IdParameters(chunk, &params),
                     typeList.join(QLatin1Char(',')));
        // All of an asset's events come from the chunk holding its identifier, already ordered by
        // ID there, so appending keeps them in that order.
        for (const Row& row : db.rows(sql, params, table))
            out[row.integer(QStringLiteral("ID_SRODKA"))].append(row);
    });
    return out;
}

QHash<qint64, QList<Row>> ReadPlanRows(Database& db, const QList<qint64>& ids, Kind kind)
{
    QHash<qint64, QList<Row>> out;
    const TableDef* table = FindTable(tables::PlanRows);
    // The kind's code is bound as :k next to the chunk's identifier parameters.
    const QString code(kind == Kind::Book ? kBookKind : kTaxKind);
    inChunks(ids, [&](const QList<qint64>& chunk) {
        QVariantMap params{{QStringLiteral("k"), code}};
        const QString sql =
            QStringLiteral("SELECT ID, ID_SRODKA, ROK, MIESIAC, KWOTA, RODZAJ_AMORT, UMORZENIE, "
                           "ID_WYDARZENIE FROM %1 WHERE ID_SRODKA IN (%2) AND RODZAJ_AMORT = :k "
                           "ORDER BY ID_SRODKA, ROK, MIESIAC, ID")
                .arg(tables::PlanRows, IdParameters(chunk, &params));
        // The statement orders by asset, year, month and ID, so each asset's list is appended in
        // period order.
        for (const Row& row : db.rows(sql, params, table))
            out[row.integer(QStringLiteral("ID_SRODKA"))].append(row);
    });
    return out;
}

QString RegisterSortColumn(const QString& sortColumn)
{
    // Only a column of the register may order a report; anything else keeps identifier order.
    const QString sort = sortColumn.trimmed().toUpper();
    // The name is trimmed and upper-cased before the lookup, so " id " becomes "ID"; a name the
    // asset table lacks gives an empty result.
    return !sort.isEmpty() && FindTable(tables::Assets)->column(sort) ? sort : QString();
}

void SortAssetRows(QList<Row>& assets, const QString& column, bool descending)
{
    // Empty values sort first: order is -1 when only a is null, 1 when only b is null, 0 when both
    // are. If either side is a string, both are compared as text in the user's locale; otherwise
    // QVariant::compare decides, and values it cannot order count as equal.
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
        // Negating also moves empty values to the end. Ties still fall back to ascending ID, so
        // equal values keep the same order in both directions.
        if (descending)
            order = -order;
        if (order != 0)
            return order < 0;
        return a.integer(QStringLiteral("ID")) < b.integer(QStringLiteral("ID"));
    };
    std::stable_sort(assets.begin(), assets.end(), less);
}

namespace {

// One asset's value of the sort column; a text's key of the user's language in `keys`.
struct SortEntry
{
    qint64 id = 0;
    QVariant value; // null: none
    // Index into `keys` of this value's collator key; -1 for empty and non-text values.
    qsizetype key = -1;
};

std::vector<SortEntry> readSortEntries(Database& db, const QList<qint64>& ids, const QString& sort,
                                       std::vector<QCollatorSortKey>& keys)
{
    const ColumnType type = FindTable(tables::Assets)->column(sort)->type;
    // Rows whose identifiers were not asked for are dropped by checking them against this set.
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    const QCollator collator; // as QString::localeAwareCompare
    std::vector<SortEntry> entries;
    entries.reserve(ids.size());
    inChunks(ids, [&](const QList<qint64>& chunk) {
        QVariantMap params;
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3")
                .arg(sort, tables::Assets, IdCondition(QStringLiteral("ID"), chunk, &params)),
            params);
        while (q.next()) {
            SortEntry e;
            e.id = q.value(0).toLongLong();
            if (!wanted.contains(e.id))
                continue; // between the identifiers of a range
            // The dialect converts the stored value to the column's type; null or invalid results
            // become an invalid QVariant, which the ordering treats as empty.
            e.value = db.dialect().fromDb(q.value(1), type);
            if (e.value.isNull() || !e.value.isValid())
                e.value = QVariant();
            else if (e.value.typeId() == QMetaType::QString) {
                // Each text's collator key is built once here, so the sort compares prepared keys
                // instead of collating the strings at every comparison.
                e.key = qsizetype(keys.size());
                keys.push_back(collator.sortKey(e.value.toString()));
            }
            entries.push_back(std::move(e));
        }
    });
    return entries;
}

} // namespace

QList<qint64> OrderedAssetIds(Database& db, const QList<qint64>& ids, const QString& sort,
                              bool descending)
{
    // Sorting and removing duplicates gives each asset one entry. Identifiers the register lacks
    // yield no row and are left out of the result.
    QList<qint64> unique = ids;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    std::vector<QCollatorSortKey> keys;
    std::vector<SortEntry> entries = readSortEntries(db, unique, sort, keys);
    const auto less = [&](const SortEntry& a, const SortEntry& b) {
        const bool aNull = !a.value.isValid(), bNull = !b.value.isValid();
        int order = 0;
        if (aNull || bNull)
            order = int(!aNull) - int(!bNull);
        else if (a.key >= 0 && b.key >= 0)
            order = keys[std::size_t(a.key)].compare(keys[std::size_t(b.key)]);
        else if (a.key >= 0 || b.key >= 0)
            order = QString::localeAwareCompare(a.value.toString(), b.value.toString());
        else {
            const QPartialOrdering o = QVariant::compare(a.value, b.value);
            order = o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
        }
        if (descending)
            order = -order;
        if (order != 0)
            return order < 0;
        return a.id < b.id;
    };
    // After the duplicates were removed each ID is unique, so the ID tie-break makes the order
    // total and std::sort needs no stability.
    std::sort(entries.begin(), entries.end(), less);
    QList<qint64> out;
    out.reserve(qsizetype(entries.size()));
    for (const SortEntry& e : entries)
        out << e.id;
    return out;
}

QString WithSortColumn(const QString& columns, const QString& sort)
{
    // For example ("ID, NAZWA", "NAZWA") is returned unchanged, while ("ID", "NAZWA") gives "ID,
    // NAZWA".
    if (sort.isEmpty() || columns.split(QStringLiteral(", ")).contains(sort))
        return columns;
    return columns + QStringLiteral(", ") + sort;
}

QList<Row> OrderedAssetRows(const QHash<qint64, Row>& rows, const QString& sort, bool descending)
{
    // A hash has no fixed order, so the rows are first put in ID order; with no sort column that
    // is the final order.
    QList<Row> ordered(rows.cbegin(), rows.cend());
    std::sort(ordered.begin(), ordered.end(), [](const Row& a, const Row& b) {
        return a.integer(QStringLiteral("ID")) < b.integer(QStringLiteral("ID"));
    });
    if (!sort.isEmpty())
        SortAssetRows(ordered, sort, descending);
    return ordered;
}

QHash<qint64, QString> ReadPlaceNames(Database& db)
{
    QHash<qint64, QString> names;
    // Every place is read in one statement, without chunks.
    for (const Row& p : db.rows(QStringLiteral("SELECT ID, NAZWA FROM %1").arg(tables::Places)))
        names.insert(p.integer(QStringLiteral("ID")), p.str(QStringLiteral("NAZWA")));
    return names;
}

} // namespace vorn
