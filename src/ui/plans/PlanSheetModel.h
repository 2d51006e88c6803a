#pragma once

#include "depreciation/KindParameters.h"

#include <QAbstractTableModel>
#include <QColor>
#include <optional>

namespace vorn {

class AnnualPlans;
class PlanSheet;

// One page of the annual plans: a row per asset and the totals row "SUMA:" last, drawn in
// bold; the columns "NAZWA ŚRODKA", "WARTOŚĆ", the accumulated depreciation, "DO UMORZENIA",
// one per period titled by its month ("III/2006") and "SUMA". A period already written off
// is drawn in green.
class PlanSheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColName,
        ColValue,
        ColAccumulated,
        ColRemaining,
        ColFirstPeriod, // KWOTA1 .. KWOTA24 follow
        ColSum = ColFirstPeriod + 24,
        ColAsset, // ID_SRODKA, not shown: the record number of marking
        ColumnCount
    };
    static inline const QColor kWrittenOff = QColor(0, 192, 0);

    PlanSheetModel(AnnualPlans& plans, Kind kind, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    const PlanSheet& sheet() const;
    // The asset of a row; nothing for the totals row.
    std::optional<qint64> assetOfRow(int row) const;
    int rowOfAsset(qint64 asset) const;
    static QString fieldOfColumn(int column);
    // Period of a column, 0 for the others.
    static int periodOfColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void reload();
    void refreshRow(int row);

private:
    AnnualPlans& m_plans;
    Kind m_kind;
};

} // namespace vorn
