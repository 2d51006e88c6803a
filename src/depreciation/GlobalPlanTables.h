#pragma once

#include "depreciation/GlobalPlanTypes.h"

namespace vorn {

// Appends the months of a whole-life plan and writes the yearly totals as they close: a
// calendar-year total after each December, a fiscal-year total when asked.
class GlobalPlanTables
{
public:
    explicit GlobalPlanTables(GlobalPlan& plan) : m_plan(plan) {}

    void add(const GlobalPlanMonth& month);
    void closeFiscalYear();
    // At the end of the plan: the open part of the calendar year and of the fiscal year.
    void finish();

private:
    static void open(GlobalPlanTotal& total, const GlobalPlanMonth& month, int rok);

    GlobalPlan& m_plan;
    GlobalPlanTotal m_calendar;
    GlobalPlanTotal m_fiscal;
    bool m_calendarOpen = false;
    bool m_fiscalOpen = false;
};

} // namespace vorn
