// The operations as the user runs them from the command line: vornst-cli started as a process
// on a firm prepared beforehand, with its checks, locks, numbering and save, until the process
// has ended: the import of N assets from a CSV file, their acceptance, the determination of
// their plans and the monthly write-off of March. Beside each, the raw write of the same rows
// into a copy of the firm's database as it was before the operation: the engine's own prepared
// statements in one transaction, with the program's journal and sync settings.
//
// N is VORN_BENCH_ASSETS (10 000 by default). On SQLite always; on a PostgreSQL server too
// when VORN_BENCH_SERVER holds its address ("postgresql://user@host:port/database"; the
// benchmark makes a database of its own there and drops it at the end).
//
// Counters of a program's run: peak_rss_MB (the child's peak resident memory) and cpu_s (its
// processor time); the time is the wall time from the start of the process to its end.
#include "BenchShared.h"
#include "CliFirm.h"
#include "RawOperations.h"
#include "store/ServerPlacement.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace vorn;
using namespace vorn::bench;

namespace {

struct Engine
{
    QString name;
    std::optional<ServerLogin> server;
};

// The rows an operation leaves in the firm for N assets, and their amounts, checked after the
// program's run and after the raw write alike.
struct Expected
{
    QString what;
    qint64 rows;
};
QList<Expected> expectedAfter(Operation op, qint64 n)
{
    const bool accepted = op >= Operation::Accept, planned = op >= Operation::DeterminePlans,
               writtenOff = op >= Operation::WriteOff;
    return {
        {QStringLiteral("SELECT COUNT(*) FROM F00004ST"), n},
        {QStringLiteral("SELECT COUNT(*) FROM F00004ST WHERE KOD = 'P'"), accepted ? n : 0},
        {QStringLiteral("SELECT COUNT(*) FROM F00010ST"), accepted ? n : 0},
        {QStringLiteral("SELECT COUNT(*) FROM F00007ST"),
         (accepted ? n : 0) + (planned ? 2 * n : 0) + (writtenOff ? 2 * n : 0)},
        {QStringLiteral("SELECT COUNT(*) FROM F00006ST"), planned ? 24 * n : 0},
        {QStringLiteral("SELECT COUNT(*) FROM F00006ST WHERE UMORZENIE = 'T'"),
         writtenOff ? 2 * n : 0},
        {QStringLiteral("SELECT COUNT(*) FROM F00012ST"), 0},
        // 12 000,00 zł at 10 % a year: 100,00 a month, 1 000,00 for March to December; at
        // 20 % (tax) twice that.
        {QStringLiteral("SELECT CAST(SUM(KWOTA) AS BIGINT) FROM F00006ST"), planned ? 3000 * n : 0},
        {QStringLiteral("SELECT CAST(SUM(DOTYCHCZAS_UMORZ + POD_DOT_UMORZ) AS BIGINT) FROM "
                        "F00004ST"),
         writtenOff ? 300 * n : 0},
    };
}

// The first count that differs from what the operation should have left, or empty.
QString wrongCount(RawConnection& db, Operation op, qint64 n)
{
    for (const Expected& e : expectedAfter(op, n)) {
        const qint64 found = db.number(e.what);
        if (found != e.rows)
            return QStringLiteral("%1: %2, expected %3").arg(e.what).arg(found).arg(e.rows);
    }
    return {};
}

std::unique_ptr<CliFirm>& firmSlot(const Engine& engine)
{
    static std::unique_ptr<CliFirm> sqlite, server;
    return engine.server ? server : sqlite;
}

CliFirm& firmOn(const Engine& engine)
{
    return Shared(firmSlot(engine), BenchAssetCount(), engine.server);
}

void measureProgram(benchmark::State& state, const Engine& engine, Operation op)
{
    try {
        CliFirm& firm = firmOn(engine);
        firm.prepare(op);
        for (auto _ : state) {
            const ProgramRun r = firm.run(op);
            state.SetIterationTime(r.wallSeconds);
            state.counters["peak_rss_MB"] = r.peakRssMB;
            state.counters["cpu_s"] = r.cpuSeconds;
            if (r.exitCode != 0)
                state.SkipWithError(r.errors.toStdString().c_str());
        }
        const QString wrong = wrongCount(*firm.firm(), op, firm.assets());
        if (!wrong.isEmpty())
            state.SkipWithError(wrong.toStdString().c_str());
    } catch (const BenchFailure& e) {
        state.SkipWithError(e.what());
    }
}

void measureRawWrite(benchmark::State& state, const Engine& engine, Operation op,
                     const std::function<qint64(RawConnection&, int)>& write)
{
    try {
        CliFirm& firm = firmOn(engine);
        firm.prepare(op);
        firm.keepCopyBefore(op);
        for (auto _ : state) {
            auto copy = firm.copyBefore(op);
            const auto start = std::chrono::steady_clock::now();
            const qint64 rows = write(*copy, firm.assets());
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            state.counters["rows"] = double(rows);
            const QString wrong = wrongCount(*copy, op, firm.assets());
            if (!wrong.isEmpty())
                state.SkipWithError(wrong.toStdString().c_str());
        }
        // The copy's connection is closed by now: on the server, a schema in use cannot go.
        firm.dropCopy(op);
    } catch (const BenchFailure& e) {
        state.SkipWithError(e.what());
    }
}

void registerEngine(const Engine& engine)
{
    const struct
    {
        const char* name;
        Operation op;
        qint64 (*raw)(RawConnection&, int);
    } operations[] = {{"Import", Operation::Import, RawImport},
                      {"Accept", Operation::Accept, RawAccept},
                      {"DeterminePlans", Operation::DeterminePlans, RawDeterminePlans},
                      {"WriteOff", Operation::WriteOff, RawWriteOff}};
    const std::string prefix = engine.name.toStdString() + "/";
    // The raw write first: it takes the copy the program's run would otherwise move past.
    for (const auto& o : operations) {
        const Operation op = o.op;
        const auto raw = o.raw;
        benchmark::RegisterBenchmark(
            (prefix + o.name + "/RawWrite").c_str(),
            [engine, op, raw](benchmark::State& s) { measureRawWrite(s, engine, op, raw); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (prefix + o.name + "/Cli").c_str(),
            [engine, op](benchmark::State& s) { measureProgram(s, engine, op); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

std::optional<ServerLogin> benchServer()
{
    const QString url = qEnvironmentVariable("VORN_BENCH_SERVER");
    if (url.isEmpty())
        return std::nullopt;
    const ServerAddress a = ParseServerUrl(url);
    return ServerLogin{a.host, a.port, a.database, a.user};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerEngine({QStringLiteral("SQLite"), std::nullopt});
    if (auto server = benchServer())
        registerEngine({QStringLiteral("PostgreSQL"), server});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseShared();
    return 0;
}
