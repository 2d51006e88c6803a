// The control file JPK_ST_KR of a firm with 100 000 accepted assets (VORN_BENCH_ASSETS for
// another count), each with its book and tax write-offs of January and February 2024: the
// whole file streamed and checked against the schema before it takes its name, beside the
// same rows written without the check. The peak resident memory of the process is reported
// after each run (it must not grow with the count of assets beyond the list of their IDs and
// inventory numbers).
#include "reports/JpkStKrFile.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vorn;

namespace {

int assetCount()
{
    const int n = qEnvironmentVariableIntValue("VORN_BENCH_ASSETS");
    return n > 0 ? n : 100000;
}

// Built once through firm(), before the first timed loop starts. Its construction therefore takes
// no part in either measured time, though it does count toward the process's peak memory.
struct Firm
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    JpkStKrHeader header;

    Firm()
    {
        OpenOptions o;
        o.createSchema = true;
        o.synchronousWrites = false;
        db = OpenScope(Scope::Firm, dir.path(), o);
        // All the setup rows go into one transaction, committed after the last asset.
        db->beginWrite();
        db->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA) "
                                "VALUES (1, 2024, '2024-01-01', '2024-12-31')"));
        // The event IDs run on across assets: each asset adds four events, so asset 1 takes IDs 1
        // to 4 and asset 2 takes 5 to 8.
        qint64 event = 1;
        for (int a = 1; a <= assetCount(); ++a)
            addAsset(a, event);
        db->commit();
        // The year matches the F00001ST row inserted above.
        header.year = FiscalYearRow{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), {}};
        header.firm = FirmIdentity{1,
                                   QStringLiteral("Firma Sp. z o.o."),
                                   QStringLiteral("1234563218"),
                                   {},
                                   QStringLiteral("1471"),
                                   QStringLiteral("mazowieckie"),
                                   QStringLiteral("Warszawa"),
                                   QStringLiteral("Warszawa"),
                                   QStringLiteral("Warszawa"),
                                   {},
                                   QStringLiteral("1"),
                                   {},
                                   QStringLiteral("00-001")};
    }

    void addAsset(int a, qint64& event)
    {
        // a % 1000 runs from 0 to 999, so values range from 1200 to 13188; asset 5 is worth 1260.
        // At the 10 % rate stored below, one month is value / 120, which is 10.5 for asset 5.
        const double value = 1200.0 + (a % 1000) * 12.0;
        const double month = value / 120;
        db->exec(QStringLiteral("INSERT INTO F00004ST (ID, OKRESLENIE, NUMER_EWID, KRST, KOD, "
                                "DATA_NABYCIA, DATA_PRZYJ, METODA_AMORT, STAWKA, WSPOLCZYNNIK, "
                                "WART_ZAKT, WARTOSC_POCZ, POD_METODA_AMORT, POD_STAWKA, "
                                "POD_WSPOLCZYNNIK, POD_WARTOSC_POCZ, POD_WARTOSC_ZAKT) VALUES "
                                "(:id, :o, :n, '491', 'P', '2022-12-20', '2022-12-20', 'L', 10, "
                                "1, :w, :w, 'L', 10, 1, :w, :w)"),
                 {{"id", a},
                  {"o", QStringLiteral("Środek trwały nr %1").arg(a)},
                  {"n", QStringLiteral("ST/%1").arg(a)},
                  {"w", value}});
        // Two event types times two months gives four events per asset. Each date is the last day
        // of its month: 31 January, and 29 February in 2024.
        for (int type : {4, 5})
            for (int m = 1; m <= 2; ++m)
                db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, "
                                        "KWOTA1) VALUES (:id, :a, :t, :d, :k)"),
                         {{"id", event++},
                          {"a", a},
                          {"t", type},
                          {"d", QDate(2024, m, 1).addMonths(1).addDays(-1)},
                          {"k", month}});
    }
};

Firm& firm()
{
    // The function-local static makes both benchmarks write from the same firm and into the same
    // folder.
    static Firm f;
    return f;
}

void write(benchmark::State& state, bool validate)
{
    // Both benchmarks write to this one path, each overwriting the file the other left.
    const QString path = firm().dir.filePath(QStringLiteral("jpk.xml"));
    JpkStKrFileOptions options;
    options.validate = validate;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteJpkStKrFile(*firm().db, firm().header, path, options));
    // ru_maxrss is the peak of the whole process since it started, reported in kilobytes on Linux.
    // It includes the firm's setup and any benchmark run before, so the later benchmark's figure
    // is never below the earlier one's.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_WriteWithoutCheck(benchmark::State& state)
{
    write(state, false);
}
BENCHMARK(BM_WriteWithoutCheck)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteChecked(benchmark::State& state)
{
    write(state, true);
}
BENCHMARK(BM_WriteChecked)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object is made before any benchmark opens the database, and it lives
    // until the runs have ended.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
