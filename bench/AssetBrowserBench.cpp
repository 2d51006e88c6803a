// The asset browser on a big register: a firm with 10 000 assets and, when VORN_BENCH_ASSETS
// asks, one of that count (e.g. 100000), generated here, opening the browser (its first page, with
// the state, lock and place texts) and changing the tree node (a place with its sub-places), each
// beside the raw database work it compares to: the same list's first 100 rows selected with LIMIT
// 100 and every value of them read, nothing more. The counter "rows_held" is how many rows the list
// keeps after the step: one page, whatever the register's size.
#include "BenchShared.h"

#include "register/AssetListModel.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/WriteTransaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace vorn;

namespace {

const FiscalYearRow kYear{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)};

// A firm of `count` assets: 5 halls with 10 places each, 4 kinds, every third asset in one
// of 20 groups, one asset in a hundred locked by another user, one in fifty liquidated last
// year (not listed).
struct Firm
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    explicit Firm(int count)
    {
        OpenOptions create;
        create.createSchema = true;
        db = OpenScope(Scope::Firm, dir.filePath(QStringLiteral("firm")), create);
        WriteTransaction t(*db);
        db->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, "
                                "ZAMKNIETYDO) VALUES (1, 2024, :p, :k, :z)"),
                 {{"p", kYear.dataPocz}, {"k", kYear.dataKonca}, {"z", kYear.zamknietyDo}});
        db->exec("INSERT INTO F00003ST (ID, ID_PARENT, NAZWA, USUNIETA) VALUES (0, -1, "
                 "'MIEJSCA', 'N')");
        for (int hall = 1; hall <= 5; ++hall) {
            db->exec("INSERT INTO F00003ST (ID, ID_PARENT, NAZWA, USUNIETA) VALUES (:id, 0, :n, "
                     "'N')",
                     {{"id", hall}, {"n", QStringLiteral("Hala %1").arg(hall)}});
            for (int p = 0; p < 10; ++p)
                db->exec("INSERT INTO F00003ST (ID, ID_PARENT, NAZWA, USUNIETA) VALUES (:id, :h, "
                         ":n, 'N')",
                         {{"id", hall * 100 + p},
                          {"h", hall},
                          {"n", QStringLiteral("Stanowisko %1/%2").arg(hall).arg(p)}});
        }
        db->exec("INSERT INTO F00017ST (ID, ID_PARENT, NAZWA) VALUES (1, -1, 'RZECZOWY')");
        for (int k = 2; k <= 5; ++k)
            db->exec("INSERT INTO F00017ST (ID, ID_PARENT, NAZWA) VALUES (:id, 1, :n)",
                     {{"id", k}, {"n", QStringLiteral("Rodzaj %1").arg(k)}});
        db->exec("INSERT INTO F00002ST (ID, ID_PARENT, NAZWA) VALUES (0, -1, 'GRUPY')");
        for (int g = 1; g <= 20; ++g)
            db->exec("INSERT INTO F00002ST (ID, ID_PARENT, NAZWA) VALUES (:id, 0, :n)",
                     {{"id", g}, {"n", QStringLiteral("Grupa %1").arg(g)}});
        QSqlQuery asset(db->handle());
        asset.prepare("INSERT INTO F00004ST (ID, OKRESLENIE, NUMER_EWID, IDUZYT, IDRODZ, KRST, "
                      "KST_VER, KOD, DATA_NABYCIA, DATA_PRZYJ, DATA_LIKWIDACJI, ILOSC, "
                      "WARTOSC_POCZ, WART_ZAKT, ZAKTUAL_UMORZ, ODPISY_AKT, METODA_AMORT, STAWKA, "
                      "WSPOLCZYNNIK, CZESTOTL_ODPISOW) VALUES (?, ?, ?, ?, ?, ?, 3, ?, ?, ?, ?, 1, "
                      "?, ?, ?, 0, 'L', 10, 1, 'M')");
        QSqlQuery member(db->handle());
        member.prepare("INSERT INTO F00005ST (ID, ID_S, ID_G) VALUES (?, ?, ?)");
        QSqlQuery lock(db->handle());
        lock.prepare("INSERT INTO F00012ST (ID, IDUZK, IDSRODKA, KOD, NAZWAUZK) VALUES (?, "
                     "'PIOTR', ?, 'E', 'Piotr Nowak')");
        const QString bought = db->dialect().toDb(QDate(2020, 3, 1)).toString();
        const QString gone = db->dialect().toDb(QDate(2023, 6, 30)).toString();
        for (int i = 1; i <= count; ++i) {
            const bool liquidated = i % 50 == 0;
            const double value = 1000.0 + i % 9000;
            asset.addBindValue(i);
            // Names in no particular order, so that the list's order is the index's work.
            asset.addBindValue(
                QStringLiteral("Środek %1").arg(qint64(i) * 7919 % count, 6, 10, QLatin1Char('0')));
            asset.addBindValue(QStringLiteral("ST/%1").arg(i));
            asset.addBindValue((1 + i % 5) * 100 + i % 10);
            asset.addBindValue(2 + i % 4);
            asset.addBindValue(QStringLiteral("49%1").arg(i % 10));
            asset.addBindValue(liquidated ? QStringLiteral("L") : QStringLiteral("P"));
            asset.addBindValue(bought);
            asset.addBindValue(bought);
            asset.addBindValue(liquidated ? QVariant(gone) : QVariant());
            asset.addBindValue(value);
            asset.addBindValue(value);
            asset.addBindValue(value * (i % 7) / 10);
            asset.exec();
            if (i % 3 == 0) {
                member.addBindValue(i);
                member.addBindValue(i);
                member.addBindValue(1 + i % 20);
                member.exec();
            }
            if (i % 100 == 0) {
                lock.addBindValue(i);
                lock.addBindValue(i);
                lock.exec();
            }
        }
        t.commit();
    }
};

