// The monthly write-off of January for 10 000 accepted assets with their plans of the year,
// in a firm's database as the program opens it: from the date confirmed on, the assets with
// their events and plans read, the list filled, 15 000 write-off events (book for every asset,
// tax for every other one) with the assets' accumulated depreciation and the plan periods
// done, all in one save. Beside it, the raw database work the write-off cannot do without:
// the same events inserted and the same plan rows and assets updated with prepared
// statements in one transaction. The precondition checks with their locks, taken one asset
// at a time before the date window opens, are measured on their own.
#include "common/Messages.h"
#include "common/Money.h"
#include "common/QuietMessages.h"
#include "common/UserRights.h"
#include "operations/MonthlyWriteOff.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "store/WriteTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

using namespace vorn;

namespace {

// 10 000 unless VORN_BENCH_ASSETS says otherwise (a smaller run to profile).
const int AssetCount = qEnvironmentVariableIsSet("VORN_BENCH_ASSETS")
                           ? qEnvironmentVariableIntValue("VORN_BENCH_ASSETS")
                           : 10000;
constexpr int Months = 12;
const QDate kJanuary(2024, 1, 31);

const FiscalYearRow kYear{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)};

double value(int i)
{
    return 1000.0 + (i * 7919 % 900000) / 10.0;
}
double rate(int i)
{
    return 10.0 + 5 * (i % 4);
}
bool taxed(int i)
{
    return i % 2 == 0;
}
// The plan's monthly amount: the year's amount over twelve months, rounded.
double monthly(int i, double r)
{
    return RoundAmount(2, static_cast<long double>(value(i)) * r / 100.0 / 12.0);
}

// A firm with the year 2024 and 10 000 accepted assets depreciated linearly from 1 January,
// monthly, half of them with tax depreciation, and their stored plans of 2024 (every month
// planned) with the plans' events.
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
        QSqlQuery asset(db->handle());
        asset.prepare(QStringLiteral(
            "INSERT INTO F00004ST (ID, OKRESLENIE, KOD, IDUZYT, DATA_NABYCIA, DATA_PRZYJ, "
            "POCZ_AMORTYZACJI, WARTOSC_POCZ, WART_ZAKT, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, "
            "ODPISY_AKT, METODA_AMORT, STAWKA, WSPOLCZYNNIK, CZESTOTL_ODPISOW, MIESIACE_UZYTK, "
            "POD_POCZ_AMORT, POD_WARTOSC_POCZ, POD_WARTOSC_ZAKT, POD_DOT_UMORZ, "
            "POD_ZAKTUAL_UMORZ, POD_ODPISY_AKT, POD_METODA_AMORT, POD_STAWKA, "
            "POD_WSPOLCZYNNIK, POD_CZEST_ODPISOW, POD_MIESIACE_UZYTK) VALUES (?, ?, 'P', 1, "
            "?, ?, ?, ?, ?, 0, 0, 0, 'L', ?, 1, 'M', 4095, ?, ?, ?, 0, 0, 0, ?, ?, 1, 'M', "
            "4095)"));
        QSqlQuery event(db->handle());
        event.prepare(QStringLiteral(
            "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, KWOTA1) VALUES (?, ?, ?, ?, ?)"));
        QSqlQuery plan(db->handle());
        plan.prepare(QStringLiteral("INSERT INTO F00006ST (ID, ID_SRODKA, ROK, MIESIAC, KWOTA, "
                                    "ID_WYDARZENIE, RODZAJ_AMORT, UMORZENIE) VALUES (?, ?, "
                                    "2024, ?, ?, ?, ?, 'U')"));
        const QString start = QStringLiteral("2024-01-01");
        qint64 eventId = 0, rowId = 0;
        for (int i = 1; i <= AssetCount; ++i) {
            const QVariantList a{i,
                                 QStringLiteral("Środek nr %1").arg(i),
                                 start,
                                 start,
                                 start,
                                 value(i),
                                 value(i),
                                 rate(i),
                                 taxed(i) ? QVariant(start) : QVariant(),
                                 value(i),
                                 value(i),
                                 taxed(i) ? QStringLiteral("L") : QString(),
                                 rate(i) * 2};
            for (int v = 0; v < a.size(); ++v)
                asset.bindValue(v, a[v]);
            asset.exec();
            const QVariantList accepted{++eventId, i, 1, start, value(i)};
            for (int v = 0; v < accepted.size(); ++v)
                event.bindValue(v, accepted[v]);
            event.exec();
            for (const char* kind : {"B", "P"}) {
                if (*kind == 'P' && !taxed(i))
                    continue;
                const double r = *kind == 'B' ? rate(i) : rate(i) * 2;
                const QVariantList determined{++eventId, i, *kind == 'B' ? 2 : 3, start, 0.0};
                for (int v = 0; v < determined.size(); ++v)
                    event.bindValue(v, determined[v]);
                event.exec();
                for (int m = 1; m <= Months; ++m) {
                    const QVariantList row{++rowId,       i,       m,
                                           monthly(i, r), eventId, QString::fromLatin1(kind)};
                    for (int v = 0; v < row.size(); ++v)
                        plan.bindValue(v, row[v]);
                    plan.exec();
                }
            }
        }
        for (const auto& [counter, number] :
             {std::pair{1, AssetCount}, {2, int(eventId)}, {5, int(rowId)}}) {
            db->exec(QStringLiteral("DELETE FROM F00013ST WHERE ID = :c"),
                     {{QStringLiteral("c"), counter}});
            db->exec(QStringLiteral("INSERT INTO F00013ST (ID, NUMER) VALUES (:c, :n)"),
                     {{QStringLiteral("c"), counter}, {QStringLiteral("n"), number}});
        }
        tx.commit();
    }

    QList<qint64> ids(int count = AssetCount) const
    {
        QList<qint64> out;
        for (int i = 1; i <= count; ++i)
            out << i;
        return out;
    }
};

