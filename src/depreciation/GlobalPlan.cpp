#include "depreciation/GlobalPlan.h"

#include "common/Money.h"
#include "depreciation/GlobalPlanPast.h"
#include "depreciation/GlobalPlanProjection.h"

#include <algorithm>

namespace vorn {

namespace {

int monthKey(int year, int month)
{
    return year * 12 + month - 1;
}

// The 12-month year `offset` years after (or before, when negative) the row.
FiscalYearRow shifted(const FiscalYearRow& row, int offset)
{
    FiscalYearRow y;
    y.rok = row.rok + offset;
    const QDate end = row.dataKonca.addDays(1);
    y.dataPocz = offset > 0 ? end.addYears(offset - 1) : row.dataPocz.addYears(offset);
    y.dataKonca = y.dataPocz.addYears(1).addDays(-1);
    return y;
}

// The one-off amount of the parameters: spent once a plan of the kind was determined.
double pendingOneOff(const GlobalPlanInput& in)
{
    return in.planDetermined ? 0.0 : in.parameters.oneOffAmount;
}

// The accumulated depreciation the degressive amount starts from, without the one-off amount.
double withoutOneOff(const GlobalPlanInput& in, double accumulated)
{
    if (in.parameters.method != 'D')
        return accumulated;
    return std::max(RoundAmount(2, static_cast<long double>(accumulated) - pendingOneOff(in)), 0.0);
}

double changesAfter(const GlobalPlanInput& in, const QDate& day)
{
    long double sum = 0;
    for (const PlanValueChange& c : in.valueChanges)
        if (c.type == 7 && c.data1 > day)
            sum += c.change;
    return static_cast<double>(sum);
}

ProjectionStart startWithoutPlan(const GlobalPlanInput& in)
{
    const KindParameters& p = in.parameters;
    ProjectionStart s;
    s.month = {p.start.year(), p.start.month()};
    s.remaining = RoundAmount(2, static_cast<long double>(p.grossValue) - in.openingBalance -
                                     in.relief - p.writeDowns);
    s.accumulated = withoutOneOff(in, RoundAmount(2, p.accumulated));
    s.oneOff = pendingOneOff(in);
    return s;
}

ProjectionStart startAfterPast(const GlobalPlanInput& in, const CopiedPast& past)
{
    const KindParameters& p = in.parameters;
    const YearMonth last = *past.lastMonth;
    const QDate lastDay = QDate(last.year, last.month, 1).addMonths(1).addDays(-1);
    const double within = RoundAmount(2, static_cast<long double>(NetWriteDowns(in, lastDay)));
    const double after = NetWriteDowns(in, lastDay, true);
    ProjectionStart s;
    s.month = last;
    NextMonth(s.month.month, s.month.year);
    s.remaining = RoundAmount(2, static_cast<long double>(past.remaining) - p.writeDowns + within +
                                     changesAfter(in, lastDay));
    s.accumulated = withoutOneOff(
        in, RoundAmount(2, static_cast<long double>(RoundAmount(
                               2, static_cast<long double>(p.grossValue) - past.remaining)) -
                               p.writeDowns + after));
    return s;
}

} // namespace

FiscalYearRow ProjectedFiscalYear(const QList<FiscalYearRow>& table, int year, int month)
{
    const int key = monthKey(year, month);
    const FiscalYearRow* first = nullptr;
    const FiscalYearRow* last = nullptr;
    for (const FiscalYearRow& row : table) {
        const int from = monthKey(row.dataPocz.year(), row.dataPocz.month());
        const int to = monthKey(row.dataKonca.year(), row.dataKonca.month());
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
    const int lastEnd = monthKey(last->dataKonca.year(), last->dataKonca.month());
    if (key > lastEnd)
        return shifted(*last, (key - lastEnd - 1) / 12 + 1);
    const int firstStart = monthKey(first->dataPocz.year(), first->dataPocz.month());
    return shifted(*first, -((firstStart - key - 1) / 12 + 1));
}

double OpeningAdjustment(const GlobalPlan& plan, int rokob, const QDate& date)
{
    const int before = monthKey(date.year(), date.month());
    long double sum = 0;
    for (const GlobalPlanMonth& m : plan.months)
        if (m.rokob == rokob && monthKey(m.rok, m.miesiac) < before && m.check != 'T' &&
            m.check != 'Z')
            sum += m.kwota;
    return RoundAmount(2, sum);
}

GlobalPlan ComputeGlobalPlan(const GlobalPlanInput& in, bool pastOnly)
{
    GlobalPlan plan;
    GlobalPlanTables tables(plan);
    CopiedPast past;
    if (in.planDetermined)
        past = CopyStoredPast(in, tables);
    if (pastOnly || past.ended) {
        tables.finish();
        return plan;
    }
    const ProjectionStart start = past.lastMonth ? startAfterPast(in, past) : startWithoutPlan(in);
    ProjectFuture(in, start, tables);
    return plan;
}

} // namespace vorn
