/*
 * Builds the data of the inventory counting list. It first resolves the chosen group and place
 * nodes to their names. It then intersects the asset identifiers each node yields and reads the
 * assets held on the day, in batches when the list is narrowed. The rows are put in identifier
 * order, re-sorted by the requested column when that column is sortable, and each becomes an
 * InventoryLine while an optional progress sink is stepped. ProposeInventoryNodes and
 * CheckInventoryDay serve the dialog before the build and share no state with it.
 */
#include "reports/InventoryList.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "operations/PlanAssets.h"
#include "register/Trees.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QSet>
#include <algorithm>

namespace vorn {

namespace {

// The name of a chosen node; a node no longer in its tree cannot narrow the list.
QString nodeText(Database& db, const std::optional<AssetListNode>& node)
{
    // When no node is chosen, the all-assets text is used and no tree lookup is made.
    if (!node)
        return kInventoryAllText;
    const std::optional<Row> row = TreeNode(db, node->tree, node->id);
    // A node id that its tree no longer holds is an error rather than a silent widening to all
    // assets.
    if (!row)
        throw DataError(kMissingNodeText);
    return row->str(QStringLiteral("NAZWA"));
}

// The assets the chosen nodes leave; none chosen: no narrowing.
std::optional<QList<qint64>> narrowing(Database& db, const InventoryOptions& options)
{
    // This stays nullopt until the first chosen node, so nullopt means no narrowing, while an
    // empty list means nothing matched. With both nodes chosen, the group's list is kept in its
    // own order and filtered by the place's list. For example, group 1,2,3 and place 3,2 give 2,3.
    std::optional<QList<qint64>> ids;
    for (const std::optional<AssetListNode>& node : {options.group, options.place}) {
        if (!node)
            continue;
        const QList<qint64> of = AssetListNodeAssets(db, *node);
        if (!ids) {
            ids = of;
            continue;
        }
        // A set makes each membership test a lookup instead of a scan of the second list.
        const QSet<qint64> keep(of.cbegin(), of.cend());
        ids->removeIf([&](qint64 id) { return !keep.contains(id); });
    }
    return ids;
}

// Held on the day: a state, no acceptance after it, no liquidation or sale on or before it.
QString heldOnDay(QVariantMap& params, const QDate& day)
{
    // The parameters go into the caller's map, so one map can carry both these and the batch's id
    // parameters.
    params.insert(QStringLiteral("data"), day);
    params.insert(QStringLiteral("przyjecie"), EventType::Acceptance);
    params.insert(QStringLiteral("likwidacja"), EventType::Liquidation);
    params.insert(QStringLiteral("sprzedaz"), EventType::Sale);
    // The outer filter drops rows whose KOD is null or empty. The subquery excludes any asset with
    // an acceptance dated after the day, or with a liquidation or sale on or before it. So an
    // asset accepted on the day itself is listed, and one sold that day is not.
    return QStringLiteral(
               "SELECT S1.* FROM %1 S1 WHERE COALESCE(S1.KOD, '') <> '' AND S1.ID NOT IN "
               "(SELECT S.ID FROM %1 S, %2 W WHERE S.ID = W.ID_SRODKA AND "
               "((W.TYP = :przyjecie AND W.DATA1 > :data) "
               "OR (W.TYP IN (:likwidacja, :sprzedaz) AND W.DATA1 <= :data)))")
        .arg(tables::Assets, tables::Events);
}

QList<Row> heldAssets(Database& db, const QDate& day, const std::optional<QList<qint64>>& among)
{
    const TableDef* table = FindTable(tables::Assets);
    // Without narrowing, one query reads every held asset.
    if (!among) {
        QVariantMap params;
        return db.rows(heldOnDay(params, day), params, table);
    }
    QList<Row> rows;
    // Narrowed ids are read in slices of kIdBatch. Each slice gets a fresh parameter map and its
    // own IN list appended to the held-on-day query. With n ids this takes ceil(n / kIdBatch)
    // queries, and the last one holds the remainder.
    for (qsizetype i = 0; i < among->size(); i += kIdBatch) {
        QVariantMap params;
        const QString sql = heldOnDay(params, day);
        rows << db.rows(sql + QStringLiteral(" AND S1.ID IN (%1)")
                                  .arg(IdParameters(among->mid(i, kIdBatch), &params)),
                        params, table);
    }
    return rows;
}

} // namespace

InventoryProposal ProposeInventoryNodes(std::optional<TreeKind> tree, std::optional<qint64> node,
                                        bool topNode)
{
    InventoryProposal p;
    // Nothing is proposed without a tree, without a node, or for the top node. A tree that is
    // neither groups nor places also leaves both empty.
    if (!tree || !node || topNode)
        return p;
    if (*tree == TreeKind::Groups)
        p.group = node;
    else if (*tree == TreeKind::Places)
        p.place = node;
    return p;
}

std::optional<QString> CheckInventoryDay(const QDate& day)
{
    // An invalid date, including a null one, is the only rejection; any valid day passes.
    if (!day.isValid())
        return kInventoryBadDayText;
    return std::nullopt;
}

InventoryListData BuildInventoryList(Workplace& workplace, const InventoryOptions& options,
                                     ProgressSink* progress)
{
    Database& db = workplace.firm;
    InventoryListData data;
    data.day = options.day;
    data.groupText = nodeText(db, options.group);
    data.placeText = nodeText(db, options.place);
    const std::optional<QList<qint64>> among = narrowing(db, options);
    // A chosen narrowing that matched no asset ends the build with no lines. The node texts are
    // already filled, and no query with an empty IN list is run.
    if (among && among->isEmpty())
        return data;

    QList<Row> rows = heldAssets(db, options.day, among);
    // Sorting by ID first means an unsortable or empty column still gives identifier order,
    // whatever order the batches returned.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.integer(QStringLiteral("ID")) < b.integer(QStringLiteral("ID"));
    });
    // The name is trimmed and upper-cased before the check, so a padded or lower-case column name
    // is checked in its upper-case form.
    const QString sort = options.sortColumn.trimmed().toUpper();
    if (AssetListQuery::IsSortable(sort))
        SortAssetRows(rows, sort, options.sortDescending);

    // The progress maximum is the row count; each row below shows its name and steps once.
    if (progress)
        progress->start(QStringLiteral("Spis inwentaryzacyjny"),
                        QStringLiteral("Przygotowywanie danych"), int(rows.size()));
    for (const Row& r : rows) {
        if (progress) {
            progress->setText(r.str(QStringLiteral("OKRESLENIE")));
            progress->step();
        }
        const QString quantity = QStringLiteral("ILOSC");
        // A null ILOSC becomes no value, so the sheet can leave the cell blank instead of printing
        // zero.
        data.lines << InventoryLine{
            r.integer(QStringLiteral("ID")), r.str(QStringLiteral("NUMER_EWID")),
            r.str(QStringLiteral("OKRESLENIE")),
            r.isNull(quantity) ? std::nullopt : std::optional<qint64>(r.integer(quantity))};
    }
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
