#pragma once

#include "depreciation/KindParameters.h"
#include "depreciation/YearPlan.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace vorn {

// Refusals of the amount editor of the annual plans, in the order they are tested.
inline const QString kTotalsRowNotEditable = QStringLiteral("Nie można modyfikować tej pozycji.");
inline const QString kFieldNotEditable = QStringLiteral("Nie można modyfikować tego pola.");
inline const QString kNoWriteOffInMonth =
    QStringLiteral("W tym miesiącu nie można amortyzować tego środka.");
inline const QString kMonthWrittenOff =
    QStringLiteral("W tym miesiącu zostało dokonane umorzenie.");

// The period of a plan column ("KWOTA1" .. "KWOTA24"); nothing for any other field.
std::optional<int> PlanPeriodOfField(const QString& field);

// One kind's annual plans as the annual-plans window holds them: one row per asset, in
// identifier order, and after them the totals row "SUMA:" with the column sums of the value,
// the accumulated depreciation, the value left and every period. Typing an amount moves the
// totals by the difference, so they always add up to what is shown.
class PlanSheet
{
public:
    explicit PlanSheet(Kind kind = Kind::Book, int monthCount = 12);

    Kind kind() const { return m_kind; }
    int monthCount() const { return m_monthCount; }
    // Asset rows; the totals row comes after them at index size().
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const YearPlan& at(int row) const { return m_rows.at(row); }
    const QList<YearPlan>& rows() const { return m_rows; }
    const YearPlan& totals() const { return m_totals; }
    bool isTotalsRow(int row) const { return row == size(); }
    int indexOf(qint64 asset) const { return m_index.value(asset, -1); }
    bool contains(qint64 asset) const { return m_index.contains(asset); }

    // Rows are kept in identifier order whatever order they come in.
    void append(YearPlan plan);
    void remove(const QSet<qint64>& assets);
    void clear();

    // Why the cell of the row (size(): the totals row) and field may not be edited; nothing
    // when it may. Only a period of a write-off month not yet written off takes an amount.
    std::optional<QString> EditRefusal(int row, const QString& field) const;
    // Puts a typed amount into a period of an asset row: a number ("Błędna wartość.") not
    // below zero ("Ujemna wartość."), both ValidationError with nothing changed. The totals
    // change by the difference; the period's state becomes "U" for an amount above 0 and "D"
    // for 0.
    void EnterAmount(int row, int period, const QString& text);

private:
    void rebuild();

    Kind m_kind;
    int m_monthCount;
    QList<YearPlan> m_rows;
    QHash<qint64, int> m_index;
    YearPlan m_totals;
};

} // namespace vorn
