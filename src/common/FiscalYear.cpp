/*
 * Builds the working fiscal-year context from a table row and looks fiscal years up by date or by
 * number in a FiscalYearTable. The whole row list is read on each call.
 */
#include "common/FiscalYear.h"

#include "common/Dates.h"

#include <algorithm>

namespace vorn {

FiscalYearContext FiscalYearContext::fromRow(const FiscalYearRow& row)
{
    FiscalYearContext c;
    c.Year = row.rok;
    c.StartDate = row.dataPocz;
    c.EndDate = row.dataKonca;
    c.StartYear = static_cast<quint16>(row.dataPocz.year());
    c.StartMonth = static_cast<quint16>(row.dataPocz.month());
    c.EndYear = static_cast<quint16>(row.dataKonca.year());
    c.EndMonth = static_cast<quint16>(row.dataKonca.month());
    // MonthSpan gives -1 or 0 for a reversed or one-month row, and the floor keeps at least one
    // period. April 2024 to March 2025 gives 12.
    c.MonthCount = static_cast<quint16>(std::max(MonthSpan(row.dataPocz, row.dataKonca), 1));
    c.ClosedTo = row.zamknietyDo;
    return c;
}

std::optional<FiscalYearRow> FiscalYearOf(const FiscalYearTable& table, const QDate& date)
{
    const auto rows = table.fiscalYears();
    for (const FiscalYearRow& row : rows) {
        if (row.dataPocz <= date && date <= row.dataKonca)
            return row;
    }
    return std::nullopt;
}

bool InFiscalYear(const FiscalYearContext& context, const FiscalYearTable& table, bool useOther,
                  const QDate& reference, const QDate& date)
{
    if (!useOther)
        return context.StartDate <= date && date <= context.EndDate;
    // With useOther the working context is ignored, and the bounds come from the row that holds
    // the reference date.
    const auto row = FiscalYearOf(table, reference);
    if (!row)
        return false;
    return row->dataPocz <= date && date <= row->dataKonca;
}

std::optional<YearMonth> PeriodMonth(const FiscalYearTable& table, int period, int rok)
{
    const auto rows = table.fiscalYears();
    for (const FiscalYearRow& row : rows) {
        if (row.rok != rok)
            continue;
        // Starts one month before the start month so that period 1 lands on it. With a July 2024
        // start, period 7 gives January 2025.
        int month = row.dataPocz.month();
        int year = row.dataPocz.year();
        if (month == 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
        for (int i = 0; i < period; ++i)
            NextMonth(month, year);
        return YearMonth{year, month};
    }
    return std::nullopt;
}

} // namespace vorn
