#pragma once

#include "register/AssetListQuery.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace vorn {

class Database;

// A column of the asset browser's grid: the register's field it shows and its title.
struct AssetListColumn
{
    QString field;
    QString title;
};

// The grid's columns in their order: the state, the name, ... the tax coefficient.
const QList<AssetListColumn>& AssetListColumns();
// The amount columns of the grid.
const QStringList& AssetListMoneyFields();

// How a row of the browser is coloured when colour marks are on: liquidated or sold assets
// grey, assets someone works on blue, fully depreciated ones green.
enum class AssetTone
{
    Normal,
    Gone,
    Locked,
    Depreciated
};

// One asset of the browser's list: the register's values it shows and the texts computed
// for it (state, lock, names of its place and classification table).
struct AssetListRow
{
    qint64 id = 0;
    QVector<QVariant> values; // in the order of AssetListReader::ReadColumns()
    QString state;
    QString lockMode;
    QString lockUser;
    QString placeName;
    QString kstVersion;
    bool locked = false; // someone holds an operation lock on it
    AssetTone tone = AssetTone::Normal;

    QVariant value(const QString& field) const;
    // The value the grid shows in a column: the computed texts for the state, lock, place
    // and table columns, the stored value otherwise (amounts, dates and numbers as such).
    QVariant shown(const QString& field) const;
    // The value of the sort column: where the next page starts after this row.
    AssetListKey keyFor(const QString& sortField) const;
};

// Reads the browser's list a page at a time: one statement for a page, its rows with their
// operation locks and the names of their places; never a statement per row.
class AssetListReader
{
public:
    explicit AssetListReader(Database& firm) : m_firm(firm) {}

    // The register's columns read for each row.
    static const QStringList& ReadColumns();
    static int ColumnIndex(const QString& field); // -1 when not read

    // The rows after `after` (none: from the first) up to and including `upTo` (none: to the
    // end), at most `limit` (0: all), with their texts.
    QList<AssetListRow> page(const AssetListQuery& query, const std::optional<AssetListKey>& after,
                             int limit, const std::optional<AssetListKey>& upTo = std::nullopt);
    // Whether the asset is in the list, and where it stands in the list's order.
    std::optional<AssetListKey> keyOf(const AssetListQuery& query, qint64 id);
    // Every asset of the list, in its order.
    QList<qint64> ids(const AssetListQuery& query);
    // Those of the given assets that the list holds, ascending.
    QList<qint64> idsAmong(const AssetListQuery& query, const QList<qint64>& ids);

private:
    static void addTexts(AssetListRow& row);

    Database& m_firm;
};

} // namespace vorn
