#pragma once

#include "common/FiscalYear.h"

#include <QList>

namespace vorn {

// One number per calendar month, counted from January of year 0: months compare and subtract
// as numbers.
int MonthKey(int year, int month);

// The fiscal year holding the month: from the table, else a 12-month year continuing the
// table's last year (or preceding its first), numbered accordingly.
FiscalYearRow ProjectedFiscalYear(const QList<FiscalYearRow>& table, int year, int month);

} // namespace vorn
