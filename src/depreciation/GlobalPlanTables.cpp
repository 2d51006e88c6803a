/*
 * Builds a whole-life plan's month list together with two running totals, calendar-year and
 * fiscal-year, both updated by each added month. A total opens with the first month added after it
 * last closed. The calendar total closes after each December, while the fiscal total closes only
 * on closeFiscalYear or finish.
 */
#include "depreciation/GlobalPlanTables.h"

#include "common/Money.h"

namespace vorn {

namespace {

bool writtenOff(char state)
{
    return state == 'T' || state == 'Z';
}

void accumulate(GlobalPlanTotal& total, const GlobalPlanMonth& month)
{
    total.kwota = RoundAmount(2, static_cast<long double>(total.kwota) + month.kwota);
    // Every month counts in kwota, but only months written off ('T' or 'Z') count in umorz.
    if (writtenOff(month.check))
        total.umorz = RoundAmount(2, static_cast<long double>(total.umorz) + month.kwota);
    // The remaining value, method, rate and coefficient are overwritten by each month, so a closed
    // total carries its last month's values.
    total.kwotaDoUmorz = month.kwotaDoUmorz;
    total.metoda = month.metoda;
    total.stawka = month.stawka;
    total.wspolczynnik = month.wspolczynnik;
}

} // namespace

double GlobalPlan::sum() const
{
    long double s = 0;
    for (const GlobalPlanMonth& m : months)
        s += m.kwota;
    return RoundAmount(2, s);
}

void GlobalPlanTables::open(GlobalPlanTotal& total, const GlobalPlanMonth& month, int rok)
{
    total = GlobalPlanTotal{};
    total.rok = rok;
    total.kwotaDoUmorz = month.kwotaDoUmorz;
}

void GlobalPlanTables::add(const GlobalPlanMonth& month)
{
    // The calendar total is keyed by the month's calendar year (rok), the fiscal one by its fiscal
    // year (rokob).
    if (!m_calendarOpen)
        open(m_calendar, month, month.rok);
    if (!m_fiscalOpen)
        open(m_fiscal, month, month.rokob);
    m_calendarOpen = m_fiscalOpen = true;
    m_plan.months.append(month);
    accumulate(m_calendar, month);
    accumulate(m_fiscal, month);
    if (month.miesiac == 12) {
        m_plan.calendarYears.append(m_calendar);
        m_calendarOpen = false;
    }
}

void GlobalPlanTables::closeFiscalYear()
{
    if (m_fiscalOpen)
        m_plan.fiscalYears.append(m_fiscal);
    m_fiscalOpen = false;
}

void GlobalPlanTables::finish()
{
    // This adds a calendar year cut short by the plan's end, one that never reached December.
    if (m_calendarOpen)
        m_plan.calendarYears.append(m_calendar);
    m_calendarOpen = false;
    closeFiscalYear();
}

} // namespace vorn
