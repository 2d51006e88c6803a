/*
 * Keeps the loaded part of the asset list in m_rows, with m_rowOfId giving each loaded asset's
 * row, and reads further pages through AssetListReader by position rather than offset. lastKey()
 * gives the sort value and ID of the last loaded row, and each read continues after it. reload()
 * rebuilds the rows inside a model reset, while locate() and fetchMore() extend them with row
 * insertions. m_atEnd records that the last read came back short, which stops canFetchMore().
 * Changes to the query take effect only at reload(), since later pages continue from keys in its
 * current sort column.
 */
#include "register/AssetListModel.h"

#include "common/Errors.h"
#include "common/GridRules.h"

namespace vorn {

AssetListModel::AssetListModel(Database& firm, const FiscalYearContext& year, QObject* parent)
    : QAbstractTableModel(parent), m_firm(firm), m_reader(firm), m_query(year)
{
    // Titles are copied so that setHeaderData can rename a column without touching the shared
    // column list.
    for (const AssetListColumn& c : AssetListColumns())
        m_titles << c.title;
}

int AssetListModel::reload(qint64 keep)
{
    // Re-reads as many rows as were loaded, and at least one page, in a single read: 250 loaded
    // rows give a page of 250 and none give 100, so a scrolled grid keeps its extent.
    const int wanted = std::max<int>(kPageSize, int(m_rows.size()));
    beginResetModel();
    m_rows.clear();
    m_rowOfId.clear();
    // Set before reading so that a throw leaves an empty list that offers nothing more to fetch.
    m_atEnd = true;
    try {
        QList<AssetListRow> rows = m_reader.page(m_query, std::nullopt, wanted);
        // A full page may have more behind it; a short one ends the list.
        m_atEnd = rows.size() < wanted;
        append(std::move(rows));
        // When keep lies beyond the page, every row up to and including it is read (limit 0); no
        // key means the list does not hold it.
        if (keep > 0 && !m_rowOfId.contains(keep) && !m_atEnd)
            if (const auto key = m_reader.keyOf(m_query, keep))
                append(m_reader.page(m_query, lastKey(), 0, key));
    } catch (...) {
        // The reset begun above is ended before rethrowing, so views see a matching begin and end.
        m_rows.clear();
        m_rowOfId.clear();
        m_atEnd = true;
        endResetModel();
        throw;
    }
    endResetModel();
    return rowOfId(keep);
}

int AssetListModel::locate(qint64 id)
{
    // A loaded row is returned at once; once the list is at its end, an unloaded asset is not in
    // it, so -1.
    if (const int row = rowOfId(id); row >= 0 || m_atEnd)
        return row;
    const auto key = m_reader.keyOf(m_query, id);
    if (!key)
        return -1;
    // Reads every row between the last loaded one and the asset, added as an insertion so the view
    // keeps its scroll and selection.
    QList<AssetListRow> rows = m_reader.page(m_query, lastKey(), 0, key);
    if (!rows.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
        append(std::move(rows));
        endInsertRows();
    }
    return rowOfId(id);
}

void AssetListModel::append(QList<AssetListRow> rows)
{
    for (AssetListRow& r : rows) {
        // The index is taken before the append, so it equals the row's position.
        m_rowOfId.insert(r.id, int(m_rows.size()));
        m_rows << std::move(r);
    }
}

std::optional<AssetListKey> AssetListModel::lastKey() const
{
    // No key makes the reader start at the first row.
    if (m_rows.isEmpty())
        return std::nullopt;
    return m_rows.constLast().keyFor(m_query.sortField());
}

qint64 AssetListModel::idAt(int row) const
{
    // Rows out of range give 0.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : 0;
}

QList<qint64> AssetListModel::allIds()
{
    return m_reader.ids(m_query);
}

QList<qint64> AssetListModel::idsAmong(const QList<qint64>& ids)
{
    return m_reader.idsAmong(m_query, ids);
}

void AssetListModel::setColourMarks(bool on)
{
    if (m_colourMarks == on)
        return;
    m_colourMarks = on;
    // Only the tone role changes, over every loaded cell; nothing is emitted when the setting is
    // unchanged or no row is loaded.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1),
                         {kAssetToneRole});
}

int AssetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AssetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(AssetListColumns().size());
}

QVariant AssetListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AssetListRow& r = m_rows.at(index.row());
    const QString& field = AssetListColumns().at(index.column()).field;
    switch (role) {
    case Qt::DisplayRole:
        return r.shown(field);
    case Qt::EditRole:
        // The stored value when there is one, else the shown text.
        return r.value(field).isValid() ? r.value(field) : r.shown(field);
    case kAssetToneRole:
        return m_colourMarks ? int(r.tone) : int(AssetTone::Normal);
    case kRecordNumberRole:
        return r.id;
    default:
        return {};
    }
}

QVariant AssetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns go to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    if (role == kColumnNameRole)
        return AssetListColumns().at(section).field;
    return {};
}

bool AssetListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool AssetListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void AssetListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    QList<AssetListRow> rows;
    // A failed page ends the list and is reported by readFailed instead of thrown, since the view
    // calls this while scrolling.
    try {
        rows = m_reader.page(m_query, lastKey(), kPageSize);
    } catch (const VornError& e) {
        m_atEnd = true;
        emit readFailed(e.message());
        return;
    }
    // 100 rows read means more may follow, while 37 means the list has ended.
    m_atEnd = rows.size() < kPageSize;
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
    append(std::move(rows));
    endInsertRows();
}

} // namespace vorn
