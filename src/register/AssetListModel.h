#pragma once

#include "register/AssetListRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace vorn {

class Database;

// The asset browser's list as a table model. It reads the list a page at a time as the grid
// scrolls (canFetchMore / fetchMore), so opening the browser on a register of any size
// costs one page, and memory follows what the user has looked at, not the register. The
// state, lock and name texts of a page are read with it in one go.
//
// Columns are the grid's (AssetListColumns): the display role gives what the grid shows,
// the edit role the stored value, kAssetToneRole the row's AssetTone while colour marks are on
// (Normal while they are off); the window turns the tone into its colour.
inline constexpr int kAssetToneRole = 0x0100 + 79; // Qt::UserRole + 79

class AssetListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 100;

    AssetListModel(Database& firm, const FiscalYearContext& year, QObject* parent = nullptr);

    // The statement's parts; a change shows after reload().
    AssetListQuery& query() { return m_query; }
    const AssetListQuery& query() const { return m_query; }

    // Reads the list again from its first row, at least as far as it had been read before,
    // and on to the asset `keep` when it is further down: the row of `keep`, or -1 when the
    // list does not hold it. Throws DataError when the register cannot be read (the list is
    // then empty).
    int reload(qint64 keep = 0);
    // Reads on until the asset is loaded: its row, -1 when the list does not hold it.
    // Throws DataError like reload().
    int locate(qint64 id);

    qint64 idAt(int row) const;
    const AssetListRow& rowAt(int row) const { return m_rows.at(row); }
    // The row of a loaded asset; -1 when it is not (yet) loaded.
    int rowOfId(qint64 id) const { return m_rowOfId.value(id, -1); }
    // Every asset of the list and the given assets the list holds, without loading rows.
    QList<qint64> allIds();
    QList<qint64> idsAmong(const QList<qint64>& ids);
    bool atEnd() const { return m_atEnd; }

    void setColourMarks(bool on);
    bool colourMarks() const { return m_colourMarks; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

signals:
    // A page could not be read while the grid scrolled; the list stops there.
    void readFailed(const QString& message);

private:
    void append(QList<AssetListRow> rows);
    std::optional<AssetListKey> lastKey() const;

    Database& m_firm;
    AssetListReader m_reader;
    AssetListQuery m_query;
    QList<AssetListRow> m_rows;
    QHash<qint64, int> m_rowOfId;
    QStringList m_titles;
    bool m_atEnd = true;
    bool m_colourMarks = true;
};

} // namespace vorn
