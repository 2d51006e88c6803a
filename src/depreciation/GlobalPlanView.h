#pragma once

#include "depreciation/GlobalPlan.h"
#include "depreciation/KindParameters.h"

#include <QList>
#include <QString>

namespace vorn {

// What the card's whole-life plan of a kind shows: its months, or its yearly totals by
// calendar years or by fiscal years.
enum class GlobalPlanPeriods
{
    Months,
    CalendarYears,
    FiscalYears
};

// One line of the plan's grid ("U", "DATA", "ODPIS", "DO UMORZENIA"). A month written off
// or posted (state "T" or "Z") carries its state letter in `state`; the grid shows it as a
// check mark. `year` is the calendar year of a month, or the year of a total.
struct GlobalPlanLine
{
    QString state;
    QString date;
    double amount = 0;
    double left = 0;
    int year = 0;
};

QList<GlobalPlanLine> GlobalPlanLines(const GlobalPlan& plan, GlobalPlanPeriods periods);

// What a chart of the plan plots: the write-offs ("KWOTY ODPISÓW AMORTYZACYJNYCH") or the net
// value left after each period ("WARTOŚĆ NETTO").
enum class GlobalPlanQuantity
{
    WriteOffs,
    NetValue
};

QList<double> GlobalPlanSeries(const QList<GlobalPlanLine>& lines, GlobalPlanQuantity quantity);

// The top of a chart's value scale: the highest value of its own series, or with the scale
// aligned to the other kind ("WYRÓWNANA DO ...") the higher of both series' highest values,
// so that both charts are drawn to one scale. Never below 0.
double GlobalPlanScaleTop(const QList<double>& own, const QList<double>& other, bool aligned);

// The years a chart's axis names, each at the middle of its lines (line i plotted at i). A
// year with fewer than a quarter of the lines of the longest year (a few months at either end
// of the plan) is not named: its label would not fit. Of the others every one is named while
// there are at most `maxLabels` of them, else every k-th from the first, k the least step that
// keeps to `maxLabels`.
struct GlobalPlanAxisLabel
{
    QString text;
    double position = 0;
};
QList<GlobalPlanAxisLabel> GlobalPlanAxisLabels(const QList<GlobalPlanLine>& lines, int maxLabels);

// Texts of the plan's controls.
struct GlobalPlanTexts
{
    // The years button offers the other choice than the one shown.
    static QString yearsButton(bool calendarShown);
    static QString quantity(GlobalPlanQuantity quantity);
    // "WYRÓWNANA DO PODATKOWEJ" on the book chart, "WYRÓWNANA DO KSIĘGOWEJ" on the tax one.
    static QString alignedScale(Kind kind);
    // The text file the grid of a kind is exported to.
    static QString exportFileName(Kind kind);
};

} // namespace vorn