// The checks before the date window, with their locks, are measured apart
// (BM_ChecksAndLocks); here they are taken without waiting for the disk so that the measured
// part starts from them in reasonable time.
void lockWithoutSync(Database& db, bool on)
{
    QSqlQuery(db.handle())
        .exec(on ? QStringLiteral("PRAGMA synchronous = OFF")
                 : QStringLiteral("PRAGMA synchronous = FULL"));
}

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

// A firm with its workplace and a write-off on it. Each benchmark keeps the last round's
// until the next round has paused the clock: closing a firm is no part of what is measured.
struct Round
{
    Firm firm;
    Place place{*firm.db};
    MonthlyWriteOff writeOff{place.workplace};
};

// Every asset of the firm checked and locked for the write-off, as the date window opens.
void beginAll(Firm& firm, MonthlyWriteOff& w, benchmark::State& state)
{
    lockWithoutSync(*firm.db, true);
    if (w.Begin(0, firm.ids()).size() != AssetCount)
        state.SkipWithError("assets refused");
    lockWithoutSync(*firm.db, false);
}

void confirmJanuary(MonthlyWriteOff& w, benchmark::State& state)
{
    if (!w.ConfirmDate(kJanuary))
        state.SkipWithError("date refused");
}

long long writeAll(MonthlyWriteOff& w, benchmark::State& state)
{
    const WriteOffOutcome out = w.WriteAll();
    state.PauseTiming();
    if (!out.saved || out.events != AssetCount + AssetCount / 2)
        state.SkipWithError("not every write-off was stored");
    state.ResumeTiming();
    return out.events;
}

// The write-off from the date on: the date's checks against every asset, the list, and the
// one save of events, assets and plan periods.
void BM_WriteOffMonth(benchmark::State& state)
{
    long long events = 0;
    std::unique_ptr<Round> round;
    for (auto _ : state) {
        state.PauseTiming();
        round.reset();
        round = std::make_unique<Round>();
        beginAll(round->firm, round->writeOff, state);
        state.ResumeTiming();
        confirmJanuary(round->writeOff, state);
        events = writeAll(round->writeOff, state);
    }
    state.SetItemsProcessed(state.iterations() * events);
}

// The write alone, from the confirmed list on: the events built from the plans and written
// with the assets' accumulated depreciation and the plan periods done, in one save. This is
// what the raw write below does by hand.
void BM_WriteOffSave(benchmark::State& state)
{
    long long events = 0;
    std::unique_ptr<Round> round;
    for (auto _ : state) {
        state.PauseTiming();
        round.reset(); // the last round's firm closed outside the measured part
        round = std::make_unique<Round>();
        beginAll(round->firm, round->writeOff, state);
        confirmJanuary(round->writeOff, state);
        state.ResumeTiming();
        events = writeAll(round->writeOff, state);
    }
    state.SetItemsProcessed(state.iterations() * events);
}

