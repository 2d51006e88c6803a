// The import of a register of 10 000 assets brought from elsewhere, with opening balances and
// tax depreciation, into a firm's database as the program opens it (synchronous writes,
// rollback journal): every row through the asset card and its checks, then one save. Beside
// it, the raw database work the import cannot do without: the same 10 000 asset rows and their
// purchase documents inserted in one transaction.
#include "common/Messages.h"
#include "common/QuietMessages.h"
#include "common/UserRights.h"
#include "register/AssetImport.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"
#include "store/WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// The lines RegisterFile writes, the count the import must report, and the rows the raw insert
// writes per iteration.
constexpr int AssetCount = 10000;

// Written into F00001ST by Installation and given to the workplace, so both see the same 2024
// year.
const FiscalYearRow kYear{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)};

// A firm and its dictionaries in fresh folders: the year 2024, three places, kinds under the
// three top nodes, the symbols the file uses.
struct Installation
{
    // Declared before the databases, so it is destroyed after them: both databases are closed
    // before the temporary folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> firm;
    std::unique_ptr<Database> global;

    Installation()
    {
        OpenOptions create;
        create.createSchema = true;
        firm = OpenScope(Scope::Firm, dir.filePath(QStringLiteral("firm")), create);
        global = OpenScope(Scope::Global, dir.filePath(QStringLiteral("global")), create);
        firm->exec(QStringLiteral("INSERT INTO F00001ST (ID, ROK, DATA_POCZ, DATA_KONCA, "
                                  "ZAMKNIETYDO) VALUES (1, 2024, :p, :k, :z)"),
                   {{QStringLiteral("p"), kYear.dataPocz},
                    {QStringLiteral("k"), kYear.dataKonca},
                    {QStringLiteral("z"), kYear.zamknietyDo}});
        int id = 0;
        for (const char* place : {"Biuro", "Magazyn", "Hala produkcyjna"})
            firm->exec(
                QStringLiteral("INSERT INTO F00003ST (ID, ID_PARENT, NAZWA, USUNIETA) "
                               "VALUES (:id, 0, :n, 'N')"),
                {{QStringLiteral("id"), ++id}, {QStringLiteral("n"), QString::fromUtf8(place)}});
        // Each entry is (id, parent, name): the parent -1 marks the three top nodes, and the
        // file's kinds are the names of the children 4, 5 and 6.
        const QList<std::tuple<int, int, const char*>> kinds{
            {1, -1, "RZECZOWY MAJĄTEK TRWAŁY"},
            {2, -1, "WARTOŚCI NIEMATERIALNE I PRAWNE"},
            {3, -1, "NISKOCENNE"},
            {4, 1, "Maszyny i urządzenia"},
            {5, 1, "Wyposażenie"},
            {6, 2, "Licencje"}};
        for (const auto& [kind, parent, name] : kinds)
            firm->exec(QStringLiteral("INSERT INTO F00017ST (ID, ID_PARENT, NAZWA) VALUES (:id, "
                                      ":p, :n)"),
                       {{QStringLiteral("id"), kind},
                        {QStringLiteral("p"), parent},
                        {QStringLiteral("n"), QString::fromUtf8(name)}});
        int symbol = 0;
        // The symbols go into the global database, not the firm's; each line of the file carries
        // one of these codes in its KRST column.
        for (const auto& [code, rate] : QList<std::pair<const char*, double>>{
                 {"491", 14.0}, {"803", 14.0}, {"809", 20.0}, {"62", 10.0}})
            global->exec(QStringLiteral("INSERT INTO D00001ST (ID, Symbol, StopDo) VALUES (:id, "
                                        ":s, :r)"),
                         {{QStringLiteral("id"), ++symbol},
                          {QStringLiteral("s"), QString::fromLatin1(code)},
                          {QStringLiteral("r"), rate}});
    }
};

