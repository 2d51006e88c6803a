#pragma once

#include "register/AssetListQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;

// What "SPIS INWENTARYZACYJNY" lists: the assets in the register on the day, narrowed to a
// group of assets and a place of use (each alone or with the nodes below it; none: no
// narrowing), in the order of the browser's sort column.
struct InventoryOptions
{
    QDate day;
    std::optional<AssetListNode> group; // of the groups' tree
    std::optional<AssetListNode> place; // of the places' tree
    QString sortColumn;                 // a sortable column of the browser; else identifiers
    bool sortDescending = false;
};

// The narrowing's text where nothing is chosen.
inline const QString kInventoryAllText = QStringLiteral("Wszystkie");
inline const QString kInventoryBadDayText = QStringLiteral("Błędna data.");
inline const QString kMissingNodeText = QStringLiteral("Wybrany węzeł drzewa nie istnieje.");

// What the dialog proposes as it opens, from the tree the asset browser shows and its current
// node: that node for its own tree ("Wszystkie" for the top node, whose parent is -1), the
// other tree "Wszystkie"; without a tree of groups or places both are "Wszystkie".
struct InventoryProposal
{
    std::optional<qint64> group;
    std::optional<qint64> place;
};
InventoryProposal ProposeInventoryNodes(std::optional<TreeKind> tree, std::optional<qint64> node,
                                        bool topNode);

// The check of the dialog's confirmation: a day must be given.
std::optional<QString> CheckInventoryDay(const QDate& day);

struct InventoryLine
{
    qint64 id = 0;
    QString numerEwid;           // NUMER_EWID
    QString okreslenie;          // OKRESLENIE
    std::optional<qint64> ilosc; // ILOSC; none when not recorded
};

struct InventoryListData
{
    QDate day;
    QString groupText = kInventoryAllText; // the group's name, or "Wszystkie"
    QString placeText = kInventoryAllText; // the place's name, or "Wszystkie"
    QList<InventoryLine> lines;
};

// The assets with a state that are neither accepted after the day nor liquidated or sold on
// or before it, among those of the group and of the place when chosen (both chosen: those in
// both). The narrowed identifiers are read a few hundred at a time. Throws DataError when a
// chosen node is missing or the register cannot be read.
InventoryListData BuildInventoryList(Workplace& workplace, const InventoryOptions& options,
                                     ProgressSink* progress = nullptr);

} // namespace vorn
