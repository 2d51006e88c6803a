/*
 * Turns a computed GlobalPlan into what the card displays. It builds grid lines from the months or
 * from the calendar- or fiscal-year totals, and takes one chart value per line. It also gives a
 * chart's scale top, the year labels on its axis and the fixed control texts. Each line keeps its
 * year, so GlobalPlanAxisLabels can group consecutive lines of one year.
 */
#include "depreciation/GlobalPlanView.h"

#include "common/Row.h"
#include "depreciation/PlanGrid.h"

#include <algorithm>

namespace vorn {

namespace {

QString stateOf(char check)
{
    const QString code = check == 0 ? QString() : QString(QLatin1Char(check));
    // Only the letters PlanGrid::CheckMark accepts (T, Z) are kept; 'D' and 0 show as empty.
    return PlanGrid::CheckMark(code) ? code : QString();
}

GlobalPlanLine monthLine(const GlobalPlanMonth& m)
{
    Row r;
    r.set(QStringLiteral("ROK"), m.rok);
    r.set(QStringLiteral("MIESIAC"), m.miesiac);
    return {stateOf(m.check), PlanGrid::MonthYearText(r, false), m.kwota, m.kwotaDoUmorz, m.rok};
}

GlobalPlanLine yearLine(const GlobalPlanTotal& t)
{
    Row r;
    r.set(QStringLiteral("ROK"), t.rok);
    return {QString(), PlanGrid::MonthYearText(r, true), t.kwota, t.kwotaDoUmorz, t.rok};
}

double highest(const QList<double>& values)
{
    // Starting at 0 makes an empty or all-negative series give 0.
    double top = 0;
    for (double v : values)
        top = std::max(top, v);
    return top;
}

} // namespace

QList<GlobalPlanLine> GlobalPlanLines(const GlobalPlan& plan, GlobalPlanPeriods periods)
{
    QList<GlobalPlanLine> lines;
    if (periods == GlobalPlanPeriods::Months) {
        for (const GlobalPlanMonth& m : plan.months)
            lines.append(monthLine(m));
        return lines;
    }
    const QList<GlobalPlanTotal>& totals =
        periods == GlobalPlanPeriods::CalendarYears ? plan.calendarYears : plan.fiscalYears;
    for (const GlobalPlanTotal& t : totals)
        lines.append(yearLine(t));
    return lines;
}

QList<double> GlobalPlanSeries(const QList<GlobalPlanLine>& lines, GlobalPlanQuantity quantity)
{
    QList<double> values;
    values.reserve(lines.size());
    for (const GlobalPlanLine& l : lines)
        values.append(quantity == GlobalPlanQuantity::WriteOffs ? l.amount : l.left);
    return values;
}

double GlobalPlanScaleTop(const QList<double>& own, const QList<double>& other, bool aligned)
{
    const double top = highest(own);
    return aligned ? std::max(top, highest(other)) : top;
}

QList<GlobalPlanAxisLabel> GlobalPlanAxisLabels(const QList<GlobalPlanLine>& lines, int maxLabels)
{
    struct Span
    {
        int year, first, last;
    };
    QList<Span> spans;
    for (int i = 0; i < lines.size(); ++i) {
        // Only consecutive lines of one year form a span; a year that reappeared after another
        // would form a second span.
        if (!spans.isEmpty() && spans.last().year == lines.at(i).year)
            spans.last().last = i;
        else
            spans.append({lines.at(i).year, i, i});
    }
    int longest = 0;
    for (const Span& span : std::as_const(spans))
        longest = std::max(longest, span.last - span.first + 1);
    QList<Span> named;
    for (const Span& span : std::as_const(spans))
        if (4 * (span.last - span.first + 1) >= longest)
            named.append(span);
    QList<GlobalPlanAxisLabel> labels;
    if (named.isEmpty() || maxLabels < 1)
        return labels;
    // The step is a rounded-up division. Example: 25 named years with maxLabels 10 give a step of
    // 3, labelling indexes 0, 3, …, 24, which is 9 labels.
    const int step = (static_cast<int>(named.size()) + maxLabels - 1) / maxLabels;
    for (int i = 0; i < named.size(); i += step)
        labels.append(
            {QString::number(named.at(i).year), (named.at(i).first + named.at(i).last) / 2.0});
    return labels;
}

QString GlobalPlanTexts::yearsButton(bool calendarShown)
{
    return calendarShown ? QStringLiteral("Pokaż lata obrachunkowe")
                         : QStringLiteral("Pokaż lata kalendarzowe");
}

QString GlobalPlanTexts::quantity(GlobalPlanQuantity quantity)
{
    return quantity == GlobalPlanQuantity::WriteOffs
               ? QStringLiteral("KWOTY ODPISÓW AMORTYZACYJNYCH")
               : QStringLiteral("WARTOŚĆ NETTO");
}

QString GlobalPlanTexts::alignedScale(Kind kind)
{
    return kind == Kind::Book ? QStringLiteral("WYRÓWNANA DO PODATKOWEJ")
                              : QStringLiteral("WYRÓWNANA DO KSIĘGOWEJ");
}

QString GlobalPlanTexts::exportFileName(Kind kind)
{
    return kind == Kind::Book ? QStringLiteral("PlanGlobalKs.txt")
                              : QStringLiteral("PlanGlobalPod.txt");
}

} // namespace vorn
