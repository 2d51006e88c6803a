// The whole-life plan of a building at 1,5 % a year: 67 years of months projected from
// January 2024, five of them defined in the fiscal-year table and the rest continued.
#include "depreciation/GlobalPlan.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

GlobalPlanInput Building()
{
    GlobalPlanInput in;
    KindParameters& p = in.parameters;
    p.grossValue = 12345.67;
    p.method = 'L';
    p.rate = 1.5;
    p.coefficient = 1.0;
    p.frequency = 'M';
    p.useMonths = 4095;
    p.start = QDate(2024, 1, 1);
    for (int y = 2024; y <= 2028; ++y)
        in.fiscalYears.append(
            FiscalYearRow{y, QDate(y, 1, 1), QDate(y, 12, 31), QDate(y - 1, 12, 31)});
    return in;
}

void BM_GlobalPlanOfBuilding(benchmark::State& state)
{
    const GlobalPlanInput in = Building();
    qsizetype months = 0;
    for (auto _ : state) {
        const GlobalPlan plan = ComputeGlobalPlan(in);
        months = plan.months.size();
        benchmark::DoNotOptimize(plan.months.constData());
    }
    state.counters["months"] = static_cast<double>(months);
}
BENCHMARK(BM_GlobalPlanOfBuilding)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
