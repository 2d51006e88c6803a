// A tree of places of use with 10 000 nodes (a root, 100 buildings of 99 rooms each), shown
// in the tree model: the first build, a rebuild after the once-a-minute refresh found nothing
// new, and a rebuild after another workstation added, moved and deleted rooms; beside them
// the database work of that refresh, reading the rows.
#include "register/TreeModel.h"
#include "register/Trees.h"
#include "store/Schema.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

constexpr int kBuildings = 100;

QString roomName(int i)
{
    static const char* const words[] = {"Łazienka", "Biuro", "Magazyn", "Ćwiczeniówka",
                                        "Sala",     "Pokój", "Żłobek",  "Archiwum"};
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(words[i % 8])).arg(i * 7919 % 10007);
}

QList<Row> places(int count)
{
    QList<Row> rows;
    rows.reserve(count);
    const auto add = [&rows](int id, int parent, const QString& name) {
        Row r;
        r.set(QStringLiteral("ID"), id);
        r.set(QStringLiteral("ID_PARENT"), parent);
        r.set(QStringLiteral("NAZWA"), name);
        r.set(QStringLiteral("OPIS"), name);
        r.set(QStringLiteral("NRANALIT"), QString::number(id));
        rows << r;
    };
    add(0, -1, QStringLiteral("MIEJSCA UŻYTKOWANIA"));
    for (int b = 1; b <= kBuildings && rows.size() < count; ++b)
        add(b, 0, QStringLiteral("Budynek %1").arg(b));
    for (int id = kBuildings + 1; rows.size() < count; ++id)
        add(id, 1 + id % kBuildings, roomName(id));
    return rows;
}

// What another workstation did meanwhile: 50 rooms added, 50 moved, 50 deleted.
QList<Row> changed(QList<Row> rows)
{
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < 50; ++i) {
        Row r = rows.at(kBuildings + 1 + i);
        r.set(QStringLiteral("ID"), n + 1000 + i);
        rows << r;
        rows[kBuildings + 200 + i].set(QStringLiteral("ID_PARENT"), 1 + (i * 13) % kBuildings);
    }
    rows.erase(rows.begin() + kBuildings + 400, rows.begin() + kBuildings + 450);
    return rows;
}

void BM_TreeFirstBuild(benchmark::State& state)
{
    const QList<Row> rows = places(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TreeModel model;
        model.setRows(rows);
        benchmark::DoNotOptimize(model.nodeCount());
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void BM_TreeRebuildUnchanged(benchmark::State& state)
{
    const QList<Row> rows = places(static_cast<int>(state.range(0)));
    TreeModel model;
    model.setRows(rows);
    for (auto _ : state)
        model.setRows(rows);
    state.SetItemsProcessed(state.iterations() * rows.size());
}

// The user stands on a room: the rebuild also carries the view's current node along.
void BM_TreeRebuildAfterOthersChanges(benchmark::State& state)
{
    const QList<Row> before = places(static_cast<int>(state.range(0)));
    const QList<Row> after = changed(before);
    TreeModel model;
    QItemSelectionModel selection(&model);
    for (auto _ : state) {
        state.PauseTiming();
        model.setRows(before);
        selection.setCurrentIndex(model.indexOfKey(kBuildings + 300),
                                  QItemSelectionModel::ClearAndSelect);
        state.ResumeTiming();
        model.setRows(after);
        benchmark::DoNotOptimize(selection.currentIndex().isValid());
    }
    state.SetItemsProcessed(state.iterations() * after.size());
}

// The database side of a refresh: reading the places from the firm's table.
void BM_ReadTreeRows(benchmark::State& state)
{
    QTemporaryDir dir;
    OpenOptions options;
    options.createSchema = true;
    options.synchronousWrites = false;
    auto firm = OpenScope(Scope::Firm, dir.path(), options);
    const QList<Row> rows = places(static_cast<int>(state.range(0)));
    firm->beginWrite();
    for (const Row& r : rows)
        firm->exec(QStringLiteral("INSERT INTO F00003ST (ID, ID_PARENT, NAZWA, OPIS, NRANALIT, "
                                  "USUNIETA) VALUES (:ID, :ID_PARENT, :NAZWA, :OPIS, :NRANALIT, "
                                  "'N')"),
                   r.values());
    firm->commit();
    for (auto _ : state)
        benchmark::DoNotOptimize(TreeRows(*firm, TreeKind::Places).size());
    state.SetItemsProcessed(state.iterations() * rows.size());
}

} // namespace

BENCHMARK(BM_ReadTreeRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeFirstBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRebuildUnchanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRebuildAfterOthersChanges)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
