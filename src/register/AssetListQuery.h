#pragma once

#include "common/FiscalYear.h"
#include "register/Trees.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace vorn {

class Database;

// The tree node the asset browser lists: one node of the kinds, places or groups, alone
// ("&Bieżące") or with every node below it ("&Podrzędne").
struct AssetListNode
{
    TreeKind tree = TreeKind::Places;
    qint64 id = 0;
    bool subtree = true;
};

// The settings of the filter dialog "FILTR ŚRODKÓW". Each panel is off while its
// "wszystkie" box is checked.
struct AssetListFilter
{
    // " Grupy środków ": the classification symbol, alone or with its subgroups.
    bool allSymbols = true;
    QString symbol;
    bool subSymbols = false; // "Uwzględnij grupy &podrzędne"
    // " Środki ": the states listed.
    bool allStates = true;
    bool accepted = true;     // "Przyjęte"
    bool withPlans = true;    // "Z planami"
    bool withoutPlans = true; // "Bez planów "
    bool notAccepted = true;  // "Nieprzyjęte"
    bool sold = true;         // "Sprzedane"
    bool liquidated = true;   // "Zlikwidowane"
    // "Pokazuj umorzone": off hides the assets whose book and tax depreciation are complete.
    bool showDepreciated = true;
    // " Data przyjęcia do użytkowania ": both bounds inclusive.
    bool allDates = true;
    QDate from;
    QDate to;

    // Whether anything narrows the list (the filter button then shows so).
    bool active() const { return !allSymbols || !allStates || !allDates || !showDepreciated; }
    bool operator==(const AssetListFilter&) const = default;
};

inline const QString kBadSymbolText = QStringLiteral("Niepoprawnie określona grupa środków.");
inline const QString kBadDateText = QStringLiteral("Błędna data.");
inline const QString kBadDateRangeText = QStringLiteral("Błędny przedział dat.");

// The refusal of "&Zatwierdź" in the filter dialog; none when the settings may be applied.
std::optional<QString> CheckAssetListFilter(const AssetListFilter& filter);

// Where a list of the register stands after its last row: the value of the sort column and
// the asset's ID, so that the next rows are read from there on, whatever the list's length.
struct AssetListKey
{
    QVariant sortValue; // null for an asset with nothing in the sort column
    qint64 id = 0;
};

// The statement of the asset browser's list, built from its parts as the browser sets them:
// the working year (the assets bought by its end, without those sold or liquidated before its
// start), the tree node, the filter's classification, states, plans, depreciation and dates,
// and the sort column. Every value the user gives is a bound parameter; the classification
// prefix is matched with its "%" and "_" taken literally. Identifier lists (the nodes of a
// subtree) are integers the program reads itself.
//
// Rows come in the order of the sort column with the ID after it and empty values first, so
// that one list reads the same on every database and can be read in pages from any row on.
class AssetListQuery
{
public:
    explicit AssetListQuery(const FiscalYearContext& year);

    const FiscalYearContext& year() const { return m_year; }

    // The whole year (the root of the places or groups).
    void clearNode();
    // The node and the nodes the list covers (the node alone, or with its subtree).
    void setNode(const AssetListNode& node, const QList<qint64>& nodeIds);
    std::optional<AssetListNode> node() const { return m_node; }

    void setFilter(const AssetListFilter& filter);
    const AssetListFilter& filter() const { return m_filter; }

    // The columns the list may be sorted by (the register's columns of the grid, not the
    // state and lock columns). False, with nothing changed, for any other.
    static bool IsSortable(const QString& field);
    bool setSortField(const QString& field);
    const QString& sortField() const { return m_sort; }

    // "FROM ... WHERE ..." of the list, with the parameters of params().
    QString fromWhere() const;
    QVariantMap params() const;

    // The columns of the register (each "S." + name) of the rows after `after` (none: from
    // the first row) up to and including `upTo` (none: to the end) in the list's order; at
    // most `limit` rows (0: all).
    QString selectRows(const QStringList& columns, const std::optional<AssetListKey>& after,
                       const std::optional<AssetListKey>& upTo, int limit,
                       QVariantMap& params) const;
    // The IDs of the whole list, in its order.
    QString selectIds() const;
    // The rows of the list that are among the given assets.
    QString selectIdsAmong(const QList<qint64>& ids) const;
    // The sort value of one asset of the list (no row when it is not listed).
    QString selectKeyOf(qint64 id, QVariantMap& params) const;
    QString selectCount() const;

private:
    QString orderBy() const;

    FiscalYearContext m_year;
    std::optional<AssetListNode> m_node;
    QList<qint64> m_nodeIds;
    AssetListFilter m_filter;
    QString m_sort = QStringLiteral("OKRESLENIE");
};

// The nodes a tree node stands for in the list: the node itself, or with every node below
// it. Empty when the node is not in its tree.
QList<qint64> AssetListNodeIds(Database& firm, const AssetListNode& node);
// The assets the list of a tree node holds, whatever the year and the filter: those of the
// node alone, or of any node of its subtree. Empty when the node is not in its tree.
QList<qint64> AssetListNodeAssets(Database& firm, const AssetListNode& node);

// A classification prefix as a LIKE pattern that matches it literally: "%", "_" and the
// escape character "!" are escaped, "%" appended.
QString LiteralPrefixPattern(const QString& prefix);

} // namespace vorn
