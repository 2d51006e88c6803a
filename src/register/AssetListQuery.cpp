/*
 * Builds the SQL of the asset browser's list from the year, tree node, filter and sort column held
 * by AssetListQuery. It also reads the assets of a tree node for AssetListNodeAssets. fromWhere()
 * and params() are built from the same filter fields and must stay in step: every named
 * placeholder fromWhere() writes gets its value in params(). stateConditions() and planCondition()
 * are called by both, so the two agree. selectRows() adds keyset conditions on the sort column and
 * ID, so pages continue after a given row in the order orderBy() fixes.
 */
#include "register/AssetListQuery.h"

#include "common/Domain.h"
#include "register/TreeDeletion.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QSet>
#include <algorithm>

namespace vorn {

namespace {

// The register's columns the grid shows and the list may be sorted by.
const QStringList kSortable{"OKRESLENIE",
                            "NUMER_EWID",
                            "IDUZYT",
                            "KST_VER",
                            "KRST",
                            "DATA_NABYCIA",
                            "DATA_PRZYJ",
                            "ILOSC",
                            "WART_ZAKT",
                            "WARTOSC_POCZ",
                            "ZAKTUAL_UMORZ",
                            "CZESTOTL_ODPISOW",
                            "METODA_AMORT",
                            "STAWKA",
                            "WSPOLCZYNNIK",
                            "POD_WARTOSC_ZAKT",
                            "POD_WARTOSC_POCZ",
                            "POD_ZAKTUAL_UMORZ",
                            "POD_CZEST_ODPISOW",
                            "POD_METODA_AMORT",
                            "POD_STAWKA",
                            "POD_WSPOLCZYNNIK"};

// A null state code reads as the empty string, so the state comparisons below also decide rows
// that have no code.
const QString kKod = QStringLiteral("COALESCE(S.KOD,'')");

// The identifiers come from the program's own reading of a tree: integers only.
QString integerList(QList<qint64> ids)
{
    // Sorted, with repeats dropped: [5, 3, 5] gives "3,5". An empty list gives an empty string, so
    // callers check for it before writing IN (...).
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

QString nodeCondition(const AssetListNode& node, const QList<qint64>& ids)
{
    // With no nodes the condition matches nothing, so a node missing from its tree lists no assets
    // and no empty IN () is written.
    if (ids.isEmpty())
        return QStringLiteral("1 = 0");
    // A node alone is bound as :node, which params() and AssetListNodeAssets() supply only in that
    // case; a subtree is written out as its integer list.
    const bool alone = !node.subtree;
    switch (node.tree) {
    case TreeKind::Kinds:
        return alone ? QStringLiteral("S.IDRODZ = :node")
                     : QStringLiteral("S.IDRODZ IN (%1)").arg(integerList(ids));
    case TreeKind::Places:
        return alone ? QStringLiteral("S.IDUZYT = :node")
                     : QStringLiteral("S.IDUZYT IN (%1)").arg(integerList(ids));
    case TreeKind::Groups:
        // Groups hold assets through the membership table, so a group node is matched by the
        // asset's ID appearing there, not by a column of the register.
        return alone ? QStringLiteral("EXISTS (SELECT 1 FROM %1 P WHERE P.ID_G = :node AND "
                                      "P.ID_S = S.ID)")
                           .arg(tables::GroupMembers)
                     : QStringLiteral("S.ID IN (SELECT P.ID_S FROM %1 P WHERE P.ID_G IN (%2))")
                           .arg(tables::GroupMembers, integerList(ids));
    }
    return {};
}

// The states the filter leaves out, as bound codes.
QStringList stateConditions(const AssetListFilter& f, QVariantMap& params)
{
    QStringList out;
    // Each unchecked state adds an exclusion and its code as a named parameter; fromWhere() passes
    // a throwaway map to get the same text whose values params() fills in.
    const auto leaveOut = [&](const QString& name, const QString& code) {
        out << QStringLiteral("%1 <> :%2").arg(kKod, name);
        params.insert(name, code);
    };
    // An empty code may reach the database as a null value; the entered state is written out.
    if (!f.notAccepted)
        out << QStringLiteral("%1 <> ''").arg(kKod);
    if (!f.liquidated)
        leaveOut(QStringLiteral("kodL"), QString(kAssetLiquidated));
    if (!f.sold)
        leaveOut(QStringLiteral("kodS"), QString(kAssetSold));
    if (!f.accepted)
        leaveOut(QStringLiteral("kodP"), QString(kAssetAccepted));
    return out;
}

QString planCondition(const AssetListFilter& f)
{
    // No condition unless accepted assets are shown and exactly one of withPlans and withoutPlans
    // is checked; with both or neither checked, plans do not narrow the list.
    if (f.allStates || !f.accepted || f.withPlans == f.withoutPlans)
        return {};
    const QString plan = QStringLiteral("EXISTS (SELECT 1 FROM %1 E WHERE E.ID_SRODKA = S.ID AND "
                                        "E.TYP IN (%2, %3) AND E.LONG3 = :rok)")
                             .arg(tables::Events)
                             .arg(EventType::BookPlan)
                             .arg(EventType::TaxPlan);
    // Assets in other states pass. Accepted ones must have, or with "NOT " must lack, a book or
    // tax plan event for the year bound as :rok, and :kodPlan is the accepted code.
    return QStringLiteral("(%1 <> :kodPlan OR %2%3)")
        .arg(kKod, f.withPlans ? QString() : QStringLiteral("NOT "), plan);
}

} // namespace

std::optional<QString> CheckAssetListFilter(const AssetListFilter& f)
{
    // A blank symbol is refused only while the symbol panel is on. With the date panel on, both
    // dates must be valid, and from may equal to.
    if (!f.allSymbols && f.symbol.trimmed().isEmpty())
        return kBadSymbolText;
    if (!f.allDates) {
        if (!f.from.isValid() || !f.to.isValid())
            return kBadDateText;
        if (f.to < f.from)
            return kBadDateRangeText;
    }
    return std::nullopt;
}

QString LiteralPrefixPattern(const QString& prefix)
{
    QString out;
    out.reserve(prefix.size() + 4);
    // Each "!", "%" or "_" gets a "!" before it, matching ESCAPE '!' in fromWhere(): "01_2"
    // becomes "01!_2%", which no longer matches "0132".
    for (const QChar c : prefix) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out + QLatin1Char('%');
}

AssetListQuery::AssetListQuery(const FiscalYearContext& year) : m_year(year) {}

void AssetListQuery::clearNode()
{
    m_node.reset();
    m_nodeIds.clear();
}

void AssetListQuery::setNode(const AssetListNode& node, const QList<qint64>& nodeIds)
{
    // The root of the places or of the groups stands for the whole year.
    if (node.tree != TreeKind::Kinds && node.id == 0) {
        clearNode();
        return;
    }
    // A kinds node with ID 0 is kept as a node, unlike the roots of places and groups above.
    m_node = node;
    m_nodeIds = nodeIds;
}

void AssetListQuery::setFilter(const AssetListFilter& filter)
{
    m_filter = filter;
}

bool AssetListQuery::IsSortable(const QString& field)
{
    // Case does not matter: "okreslenie" is sortable, and setSortField() stores it as
    // "OKRESLENIE", so only names from kSortable reach the ORDER BY.
    return kSortable.contains(field.toUpper());
}

bool AssetListQuery::setSortField(const QString& field)
{
    if (!IsSortable(field))
        return false;
    m_sort = field.toUpper();
    return true;
}

QString AssetListQuery::fromWhere() const
{
    // The year's bounds: bought by its last day (:data1), and not sold or liquidated before its
    // first day (:data2). A sold or liquidated asset with no date of sale or liquidation stays in
    // the list.
    QStringList where{
        QStringLiteral("(S.DATA_NABYCIA <= :data1)"),
        QStringLiteral("NOT (%1 = 'S' AND S.DATA_SPRZEDAZY IS NOT NULL AND S.DATA_SPRZEDAZY < "
                       ":data2) AND NOT (%1 = 'L' AND S.DATA_LIKWIDACJI IS NOT NULL AND "
                       "S.DATA_LIKWIDACJI < :data2)")
            .arg(kKod)};
    if (m_node)
        where << nodeCondition(*m_node, m_nodeIds);
    const AssetListFilter& f = m_filter;
    if (!f.allSymbols)
        where << (f.subSymbols ? QStringLiteral("S.KRST LIKE :krst ESCAPE '!'")
                               : QStringLiteral("S.KRST = :krst"));
    if (!f.allStates) {
        // Only the text is needed here; params() calls stateConditions() again for the values.
        QVariantMap unused;
        where << stateConditions(f, unused);
        if (const QString plans = planCondition(f); !plans.isEmpty())
            where << plans;
    }
    // Hidden when both book and tax accumulated depreciation equal their values, with empty
    // amounts counted as 0, so an asset with no amounts at all is hidden too.
    if (!f.showDepreciated)
        where << QStringLiteral(
            "NOT (COALESCE(S.ZAKTUAL_UMORZ,0) = COALESCE(S.WART_ZAKT,0) AND "
            "COALESCE(S.POD_ZAKTUAL_UMORZ,0) = COALESCE(S.POD_WARTOSC_ZAKT,0))");
    if (!f.allDates) {
        if (f.from.isValid())
            where << QStringLiteral("S.DATA_PRZYJ >= :DataOd");
        if (f.to.isValid())
            where << QStringLiteral("S.DATA_PRZYJ < :DataDo");
    }
    return QStringLiteral("FROM %1 S WHERE %2")
        .arg(tables::Assets, where.join(QStringLiteral(" AND ")));
}

QVariantMap AssetListQuery::params() const
{
    QVariantMap p{{QStringLiteral("data1"), m_year.EndDate},
                  {QStringLiteral("data2"), m_year.StartDate}};
    // :node is bound only where nodeCondition() writes it, which is for a node alone with at least
    // one node ID.
    if (m_node && !m_node->subtree && !m_nodeIds.isEmpty())
        p.insert(QStringLiteral("node"), m_node->id);
    const AssetListFilter& f = m_filter;
    if (!f.allSymbols) {
        const QString symbol = f.symbol.trimmed();
        p.insert(QStringLiteral("krst"), f.subSymbols ? LiteralPrefixPattern(symbol) : symbol);
    }
    if (!f.allStates) {
        stateConditions(f, p);
        // planCondition() is called again only to learn whether fromWhere() wrote :kodPlan and
        // :rok.
        if (!planCondition(f).isEmpty()) {
            p.insert(QStringLiteral("kodPlan"), QString(kAssetAccepted));
            p.insert(QStringLiteral("rok"), m_year.Year);
        }
    }
    if (!f.allDates) {
        if (f.from.isValid())
            p.insert(QStringLiteral("DataOd"), f.from);
        if (f.to.isValid())
            p.insert(QStringLiteral("DataDo"), f.to.addDays(1));
    }
    return p;
}

QString AssetListQuery::orderBy() const
{
    // The ID after the sort column makes the order total, and putting empty values first places
    // them where the keyset conditions of selectRows() expect them.
    return QStringLiteral(" ORDER BY S.%1 NULLS FIRST, S.ID").arg(m_sort);
}

QString AssetListQuery::selectRows(const QStringList& columns,
                                   const std::optional<AssetListKey>& after,
                                   const std::optional<AssetListKey>& upTo, int limit,
                                   QVariantMap& params) const
{
    QStringList selected;
    for (const QString& c : columns)
        selected << QStringLiteral("S.") + c;
    // fromWhere() ends in its WHERE conditions, so the conditions below are added with AND.
    QString sql = QStringLiteral("SELECT %1 %2").arg(selected.join(QLatin1Char(',')), fromWhere());
    params = this->params();
    // Rows after `after`: when its sort value is empty, the remaining empty ones with a larger ID
    // and then every non-empty one; otherwise equal values with a larger ID, or larger values.
    // With after = ("Desk", 42), the next row is a "Desk" with an ID above 42 or anything sorting
    // after "Desk"; empty values fail >= and stay out.
    if (after) {
        const QString f = QStringLiteral("S.") + m_sort;
        if (after->sortValue.isNull())
            sql += QStringLiteral(" AND ((%1 IS NULL AND S.ID > :kid) OR %1 IS NOT NULL)").arg(f);
        else
            sql += QStringLiteral(" AND %1 >= :kv AND (%1 > :kv OR S.ID > :kid)").arg(f);
        if (!after->sortValue.isNull())
            params.insert(QStringLiteral("kv"), after->sortValue);
        params.insert(QStringLiteral("kid"), after->id);
    }
    // Rows up to and including `upTo`: when its value is empty, only empty ones up to its ID;
    // otherwise every empty one, every smaller value, and equal values up to its ID, since empty
    // values sort first.
    if (upTo) {
        const QString f = QStringLiteral("S.") + m_sort;
        if (upTo->sortValue.isNull())
            sql += QStringLiteral(" AND %1 IS NULL AND S.ID <= :uid").arg(f);
        else
            sql += QStringLiteral(" AND (%1 IS NULL OR %1 < :uv OR (%1 = :uv AND S.ID <= :uid))")
                       .arg(f);
        if (!upTo->sortValue.isNull())
            params.insert(QStringLiteral("uv"), upTo->sortValue);
        params.insert(QStringLiteral("uid"), upTo->id);
    }
    sql += orderBy();
    // A limit of 0 leaves the statement unlimited, which callers reading up to a key rely on.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
}

QString AssetListQuery::selectIds() const
{
    return QStringLiteral("SELECT S.ID ") + fromWhere() + orderBy();
}

QString AssetListQuery::selectIdsAmong(const QList<qint64>& ids) const
{
    // An empty list is written as IN (-1) so the statement stays valid.
    return QStringLiteral("SELECT S.ID %1 AND S.ID IN (%2)")
        .arg(fromWhere(), ids.isEmpty() ? QStringLiteral("-1") : integerList(ids));
}

QString AssetListQuery::selectKeyOf(qint64 id, QVariantMap& params) const
{
    params = this->params();
    params.insert(QStringLiteral("kid"), id);
    // Returns a row only when the asset passes the list's conditions, so no row means the list
    // does not hold it.
    return QStringLiteral("SELECT S.%1 %2 AND S.ID = :kid").arg(m_sort, fromWhere());
}

QString AssetListQuery::selectCount() const
{
    return QStringLiteral("SELECT COUNT(*) ") + fromWhere();
}

QList<qint64> AssetListNodeIds(Database& firm, const AssetListNode& node)
{
    // A node alone keeps at most the first ID SubtreeIds() returns, so it stays empty when
    // SubtreeIds() returns none.
    if (!node.subtree)
        return SubtreeIds(firm, node.tree, node.id).mid(0, 1);
    return SubtreeIds(firm, node.tree, node.id);
}

QList<qint64> AssetListNodeAssets(Database& firm, const AssetListNode& node)
{
    const QList<qint64> nodes = AssetListNodeIds(firm, node);
    if (nodes.isEmpty())
        return {};
    // Only the node condition applies, with no year or filter; :node is bound for a node alone, as
    // nodeCondition() expects.
    QVariantMap params;
    if (!node.subtree)
        params.insert(QStringLiteral("node"), node.id);
    QList<qint64> ids;
    for (const Row& r : firm.rows(QStringLiteral("SELECT S.ID FROM %1 S WHERE %2 ORDER BY S.ID")
                                      .arg(tables::Assets, nodeCondition(node, nodes)),
                                  params))
        ids << r.integer(QStringLiteral("ID"));
    return ids;
}

} // namespace vorn
