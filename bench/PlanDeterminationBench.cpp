// The determination of the year's book and tax plans of 10 000 accepted assets of mixed
// methods and frequencies, in a firm's database as the program opens it (synchronous writes,
// rollback journal): the assets and their events read, both plans computed, the sum checks,
// then one save of 20 000 plan events and 240 000 plan rows. Beside it, the raw database work
// the determination cannot do without: the same events and rows inserted with prepared
// statements in one transaction. The reading alone, and the precondition checks with their
// locks (taken one asset at a time), are measured on their own.
//
// Memory: every allocation of the process is counted; "peak_MB" is the most held at once
// during the measured work, "B_per_row" that peak over the plan rows written.
#include "HeapCount.h"
#include "common/Messages.h"
#include "common/QuietMessages.h"
#include "common/UserRights.h"
#include "operations/AnnualPlans.h"
#include "operations/OperationRun.h"
#include "operations/PlanAssets.h"
#include "operations/PlanOperations.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "store/WriteTransaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

using namespace vorn;

namespace {

constexpr int AssetCount = 10000;
constexpr int Months = 12;

const FiscalYearRow kYear{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)};

// Starts the measure of memory: what is held now is the base.
void resetPeak()
{
    vorn::bench::ResetHeapPeak();
}

// A firm with the year 2024 and 10 000 accepted assets: linear, degressive x 2 and linear
// x 1,5 in turn, written off monthly, quarterly or yearly, half of them with tax
// depreciation, started in the first half of 2024 or (every fifth) in 2019 with depreciation
// made since.
struct Firm
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Firm()
    {
        OpenOptions create;
        create.createSchema = true;
        db = OpenScope(Scope::Firm, dir.filePath(QStringLiteral("firm")), create);
        db->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, "
                                "ZAMKNIETYDO) VALUES (1, 2024, :p, :k, :z)"),
                 {{QStringLiteral("p"), kYear.dataPocz},
                  {QStringLiteral("k"), kYear.dataKonca},
                  {QStringLiteral("z"), kYear.zamknietyDo}});
        WriteTransaction tx(*db);
        static const char* methods[] = {"L", "D", "L"};
        static const double coefficients[] = {1.0, 2.0, 1.5};
        static const char* frequencies[] = {"M", "K", "R"};
        for (int i = 0; i < AssetCount; ++i) {
            const bool old = i % 5 == 0;
            const QDate start = old ? QDate(2019, 1 + i % 12, 1) : QDate(2024, 1 + i % 6, 1);
            const double value = 1000.0 + (i * 7919 % 900000) / 10.0;
            const double done = old ? qRound64(value * (i % 60)) / 100.0 : 0.0;
            const bool tax = i % 2 == 0;
            QVariantMap row{{QStringLiteral("id"), i + 1},
                            {QStringLiteral("name"), QStringLiteral("Środek nr %1").arg(i + 1)},
                            {QStringLiteral("start"), start},
                            {QStringLiteral("value"), value},
                            {QStringLiteral("done"), done},
                            {QStringLiteral("method"), QString::fromLatin1(methods[i % 3])},
                            {QStringLiteral("coef"), coefficients[i % 3]},
                            {QStringLiteral("freq"), QString::fromLatin1(frequencies[i / 3 % 3])},
                            {QStringLiteral("rate"), 10.0 + 5 * (i % 4)},
                            {QStringLiteral("tmethod"), tax ? QStringLiteral("L") : QString()},
                            {QStringLiteral("tfreq"), QString::fromLatin1(frequencies[i % 3])}};
            db->exec(
                QStringLiteral(
                    "INSERT INTO F00004ST (ID, OKRESLENIE, KOD, DATA_NABYCIA, DATA_PRZYJ, "
                    "POCZ_AMORTYZACJI, WARTOSC_POCZ, WART_ZAKT, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, "
                    "ODPISY_AKT, METODA_AMORT, STAWKA, WSPOLCZYNNIK, CZESTOTL_ODPISOW, "
                    "MIESIACE_UZYTK, ODPIS_JEDN, ODPIS_JEDN_TRYB, POD_POCZ_AMORT, "
                    "POD_WARTOSC_POCZ, POD_WARTOSC_ZAKT, POD_DOT_UMORZ, POD_ZAKTUAL_UMORZ, "
                    "POD_ODPISY_AKT, POD_METODA_AMORT, POD_STAWKA, POD_WSPOLCZYNNIK, "
                    "POD_CZEST_ODPISOW, POD_MIESIACE_UZYTK, POD_ODPIS_JEDN, POD_ODPIS_JEDN_TRYB) "
                    "VALUES (:id, :name, 'P', :start, :start, :start, :value, :value, :done, "
                    ":done, 0, :method, :rate, :coef, :freq, 4095, 0, 0, :start, :value, :value, "
                    ":done, :done, 0, :tmethod, :rate, 1, :tfreq, 4095, 0, 0)"),
                row);
            db->exec(QStringLiteral("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, KWOTA1) "
                                    "VALUES (:id, :id, 1, :d, :value)"),
                     {{QStringLiteral("id"), i + 1},
                      {QStringLiteral("d"), std::max(start, kYear.dataPocz)},
                      {QStringLiteral("value"), value}});
        }
        db->exec(QStringLiteral("DELETE FROM F00013ST WHERE ID = 2"));
        db->exec(QStringLiteral("INSERT INTO F00013ST (ID, NUMER) VALUES (2, :n)"),
                 {{QStringLiteral("n"), AssetCount}});
        tx.commit();
    }

    QList<qint64> ids() const
    {
        QList<qint64> out;
        for (int i = 1; i <= AssetCount; ++i)
            out << i;
        return out;
    }
};

