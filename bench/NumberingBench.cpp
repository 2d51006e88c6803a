// Document numbers of one save on a firm with a full register: 100 000 acceptance documents
// stored, then 1 000 new ones numbered and saved in one transaction (the marked acceptance of
// a thousand assets), side by side with the plain insert of the same rows with their numbers
// given.
#include "BenchShared.h"

#include "postings/DocumentNumbering.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Schema.h"
#include "store/WriteTransaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

constexpr int Stored = 100000;
constexpr int Issued = 1000;

struct Firm
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    FiscalYearContext year;

    Firm()
    {
        OpenOptions o;
        o.createSchema = true;
        o.synchronousWrites = false;
        db = OpenScope(Scope::Firm, dir.path(), o);
        year = FiscalYearContext::fromRow(
            {2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)});
        db->exec(QStringLiteral(
            "INSERT INTO F00015ST (ID, SYMBOL, NAZWA, NUMERSTARTOWY, MASKADOKUMENTU, "
            "NUMERAUTO, NUMERNARAST) VALUES (1, 'OT', 'OT', 1, '$$$$/@@/OT/######', 'A', 'M')"));
        WriteTransaction tx(*db);
        for (int i = 1; i <= Stored; ++i) {
            // Earlier years, spread over their months.
            const QDate d(2014 + i % 10, 1 + i % 12, 1);
            db->exec(
                QStringLiteral("INSERT INTO F00010ST (ID, NUMERDOK, NUMER, SYMBOL, DATAWYST) "
                               "VALUES (:id, :t, :n, 'OT', :d)"),
                {{"id", 1000000 + i}, {"t", QStringLiteral("S/%1").arg(i)}, {"n", i}, {"d", d}});
        }
        tx.commit();
    }

    void removeIssued() { db->exec(QStringLiteral("DELETE FROM F00010ST WHERE ID < 1000000")); }
};

Firm& TheFirm()
{
    static std::unique_ptr<Firm> firm;
    return bench::Shared(firm);
}

void BM_NumberAndSaveDocuments(benchmark::State& state)
{
    Firm& firm = TheFirm();
    for (auto _ : state) {
        RowSet documents(QStringLiteral("F00010ST"));
        for (int i = 0; i < Issued; ++i)
            AppendNumberedDocument(
                *firm.db, firm.year, documents,
                {QStringLiteral("OT"), QDate(2024, 5, 1 + i % 28), 0, i + 1, {}});
        ApplyChanges(*firm.db, {&documents});
        state.PauseTiming();
        firm.removeIssued();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NumberAndSaveDocuments)->Unit(benchmark::kMillisecond);

// The raw work it compares to: the same thousand rows inserted with their numbers given.
void BM_InsertDocumentsRaw(benchmark::State& state)
{
    Firm& firm = TheFirm();
    for (auto _ : state) {
        WriteTransaction tx(*firm.db);
        for (int i = 0; i < Issued; ++i)
            firm.db->exec(
                QStringLiteral("INSERT INTO F00010ST (ID, NUMERDOK, NUMER, SYMBOL, "
                               "DATAWYST) VALUES (:id, :t, :n, 'OT', :d)"),
                {{"id", i + 1},
                 {"t", QStringLiteral("2024/05/OT/%1").arg(i + 1, 6, 10, QLatin1Char('0'))},
                 {"n", i + 1},
                 {"d", QDate(2024, 5, 1 + i % 28)}});
        tx.commit();
        state.PauseTiming();
        firm.removeIssued();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertDocumentsRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vorn::bench::ReleaseShared();
    return 0;
}
