// The register of fixed assets of a firm with 10 000 accepted assets (VORN_BENCH_ASSETS
// for another count, e.g. 100000), each with its book plan of 2024 (twelve rows of which January
// and February are written off) and their write-offs, side by side in one run: the raw read of
// the same rows through the same connection, what the user waits for before the preview shows
// page 1 (the report check, the order of the assets, the first batch and the layout and
// drawing of page 1), the whole PDF and the whole XLSX read batch by batch, and for comparison
// page 1 of the register built whole first, as it was made before.
// Memory: every allocation of the process is counted; "peak_MB" is the most held at once
// during the measured work above what was held before it.
#include "BenchShared.h"
#include "HeapCount.h"

#include "common/Messages.h"
#include "common/UserRights.h"
#include "reports/Register.h"
#include "reports/RegisterReport.h"
#include "reports/ReportCheck.h"
#include "reports/ReportExport.h"
#include "reports/ReportRender.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Workplace.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

using namespace vorn;

namespace {

int assetCount()
{
    return bench::BenchAssetCount();
}

struct Firm
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QList<qint64> ids;
    ConsoleMessages messages;
    AllRights rights;
    FiscalYearContext year =
        FiscalYearContext::fromRow(FiscalYearRow{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), {}});

    Firm()
    {
        OpenOptions o;
        o.createSchema = true;
        o.synchronousWrites = false;
        db = OpenScope(Scope::Firm, dir.path(), o);
        db->beginWrite();
        db->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA) "
                                "VALUES (1, 2024, '2024-01-01', '2024-12-31')"));
        qint64 event = 1, row = 1;
        for (int a = 1; a <= assetCount(); ++a) {
            addAsset(a, event, row);
            ids << a;
        }
        db->commit();
    }

    void addAsset(int a, qint64& event, qint64& row)
    {
        const double value = 1200.0 + (a % 1000) * 12.0;
        const double month = value / 120;
        db->exec(QStringLiteral("INSERT INTO F00004ST (ID, OKRESLENIE, NUMER_EWID, KRST, KOD, "
                                "METODA_AMORT, STAWKA, WSPOLCZYNNIK, CZESTOTL_ODPISOW, "
                                "MIESIACE_UZYTK, POCZ_AMORTYZACJI, WART_ZAKT, WARTOSC_POCZ, "
                                "ZAKTUAL_UMORZ, ODPISY_AKT, KWOTABOB) VALUES (:id, :o, :n, "
                                "'491', 'P', 'L', 10, 1, 'M', 4095, '2023-01-01', :w, :w, :u, "
                                "0, 0)"),
                 {{"id", a},
                  {"o", QStringLiteral("Środek trwały nr %1").arg(a)},
                  {"n", QStringLiteral("ST/%1").arg(a)},
                  {"w", value},
                  {"u", month * 14}});
        db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, DATA2) "
                                "VALUES (:id, :a, 1, '2022-12-20', '2022-12-20')"),
                 {{"id", event++}, {"a", a}});
        const qint64 plan = event++;
        db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, LONG3, KWOTA12) "
                                "VALUES (:id, :a, 2, '2024-01-02', 2024, :k)"),
                 {{"id", plan}, {"a", a}, {"k", month * 24}});
        for (int m = 1; m <= 2; ++m)
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, KWOTA1, "
                                    "KWOTA4) VALUES (:id, :a, 4, :d, :k, :u)"),
                     {{"id", event++},
                      {"a", a},
                      {"d", QDate(2024, m, 1).addMonths(1).addDays(-1)},
                      {"k", month},
                      {"u", month * (12 + m)}});
        for (int m = 1; m <= 12; ++m)
            db->exec(QStringLiteral("INSERT INTO F00006ST (ID, ID_SRODKA, ROK, MIESIAC, KWOTA, "
                                    "RODZAJ_AMORT, UMORZENIE, ID_WYDARZENIE) VALUES (:id, :a, "
                                    "2024, :m, :k, 'B', :s, :p)"),
                     {{"id", row++},
                      {"a", a},
                      {"m", m},
                      {"k", month},
                      {"s", m <= 2 ? "T" : "U"},
                      {"p", plan}});
    }

    Workplace workplace()
    {
        return Workplace{*db, nullptr, year, {"ADMIN", "Admin"}, rights, messages};
    }

    Report report()
    {
        Workplace wp = workplace();
        return RegisterReport(BuildRegister(wp, Kind::Book, ids),
                              ReportFrame{QStringLiteral("Firma"), QStringLiteral("Łódź"),
                                          QStringLiteral("ADMIN"), QStringLiteral("Admin"),
                                          QDateTime::currentDateTime()});
    }
};

