/*
 * A table model over one kind's PlanSheet in AnnualPlans. Each asset is a row, followed by a
 * totals row. The columns are the fixed ones, the period columns, a sum and the hidden asset id.
 * The sheet is read from m_plans on every call, so the model keeps no copy of its own. reload and
 * refreshRow tell views when the plans change. fieldOfColumn gives each column's record field
 * name, which headerData also offers under kColumnNameRole.
 */
#include "ui/plans/PlanSheetModel.h"

#include "common/Domain.h"
#include "common/GridRules.h"
#include "operations/AnnualPlans.h"

#include <QColor>
#include <QFont>

namespace vorn {

PlanSheetModel::PlanSheetModel(AnnualPlans& plans, Kind kind, QObject* parent)
    : QAbstractTableModel(parent), m_plans(plans), m_kind(kind)
{
}

const PlanSheet& PlanSheetModel::sheet() const
{
    return m_plans.sheet(m_kind);
}

std::optional<qint64> PlanSheetModel::assetOfRow(int row) const
{
    // The totals row sits at index size() and is out of range here, so it has no asset.
    if (row < 0 || row >= sheet().size())
        return std::nullopt;
    return sheet().at(row).assetId;
}

int PlanSheetModel::rowOfAsset(qint64 asset) const
{
    return sheet().indexOf(asset);
}

QString PlanSheetModel::fieldOfColumn(int column)
{
    switch (column) {
    case ColName:
        return QStringLiteral("OKRESLENIE");
    case ColValue:
        return QStringLiteral("WARTOSC_ZAKT");
    case ColAccumulated:
        return QStringLiteral("UMORZENIE");
    case ColRemaining:
        return QStringLiteral("DO_UMORZ");
    case ColSum:
        return QStringLiteral("SUMA");
    case ColAsset:
        return QStringLiteral("ID_SRODKA");
    default:
        break;
    }
    const int period = periodOfColumn(column);
    // For example, column ColFirstPeriod + 2 is period 3 and is named KWOTA3. Columns outside
    // every range give an empty string.
    return period ? QStringLiteral("KWOTA%1").arg(period) : QString();
}

int PlanSheetModel::periodOfColumn(int column)
{
    // With ColFirstPeriod = 4 and ColSum = 28, column 4 gives period 1, column 27 gives period 24,
    // and column 28 gives 0.
    return column >= ColFirstPeriod && column < ColSum ? column - ColFirstPeriod + 1 : 0;
}

int PlanSheetModel::rowCount(const QModelIndex& parent) const
{
    // The totals row follows the asset rows; an empty page has none.
    return parent.isValid() || sheet().isEmpty() ? 0 : sheet().size() + 1;
}

int PlanSheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlanSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool totals = sheet().isTotalsRow(index.row());
    const YearPlan& plan = totals ? sheet().totals() : sheet().at(index.row());
    const int period = periodOfColumn(index.column());
    // The totals row is bold in every column and for every role that asks for a font.
    if (role == Qt::FontRole && totals) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Only period columns of asset rows are coloured. stored holds one state per period at index
    // period - 1.
    if (role == Qt::BackgroundRole && period && !totals) {
        const QChar state = QLatin1Char(plan.stored[size_t(period - 1)]);
        if (state == kPeriodWrittenOff || state == kPeriodPosted)
            return kWrittenOff;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Every period column shows plan.amount, including periods beyond monthCount.
    if (period)
        return plan.amount(period);
    switch (index.column()) {
    case ColName:
        return plan.name;
    case ColValue:
        return plan.grossValue;
    case ColAccumulated:
        return plan.startAccumulated;
    case ColRemaining:
        return plan.remaining;
    case ColSum: {
        // SUMA of the year's periods only.
        long double sum = 0;
        // For example, with monthCount 12, SUMA adds KWOTA1 to KWOTA12 and ignores later columns.
        // The sum is kept in long double before converting to double.
        for (int p = 1; p <= sheet().monthCount(); ++p)
            sum += plan.amount(p);
        return double(sum);
    }
    case ColAsset:
        return totals ? QVariant() : QVariant(plan.assetId);
    default:
        return {};
    }
}

QVariant PlanSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == kColumnNameRole)
        return fieldOfColumn(section);
    if (role != Qt::DisplayRole)
        return {};
    if (const int period = periodOfColumn(section))
        return period <= sheet().monthCount() ? m_plans.periodTitle(period)
                                              : fieldOfColumn(section);
    switch (section) {
    case ColName:
        return QStringLiteral("NAZWA ŚRODKA");
    case ColValue:
        return QStringLiteral("WARTOŚĆ");
    case ColAccumulated:
        return m_kind == Kind::Book ? QStringLiteral("PLAN. DO UMORZENIA")
                                    : QStringLiteral("PLANOWANE UMORZENIE");
    case ColRemaining:
        return QStringLiteral("DO UMORZENIA");
    case ColSum:
        return QStringLiteral("SUMA");
    case ColAsset:
        return QStringLiteral("ID_SRODKA");
    default:
        return {};
    }
}

void PlanSheetModel::reload()
{
    // Nothing happens between the begin and end calls because the data lives in m_plans. The reset
    // only makes views read everything again.
    beginResetModel();
    endResetModel();
}

void PlanSheetModel::refreshRow(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    // The totals row moves with every amount typed.
    const int totals = rowCount() - 1;
    emit dataChanged(index(totals, 0), index(totals, ColumnCount - 1));
}

} // namespace vorn
