// The asset card of a firm with 500 accepted assets of four plan years each: 2 000 detail
// rows, about 120 pages of A4 landscape. Beside the report's own stages runs the raw read of
// the rows it is built from, so the cost of the report layer shows against the database's.
#include "BenchShared.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "reports/AssetCard.h"
#include "reports/AssetCardReport.h"
#include "reports/ReportRender.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Workplace.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

constexpr int kAssets = 500;
constexpr int kYears = 4; // 2021 .. 2024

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
        for (int y = 2021; y <= 2024; ++y)
            db->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA) "
                                    "VALUES (:id, :rok, :p, :k)"),
                     {{"id", y}, {"rok", y}, {"p", QDate(y, 1, 1)}, {"k", QDate(y, 12, 31)}});
        qint64 event = 1;
        for (int a = 1; a <= kAssets; ++a) {
            const double value = 1000.0 + a * 37.5;
            db->exec(QStringLiteral("INSERT INTO F00004ST (ID, OKRESLENIE, NUMER_EWID, KRST, KOD, "
                                    "METODA_AMORT, STAWKA, WART_ZAKT, WARTOSC_POCZ, ZAKTUAL_UMORZ, "
                                    "ODPISY_AKT) VALUES (:id, :o, :n, '491', 'P', 'L', 10, :w, :w, "
                                    ":u, 0)"),
                     {{"id", a},
                      {"o", QStringLiteral("Środek trwały nr %1").arg(a)},
                      {"n", QStringLiteral("ST/%1").arg(a)},
                      {"w", value},
                      {"u", value * 0.4}});
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, DATA2) "
                                    "VALUES (:id, :a, 1, '2021-01-04', '2021-01-04')"),
                     {{"id", event++}, {"a", a}});
            for (int y = 0; y < kYears; ++y)
                db->exec(
                    QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, LONG3, "
                                   "KWOTA1, KWOTA2, KWOTA7, KWOTA9, KWOTA10, KWOTA11, KWOTA12, "
                                   "KWOTA13) VALUES (:id, :a, 2, :d, :rok, 10, 1, 0, :w, :u0, "
                                   ":w, :u1, :n)"),
                    {{"id", event++},
                     {"a", a},
                     {"d", QDate(2021 + y, 1, 10)},
                     {"rok", 2021 + y},
                     {"w", value},
                     {"u0", value * 0.1 * y},
                     {"u1", value * 0.1 * (y + 1)},
                     {"n", value * (1 - 0.1 * y)}});
            ids << a;
        }
        db->commit();
    }

    Workplace workplace()
    {
        return Workplace{*db, nullptr, year, {"ADMIN", "Admin"}, rights, messages};
    }

    Report card()
    {
        Workplace wp = workplace();
        return AssetCardReport(BuildAssetCard(wp, Kind::Book, ids),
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

// The database alone: the asset rows and their events, as the card reads them.
void BM_RawRead(benchmark::State& state)
{
    Database& db = *firm().db;
    for (auto _ : state) {
        int n = 0;
        for (QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM F00004ST")); q.next();)
            ++n;
        for (QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM F00007ST ORDER BY ID")); q.next();)
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

// The report's data stage: the card's rows and sums from the register.
void BM_CardRows(benchmark::State& state)
{
    for (auto _ : state) {
        Workplace wp = firm().workplace();
        benchmark::DoNotOptimize(BuildAssetCard(wp, Kind::Book, firm().ids));
    }
}
BENCHMARK(BM_CardRows)->Unit(benchmark::kMillisecond);

// What the user waits for before the preview shows page 1: the rows, then the first page laid
// out and drawn at screen resolution.
void BM_FirstPreviewPage(benchmark::State& state)
{
    for (auto _ : state) {
        const Report report = firm().card();
        Paginator paginator(report);
        benchmark::DoNotOptimize(PageImage(paginator.next(), 96));
    }
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond);

// Every page laid out, from rows already read.
void BM_AllPages(benchmark::State& state)
{
    const Report report = firm().card();
    for (auto _ : state) {
        const QList<ReportPage> pages = LayOutReport(report);
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(BM_AllPages)->Unit(benchmark::kMillisecond);

// The whole PDF, from the register to the file.
void BM_WholePdf(benchmark::State& state)
{
    const QString path = firm().dir.filePath(QStringLiteral("karta.pdf"));
    for (auto _ : state)
        WriteReportPdf(path, firm().card());
}
BENCHMARK(BM_WholePdf)->Unit(benchmark::kMillisecond);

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