Firm& firm()
{
    static std::unique_ptr<Firm> f;
    return bench::Shared(f);
}

// Starts the measure of memory: what is held now is the base.
void resetPeak()
{
    vorn::bench::ResetHeapPeak();
}

void reportPeak(benchmark::State& state)
{
    state.counters["peak_MB"] = double(vorn::bench::HeapPeak() - vorn::bench::HeapHeld()) / 1e6;
    state.counters["assets"] = double(firm().ids.size());
}

const ReportFrame kFrame{QStringLiteral("Firma"), QStringLiteral("Łódź"), QStringLiteral("ADMIN"),
                         QStringLiteral("Admin"), QDateTime::currentDateTime()};

// From the command's start: the report check, then the register read a batch at a time, in
// identifier order or in the order of a column of the browser.
Report streamedReport(const QString& sortColumn = {})
{
    Workplace wp = firm().workplace();
    ReportSelection selection;
    selection.marked = firm().ids;
    const ReportCheckResult check = CheckReportAssets(wp, selection, {Kind::Book});
    return RegisterReport(wp, Kind::Book, check.passed, sortColumn, false, kFrame);
}

// The database alone: the asset rows, their events and plan rows, as the register reads them.
void BM_RawRead(benchmark::State& state)
{
    Database& db = *firm().db;
    for (auto _ : state) {
        resetPeak();
        int n = 0;
        for (const QString& table :
             {QStringLiteral("F00004ST"), QStringLiteral("F00007ST"), QStringLiteral("F00006ST")})
            for (QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table)); q.next();)
                ++n;
        benchmark::DoNotOptimize(n);
        reportPeak(state);
    }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the user waits for before the preview shows page 1: the check, the first batch, page 1
// laid out and drawn at screen resolution.
void BM_FirstPreviewPage(benchmark::State& state)
{
    for (auto _ : state) {
        resetPeak();
        const Report report = streamedReport();
        Paginator paginator(report);
        benchmark::DoNotOptimize(PageImage(paginator.next(), 96));
        reportPeak(state);
    }
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the browser's usual order, by the assets' names.
void BM_FirstPreviewPageByName(benchmark::State& state)
{
    for (auto _ : state) {
        resetPeak();
        const Report report = streamedReport(QStringLiteral("OKRESLENIE"));
        Paginator paginator(report);
        benchmark::DoNotOptimize(PageImage(paginator.next(), 96));
        reportPeak(state);
    }
}
BENCHMARK(BM_FirstPreviewPageByName)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole PDF, from the check to the file, pages written as they are made.
void BM_WholePdf(benchmark::State& state)
{
    const QString path = firm().dir.filePath(QStringLiteral("ewidencja.pdf"));
    for (auto _ : state) {
        resetPeak();
        WriteReportPdf(path, streamedReport());
        reportPeak(state);
    }
}
BENCHMARK(BM_WholePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole XLSX, from the check to the file, rows written as they are read.
void BM_WholeXlsx(benchmark::State& state)
{
    const QString path = firm().dir.filePath(QStringLiteral("ewidencja.xlsx"));
    for (auto _ : state) {
        resetPeak();
        ExportReport(streamedReport(), ExportFormat::Xlsx, path);
        reportPeak(state);
    }
}
BENCHMARK(BM_WholeXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

// For comparison: page 1 when every entry is built before anything is drawn.
void BM_FirstPageOfWholeRegister(benchmark::State& state)
{
    for (auto _ : state) {
        resetPeak();
        const Report report = firm().report();
        Paginator paginator(report);
        benchmark::DoNotOptimize(PageImage(paginator.next(), 96));
        reportPeak(state);
    }
}
BENCHMARK(BM_FirstPageOfWholeRegister)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vorn::bench::ReleaseShared();
    return 0;
}