Firm& firmOf(int count)
{
    static std::map<int, std::unique_ptr<Firm>> firms;
    return bench::Shared(firms[count], count);
}

FiscalYearContext year()
{
    return FiscalYearContext::fromRow(kYear);
}

// The place "Hala 3" with its ten sub-places.
const AssetListNode kHall{TreeKind::Places, 3, true};

// The raw first page: the list's statement, LIMIT 100, its rows read.
void rawFirstPage(benchmark::State& state, const std::optional<AssetListNode>& node)
{
    Database& db = *firmOf(int(state.range(0))).db;
    AssetListQuery query(year());
    if (node)
        query.setNode(*node, AssetListNodeIds(db, *node));
    const QString sql = QStringLiteral("SELECT S.* ") + query.fromWhere() +
                        QStringLiteral(" ORDER BY S.OKRESLENIE, S.ID LIMIT 100");
    const QVariantMap params = query.params();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = db.exec(sql, params);
        rows = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows_held"] = rows;
}

void BM_RawFirstPage(benchmark::State& state)
{
    rawFirstPage(state, std::nullopt);
}

void BM_RawFirstPageOfNode(benchmark::State& state)
{
    rawFirstPage(state, kHall);
}

// Opening the browser: the model and its first page with every text of the grid.
void BM_BrowserOpen(benchmark::State& state)
{
    Database& db = *firmOf(int(state.range(0))).db;
    int rows = 0;
    for (auto _ : state) {
        AssetListModel model(db, year());
        model.reload();
        rows = model.rowCount();
        benchmark::DoNotOptimize(model.rowAt(0).state);
    }
    state.counters["rows_held"] = rows;
}

// Changing the tree node: the node's branch read, the list re-read from its first page.
void BM_BrowserNodeChange(benchmark::State& state)
{
    Database& db = *firmOf(int(state.range(0))).db;
    AssetListModel model(db, year());
    model.reload();
    for (auto _ : state) {
        model.query().setNode(kHall, AssetListNodeIds(db, kHall));
        model.reload();
        benchmark::DoNotOptimize(model.rowAt(0).lockMode);
    }
    state.counters["rows_held"] = model.rowCount();
}

} // namespace

// 10 000 assets, and besides the count VORN_BENCH_ASSETS asks for (e.g. 100000).
void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000);
    if (bench::BenchAssetCount() != 10000)
        b->Arg(bench::BenchAssetCount());
}

BENCHMARK(BM_RawFirstPage)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawFirstPageOfNode)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserNodeChange)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vorn::bench::ReleaseShared();
    return 0;
}