// The same events inserted and the same plan rows and assets updated with prepared
// statements in one transaction; the amounts are known beforehand.
void BM_RawWriteOfTheSameRows(benchmark::State& state)
{
    long long events = 0;
    std::unique_ptr<Firm> firm;
    for (auto _ : state) {
        state.PauseTiming();
        firm.reset();
        firm = std::make_unique<Firm>();
        Database& db = *firm->db;
        // The plan rows of January: the first of each kind's twelve.
        std::vector<qint64> januaryRows;
        for (const Row& r : db.rows(QStringLiteral(
                 "SELECT ID FROM F00006ST WHERE MIESIAC = 1 ORDER BY ID_SRODKA, RODZAJ_AMORT")))
            januaryRows.push_back(r.integer(QStringLiteral("ID")));
        state.ResumeTiming();
        db.beginWrite();
        QSqlQuery event(db.handle());
        event.prepare(QStringLiteral(
            "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA, ID_OPERATOR, NAZWAOP, DOKUMENT, "
            "KOMENTARZ, DATA1, KWOTA1, KWOTA2, KWOTA3, KWOTA4, KWOTA5, KWOTA6) VALUES (?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery plan(db.handle());
        plan.prepare(QStringLiteral("UPDATE F00006ST SET UMORZENIE = 'T' WHERE ID = ?"));
        QSqlQuery asset(db.handle());
        asset.prepare(QStringLiteral("UPDATE F00004ST SET DOTYCHCZAS_UMORZ = ?, ZAKTUAL_UMORZ = "
                                     "?, POD_DOT_UMORZ = ?, POD_ZAKTUAL_UMORZ = ? WHERE ID = ?"));
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        qint64 eventId = 100000;
        size_t row = 0;
        events = 0;
        for (int i = 1; i <= AssetCount; ++i) {
            double book = 0, tax = 0;
            for (const char* kind : {"B", "P"}) {
                if (*kind == 'P' && !taxed(i))
                    continue;
                const bool b = *kind == 'B';
                const double amount = monthly(i, b ? rate(i) : rate(i) * 2);
                (b ? book : tax) = amount;
                const QVariantList values{
                    ++eventId,
                    i,
                    b ? 4 : 5,
                    now,
                    QStringLiteral("ADMIN"),
                    QStringLiteral("Administrator"),
                    QString(),
                    b ? QStringLiteral("Księgowe umorzenie miesięczne środka trwałego")
                      : QStringLiteral("Podatkowe umorzenie miesięczne środka trwałego"),
                    kJanuary.toString(Qt::ISODate),
                    amount,
                    b ? 1.0 : 0.0,
                    amount,
                    amount,
                    b ? QVariant(amount) : QVariant(),
                    b ? QVariant() : QVariant(amount)};
                for (int v = 0; v < values.size(); ++v)
                    event.bindValue(v, values[v]);
                if (!event.exec())
                    state.SkipWithError("event not inserted");
                plan.bindValue(0, januaryRows[row++]);
                if (!plan.exec())
                    state.SkipWithError("plan row not updated");
                ++events;
            }
            const QVariantList values{book, book, tax, tax, i};
            for (int v = 0; v < values.size(); ++v)
                asset.bindValue(v, values[v]);
            if (!asset.exec())
                state.SkipWithError("asset not updated");
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * events);
}

// The checks of the marked assets with their locks: a thousand of the assets, their locks
// written a few hundred at a time (items_per_second gives the rate).
void BM_ChecksAndLocks(benchmark::State& state)
{
    constexpr int Checked = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        Firm firm;
        Place place(*firm.db);
        const QList<qint64> ids = firm.ids(Checked);
        state.ResumeTiming();
        MonthlyWriteOff w(place.workplace);
        if (w.Begin(0, ids).size() != Checked)
            state.SkipWithError("assets refused");
    }
    state.SetItemsProcessed(state.iterations() * Checked);
}

BENCHMARK(BM_WriteOffMonth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteOffSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RawWriteOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(2);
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
