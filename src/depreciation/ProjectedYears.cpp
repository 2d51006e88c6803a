/*
 * Finds the fiscal year holding a calendar month. It uses the table row that spans the month when
 * there is one, and otherwise a 12-month year extended beyond the table's latest or earliest year.
 * MonthKey turns months into numbers so they can be compared and counted in whole years.
 */
#include "depreciation/ProjectedYears.h"

namespace vorn {

namespace {

// The 12-month year `offset` years after (or before, when negative) the row.
FiscalYearRow shifted(const FiscalYearRow& row, int offset)
{
    // Only the year number and the two dates are set.
    FiscalYearRow y;
    y.rok = row.rok + offset;
    const QDate end = row.dataKonca.addDays(1);
    // Going forward starts on the day after the row ends, and going back starts from the row's own
    // start.
    y.dataPocz = offset > 0 ? end.addYears(offset - 1) : row.dataPocz.addYears(offset);
    y.dataKonca = y.dataPocz.addYears(1).addDays(-1);
    return y;
}

} // namespace

int MonthKey(int year, int month)
{
    // March 2024 gives 2024 * 12 + 2.
    return year * 12 + month - 1;
}

FiscalYearRow ProjectedFiscalYear(const QList<FiscalYearRow>& table, int year, int month)
{
    const int key = MonthKey(year, month);
    const FiscalYearRow* first = nullptr;
    const FiscalYearRow* last = nullptr;
    for (const FiscalYearRow& row : table) {
        const int from = MonthKey(row.dataPocz.year(), row.dataPocz.month());
        const int to = MonthKey(row.dataKonca.year(), row.dataKonca.month());
        // Rows are compared by month, so a partly covered month still matches, and the first
        // matching row wins.
        if (from <= key && key <= to)
            return row;
        if (!first || row.dataPocz < first->dataPocz)
            first = &row;
        if (!last || row.dataKonca > last->dataKonca)
            last = &row;
    }
    if (!last) {
        // No table at all: calendar years numbered by their year.
        return {year, QDate(year, 1, 1), QDate(year, 12, 31), {}};
    }
    const int lastEnd = MonthKey(last->dataKonca.year(), last->dataKonca.month());
    // One to 12 months past the latest end give offset 1, and 13 months give 2.
    if (key > lastEnd)
        return shifted(*last, (key - lastEnd - 1) / 12 + 1);
    const int firstStart = MonthKey(first->dataPocz.year(), first->dataPocz.month());
    // One to 12 months before the earliest start give offset -1.
    return shifted(*first, -((firstStart - key - 1) / 12 + 1));
}

} // namespace vorn
