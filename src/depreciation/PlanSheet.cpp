/*
 * Keeps one kind's annual-plan rows sorted by asset ID, together with an ID-to-row hash and a
 * totals row, and checks and applies amounts typed into period cells. Each change to the row list
 * must leave m_index and m_totals in step. append updates them in place only when the row lands at
 * the end; every other change goes through rebuild, which recomputes both from the rows.
 * EditRefusal is the check a caller runs before EnterAmount, which tests only the row and period
 * range and the value itself.
 */
#include "depreciation/PlanSheet.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "depreciation/PlanGrid.h"

#include <algorithm>

namespace vorn {

std::optional<int> PlanPeriodOfField(const QString& field)
{
    // Only "KWOTA" followed by a number from 1 to MaxPeriods is a period: "KWOTA7" gives 7, while
    // "KWOTA", "KWOTA0" and "KWOTAx" give nothing.
    if (!field.startsWith(QLatin1String("KWOTA")))
        return std::nullopt;
    bool ok = false;
    const int period = QStringView(field).mid(5).toInt(&ok);
    if (!ok || period < 1 || period > MaxPeriods)
        return std::nullopt;
    return period;
}

PlanSheet::PlanSheet(Kind kind, int monthCount)
    : m_kind(kind), m_monthCount(std::clamp(monthCount, 1, MaxPeriods))
{
    rebuild();
}

void PlanSheet::append(YearPlan plan)
{
    // upper_bound puts a row after any with the same ID, so equal IDs keep their arrival order and
    // the index ends up pointing at the last of them.
    const auto at =
        std::upper_bound(m_rows.begin(), m_rows.end(), plan.assetId,
                         [](qint64 id, const YearPlan& row) { return id < row.assetId; });
    const bool last = at == m_rows.end();
    m_rows.insert(at, std::move(plan));
    if (last) {
        // The common case, rows in identifier order: the totals grow by the row.
        const YearPlan& r = m_rows.last();
        m_index.insert(r.assetId, size() - 1);
        m_totals.grossValue += r.grossValue;
        m_totals.startAccumulated += r.startAccumulated;
        m_totals.remaining += r.remaining;
        for (int i = 0; i < MaxPeriods; ++i)
            m_totals.amounts[size_t(i)] += r.amounts[size_t(i)];
        return;
    }
    // An insert in the middle shifts the later positions, so the index and totals are recomputed.
    rebuild();
}

void PlanSheet::remove(const QSet<qint64>& assets)
{
    if (assets.isEmpty())
        return;
    m_rows.removeIf([&](const YearPlan& r) { return assets.contains(r.assetId); });
    // Removing rows shifts positions, so both the hash and the totals are rebuilt.
    rebuild();
}

void PlanSheet::clear()
{
    m_rows.clear();
    rebuild();
}

void PlanSheet::rebuild()
{
    m_index.clear();
    // Sums run in long double so that adding many rows loses less to rounding before the narrowing
    // to double.
    long double gross = 0, accumulated = 0, remaining = 0;
    std::array<long double, MaxPeriods> amounts{};
    for (int r = 0; r < size(); ++r) {
        const YearPlan& row = m_rows.at(r);
        m_index.insert(row.assetId, r);
        gross += row.grossValue;
        accumulated += row.startAccumulated;
        remaining += row.remaining;
        for (int i = 0; i < MaxPeriods; ++i)
            amounts[size_t(i)] += row.amounts[size_t(i)];
    }
    // Resetting clears every field before the label and month count are set. States and marks of
    // None make the totals row never count as a write-off month.
    m_totals = YearPlan();
    m_totals.name = PlanGrid::kTotalsName;
    m_totals.monthCount = m_monthCount;
    m_totals.grossValue = double(gross);
    m_totals.startAccumulated = double(accumulated);
    m_totals.remaining = double(remaining);
    for (int i = 0; i < MaxPeriods; ++i)
        m_totals.amounts[size_t(i)] = double(amounts[size_t(i)]);
    m_totals.stored.fill(PeriodMark::None);
    m_totals.marks.fill(PeriodMark::None);
}

std::optional<QString> PlanSheet::EditRefusal(int row, const QString& field) const
{
    // The totals row and any index past it get the same refusal. The checks follow the order of
    // the refusals, and the first that applies is returned.
    if (row < 0 || row > size() || isTotalsRow(row))
        return kTotalsRowNotEditable;
    const auto period = PlanPeriodOfField(field);
    if (!period || *period > m_monthCount)
        return kFieldNotEditable;
    const YearPlan& plan = m_rows.at(row);
    if (plan.mark(*period) != PeriodMark::WriteOff)
        return kNoWriteOffInMonth;
    // A month whose write-off was posted by an approved order is written off as well: its
    // amount stays what was written off.
    const QChar state = QLatin1Char(plan.stored[size_t(*period - 1)]);
    if (state == kPeriodWrittenOff || state == kPeriodPosted)
        return kMonthWrittenOff;
    // A period without a stored row has nothing that would keep an amount.
    if (state == QLatin1Char('0'))
        return kNoWriteOffInMonth;
    return std::nullopt;
}

void PlanSheet::EnterAmount(int row, int period, const QString& text)
{
    // EditRefusal is not repeated here. Each check throws before anything changes.
    if (row < 0 || row >= size() || period < 1 || period > m_monthCount)
        throw ValidationError(kFieldNotEditable);
    double value = 0;
    if (!ParseAmount(text.trimmed(), &value))
        throw ValidationError(kBadValue);
    if (value < 0)
        throw ValidationError(kNegativeValue);
    YearPlan& plan = m_rows[row];
    const size_t i = size_t(period - 1);
    const double old = plan.amounts[i];
    plan.amounts[i] = value;
    plan.stored[i] = value > 0 ? kPeriodPlanned.toLatin1() : kPeriodZero.toLatin1();
    // The totals move by the difference: replacing 100 with 120 adds 20 to that period's total.
    m_totals.amounts[i] = double(static_cast<long double>(m_totals.amounts[i]) + value - old);
}

} // namespace vorn