struct Place
{
    AllRights rights;
    QuietMessages messages;
    Workplace workplace;

    explicit Place(Database& db)
        : workplace{db,
                    nullptr,
                    FiscalYearContext::fromRow(kYear),
                    {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
                    rights,
                    messages}
    {
    }
};

void report(benchmark::State& state, long long rows)
{
    const double peak = double(vorn::bench::HeapPeak() - vorn::bench::HeapHeld());
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["B_per_row"] = peak / double(rows);
    state.SetItemsProcessed(state.iterations() * rows);
}

// The determination proper, one path for the window, the command line and re-planning:
// read the assets, compute both plans, check and save them all.
void BM_DeterminePlans(benchmark::State& state)
{
    long long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Firm firm;
        Place place(*firm.db);
        OperationRun run(place.workplace);
        const QList<qint64> ids = firm.ids();
        resetPeak();
        state.ResumeTiming();
        AnnualPlans plans(run, PlanMode::Determination,
                          PlanYear::make(run.years().fiscalYears(), 2024, QDate(2024, 1, 1)));
        plans.Determine(ReadPlanAssets(*firm.db, ids));
        const PlanSaveOutcome out = plans.SaveAll();
        state.PauseTiming();
        rows = out.written * Months;
        if (out.written != AssetCount + AssetCount / 2)
            state.SkipWithError("not every plan was stored");
        state.ResumeTiming();
    }
    report(state, rows);
}

// The same events and plan rows, inserted with two prepared statements in one transaction.
void BM_RawInsertOfTheSameRows(benchmark::State& state)
{
    long long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Firm firm;
        resetPeak();
        state.ResumeTiming();
        Database& db = *firm.db;
        db.beginWrite();
        QSqlQuery event(db.handle());
        event.prepare(QStringLiteral(
            "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA, DATA1, DATA2, DATA3, LONG1, LONG3, "
            "ID_OPERATOR, NAZWAOP, DOKUMENT, KOMENTARZ, KWOTA1, KWOTA2, KWOTA3, KWOTA4, KWOTA5, "
            "KWOTA6, KWOTA7, KWOTA8, KWOTA9, KWOTA10, KWOTA11, KWOTA12, KWOTA13, KWOTA14, "
            "KWOTA15) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?)"));
        QSqlQuery plan(db.handle());
        plan.prepare(QStringLiteral("INSERT INTO F00006ST (ID, ID_SRODKA, ROK, MIESIAC, KWOTA, "
                                    "ID_WYDARZENIE, RODZAJ_AMORT, UMORZENIE) VALUES (?, ?, ?, "
                                    "?, ?, ?, ?, ?)"));
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        qint64 eventId = AssetCount, rowId = 0;
        rows = 0;
        for (int i = 1; i <= AssetCount; ++i)
            for (const char* kind : {"B", "P"}) {
                if (*kind == 'P' && (i - 1) % 2 != 0)
                    continue;
                const QVariantList values{
                    ++eventId,
                    i,
                    *kind == 'B' ? 2 : 3,
                    now,
                    QStringLiteral("2024-01-01"),
                    QStringLiteral("2024-01-01"),
                    QStringLiteral("2024-12-31"),
                    0,
                    2024,
                    QStringLiteral("ADMIN"),
                    QStringLiteral("Administrator"),
                    QString(),
                    QStringLiteral("Wyznaczenie planu księgowej amortyzacji na 2024 rok")};
                for (int v = 0; v < values.size(); ++v)
                    event.bindValue(v, values[v]);
                for (int k = 1; k <= 15; ++k)
                    event.bindValue(values.size() + k - 1, 100.0 * k + i);
                if (!event.exec())
                    state.SkipWithError("event not inserted");
                for (int m = 1; m <= Months; ++m) {
                    plan.bindValue(0, ++rowId);
                    plan.bindValue(1, i);
                    plan.bindValue(2, 2024);
                    plan.bindValue(3, m);
                    plan.bindValue(4, 10.0 * m + i);
                    plan.bindValue(5, eventId);
                    plan.bindValue(6, QString::fromLatin1(kind));
                    plan.bindValue(7, QStringLiteral("U"));
                    if (!plan.exec())
                        state.SkipWithError("plan row not inserted");
                    ++rows;
                }
            }
        db.commit();
    }
    report(state, rows);
}

// The checks of the marked assets with their locks, one asset at a time, and the date: a
// thousand of the assets, each lock a write of its own (items_per_second gives the rate).
void BM_ChecksAndLocks(benchmark::State& state)
{
    constexpr int Checked = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        Firm firm;
        Place place(*firm.db);
        const QList<qint64> ids = firm.ids().mid(0, Checked);
        resetPeak();
        state.ResumeTiming();
        PlanDetermination d(place.workplace);
        if (d.Begin(0, ids).size() != Checked)
            state.SkipWithError("assets refused");
        if (!d.dateQuestion().Confirm(QDate(2024, 1, 1)))
            state.SkipWithError("date refused");
    }
    state.SetItemsProcessed(state.iterations() * Checked);
}

// The reading part of the determination alone: the assets and their events.
void BM_ReadPlanAssets(benchmark::State& state)
{
    Firm firm;
    const QList<qint64> ids = firm.ids();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPlanAssets(*firm.db, ids));
}
BENCHMARK(BM_ReadPlanAssets)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeterminePlans)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawInsertOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChecksAndLocks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