// 10 000 lines: opening balances on 1 January 2024 of assets bought 2015-2023, every third
// with tax depreciation, places and kinds by name.
QByteArray RegisterFile()
{
    static const char* places[] = {"Biuro", "Magazyn", "Hala produkcyjna"};
    static const char* kinds[] = {"Maszyny i urządzenia", "Wyposażenie", "Licencje"};
    static const char* symbols[] = {"491", "803", "809", "62"};
    QString text = QStringLiteral(
        "OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;DOWOD_NABYCIA;KRST;IDUZYT;IDRODZ;"
        "WARTOSC_POCZ;METODA_AMORT;STAWKA;POCZ_AMORT_R;POCZ_AMORTYZACJI;BOB;KWOTABOB;"
        "POD_METODA_AMORT;POD_STAWKA;KWOTABOP\n");
    for (int i = 0; i < AssetCount; ++i) {
        // The day is at most 28, so every month gives a valid date; i = 10 gives 11-11-2016.
        const QDate bought(2015 + i % 9, 1 + i % 12, 1 + i % 28);
        // The first day of the month after purchase: 11-11-2016 moves to 11-12-2016, and adding 1
        // - 11 days gives 01-12-2016.
        const QDate start = bought.addMonths(1).addDays(1 - bought.addMonths(1).day());
        // i * 7919 stays under 79,2 million for i below 10 000, so it fits an int; i = 10 gives
        // 79190 / 10 = 7919 and a value of 8919.
        const double value = 1000.0 + (i * 7919 % 900000) / 10.0;
        // The opening balance is i % 70 percent of the value, rounded to cents: i = 10 gives 8919
        // * 10 / 100 = 891.90.
        const double opening = qRound64(value * (i % 70)) / 100.0;
        const bool tax = i % 3 == 0;
        // %1 and %3 appear twice, so the number fills both the name and the document, and the
        // purchase date fills both date columns; each .arg fills the lowest placeholders left. The
        // rate 5 + (i % 4) * 5 is 5, 10, 15 or 20, and lines without tax depreciation leave the
        // last three fields empty.
        text +=
            QStringLiteral("Środek nr %1;ST/%2;%3;%3;FV %1/%4;%5;%6;%7;%8;L;%9;%10;01-01-2024;"
                           "T;%11;%12;%13;%14\n")
                .arg(i + 1)
                .arg(i + 1, 6, 10, QLatin1Char('0'))
                .arg(bought.toString(QStringLiteral("dd-MM-yyyy")))
                .arg(bought.year())
                .arg(QString::fromLatin1(symbols[i % 4]), QString::fromUtf8(places[i % 3]),
                     QString::fromUtf8(kinds[i % 3]))
                .arg(QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
                .arg(5 + i % 4 * 5)
                .arg(start.toString(QStringLiteral("dd-MM-yyyy")))
                .arg(QString::number(opening, 'f', 2))
                .arg(tax ? QStringLiteral("L") : QString(), tax ? QStringLiteral("10") : QString(),
                     tax ? QString::number(opening, 'f', 2) : QString());
    }
    return text.toUtf8();
}

void BM_ImportRegister(benchmark::State& state)
{
    // Built once, outside the timed loop.
    const QByteArray file = RegisterFile();
    AllRights rights;
    QuietMessages messages;
    for (auto _ : state) {
        // A fresh installation in each iteration, not timed, so every import writes the same 10
        // 000 rows into empty tables.
        state.PauseTiming();
        Installation inst;
        Workplace workplace{*inst.firm,
                            inst.global.get(),
                            FiscalYearContext::fromRow(kYear),
                            {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
                            rights,
                            messages};
        ImportOptions options;
        options.today = QDate(2024, 1, 15);
        state.ResumeTiming();
        const ImportOutcome outcome = ImportAssetRegister(workplace, file, options);
        // An import that did not save every row stops the benchmark with an error rather than
        // reporting a time for less work.
        if (!outcome.saved || outcome.count != AssetCount)
            state.SkipWithError("the register was not taken");
    }
    state.SetItemsProcessed(state.iterations() * AssetCount);
}

void BM_RawInsertOfTheSameRows(benchmark::State& state)
{
    // The column definitions of the asset table; every one of its columns gets a value in the
    // insert below.
    const TableDef* assets = FindTable(tables::Assets);
    for (auto _ : state) {
        state.PauseTiming();
        Installation inst;
        state.ResumeTiming();
        // Both inserts of every asset run in one transaction, and the commit is inside the timed
        // part.
        WriteTransaction tx(*inst.firm);
        for (int i = 0; i < AssetCount; ++i) {
            QVariantMap values;
            // Text columns get "T" and every other column gets i + 1, so the ID and each number
            // differ from row to row.
            for (const ColumnDef& c : assets->columns)
                values.insert(c.name, c.type == ColumnType::Text ? QVariant(QStringLiteral("T"))
                                                                 : QVariant(i + 1));
            // The names and the parameters come from one pass over the same map, so their orders
            // match.
            QStringList names, params;
            for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                names << it.key();
                params << QLatin1Char(':') + it.key();
            }
            inst.firm->exec(QStringLiteral("INSERT INTO F00004ST (%1) VALUES (%2)")
                                .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                            values);
            inst.firm->exec(QStringLiteral("INSERT INTO F00018ST (ID, ID_SRODKA, NUMER) VALUES "
                                           "(:id, :id, 'FV')"),
                            {{QStringLiteral("id"), i + 1}});
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * AssetCount);
}

// Three iterations each, since every one builds a firm and writes a whole register.
BENCHMARK(BM_ImportRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawInsertOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
