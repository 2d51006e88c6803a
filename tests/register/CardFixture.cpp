/*
 * Supplies a test fixture whose firm and global stores are seeded with one fiscal year, a tree of
 * kinds, places, a group and one classification symbol, plus helpers that write assets, their
 * events and their plan rows straight into those tables. The constructor does all the seeding and
 * then builds the workplace that every card opened through open or openEdit uses. Tests store rows
 * first and then open a card on them, because the card reads what the tables hold when it opens.
 * RightsWithout lets a test refuse chosen rights while granting every other one.
 */
#include "CardFixture.h"

#include "common/FiscalYear.h"
#include "store/TableDef.h"
#include "support/StoreTestEnv.h"

namespace vorn::test {

// Refuses only the right numbers listed in missing. When the caller passes a message sink, the
// refusal is also reported there as an error; every other number passes without a message.
bool RightsWithout::HasFirmRight(int n, UserMessages* tell) const
{
    if (!missing.contains(n))
        return true;
    if (tell)
        tell->error(QStringLiteral("Brak uprawnień"));
    return false;
}

CardFixture::CardFixture()
{
    // The counter is shared by all fixture instances, so each test gets scope names that no
    // earlier test in the same process has used, for example card-firm-1 and then card-firm-2.
    static int n = 0;
    ++n;
    firm = FreshScope(Scope::Firm, QStringLiteral("card-firm-%1").arg(n));
    global = FreshScope(Scope::Global, QStringLiteral("card-global-%1").arg(n));
    // The closing date is the day before the year starts, so no month of 2024 counts as closed.
    const FiscalYearRow year{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2023, 12, 31)};
    InsertRow(*firm, QStringLiteral("F00001ST"),
              {{"ID", 1},
               {"ROK", year.rok},
               {"DATA_POCZ", year.dataPocz},
               {"DATA_KONCA", year.dataKonca},
               {"ZAMKNIETYDO", year.zamknietyDo}});
    // Rows 1 to 3 are top nodes (parent -1). The chains are 5 → 4 → 2 and 6 → 1. The import test
    // resolves the name Maszyny to id 6.
    for (const auto& [id, parent, name] :
         QList<std::tuple<int, int, const char*>>{{1, -1, "RZECZOWY MAJĄTEK TRWAŁY"},
                                                  {2, -1, "WARTOŚCI NIEMATERIALNE I PRAWNE"},
                                                  {3, -1, "NISKOCENNE"},
                                                  {4, 2, "Licencje"},
                                                  {5, 4, "Programy"},
                                                  {6, 1, "Maszyny"}})
        InsertRow(*firm, QStringLiteral("F00017ST"),
                  {{"ID", id}, {"ID_PARENT", parent}, {"NAZWA", QString::fromUtf8(name)}});
    // Place 0 is the root. Hala (id 1) hangs under it and is the place the tests look up by name
    // or by IDUZYT 1.
    InsertRow(*firm, QStringLiteral("F00003ST"),
              {{"ID", 0}, {"ID_PARENT", -1}, {"NAZWA", "MIEJSCA UŻYTKOWANIA"}, {"USUNIETA", "N"}});
    InsertRow(*firm, QStringLiteral("F00003ST"),
              {{"ID", 1}, {"ID_PARENT", 0}, {"NAZWA", "Hala"}, {"USUNIETA", "N"}});
    InsertRow(*firm, QStringLiteral("F00002ST"),
              {{"ID", 3}, {"ID_PARENT", 0}, {"NAZWA", "MAGAZYN"}});
    // Symbol 491 allows rates from 0 to 14, which is why a rate given after the symbol (10) is
    // kept in the input tests.
    InsertRow(*global, QStringLiteral("D00001ST"),
              {{"ID", 1}, {"Symbol", "491"}, {"StopOd", 0.0}, {"StopDo", 14.0}});
    // The workplace comes last because it takes the firm and global stores, the year built from
    // the same row, and the fixture's rights and messages, all of which must already exist.
    workplace =
        std::make_unique<Workplace>(Workplace{*firm, global.get(), FiscalYearContext::fromRow(year),
                                              LockOwner{"JAN", "Jan Kowalski"}, rights, messages});
}

// The row carries no ID; storeAsset assigns one. The book depreciation start is the first day of
// the month after acceptance.
Row CardFixture::enteredAsset()
{
    return Row({{"OKRESLENIE", "Tokarka"},
                {"NUMER_EWID", "ST/1"},
                {"NR_ANALIT", "0"},
                {"ILOSC", 1},
                {"DATA_NABYCIA", QDate(2024, 2, 10)},
                {"DATA_PRZYJ", QDate(2024, 2, 15)},
                {"POCZ_AMORTYZACJI", QDate(2024, 3, 1)},
                {"POCZ_AMORT_R", QDate(2024, 3, 1)},
                {"WARTOSC_POCZ", 12000.0},
                {"WART_ZAKT", 12000.0},
                {"DOTYCHCZAS_UMORZ", 0.0},
                {"ZAKTUAL_UMORZ", 0.0},
                {"ODPISY_AKT", 0.0},
                {"METODA_AMORT", "L"},
                {"STAWKA", 10.0},
                {"WSPOLCZYNNIK", 1.0},
                {"CZESTOTL_ODPISOW", "M"},
                {"MIESIACE_UZYTK", 4095},
                {"BOB", "N"},
                {"KWOTABOB", 0.0},
                {"ULGA", 0.0},
                {"BOP", "N"},
                {"ODPIS_JEDN", 0.0},
                {"ODPIS_JEDN_TRYB", 0},
                {"POD_ODPIS_JEDN_TRYB", 0}});
}

// The id is the table's highest ID plus one: 1 on an empty table, and 2 after one stored asset.
// Any ID already in the given row is overwritten.
qint64 CardFixture::storeAsset(const Row& asset)
{
    const qint64 id =
        firm->scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM F00004ST")).toLongLong();
    QVariantMap values = asset.values();
    values.insert(QStringLiteral("ID"), id);
    InsertRow(*firm, QStringLiteral("F00004ST"), values);
    return id;
}

// Event ids come from a per-fixture counter starting at 1. The date is stored as midnight of that
// day.
void CardFixture::storeEvent(qint64 asset, int type, const QDate& date, int long3)
{
    InsertRow(*firm, QStringLiteral("F00007ST"),
              {{"ID", nextEventId++},
               {"ID_SRODKA", asset},
               {"TYP", type},
               {"DATA1", QDateTime(date, QTime(0, 0))},
               {"LONG3", long3}});
}

// Every plan row falls in 2024. The single-character kind and state are stored as one-letter
// strings, and ids count up per fixture from 1.
void CardFixture::storePlanRow(qint64 asset, char kind, int period, double amount, char state)
{
    InsertRow(*firm, QStringLiteral("F00006ST"),
              {{"ID", nextPlanRowId++},
               {"ID_SRODKA", asset},
               {"ROK", 2024},
               {"MIESIAC", period},
               {"KWOTA", amount},
               {"RODZAJ_AMORT", QString(QLatin1Char(kind))},
               {"UMORZENIE", QString(QLatin1Char(state))}});
}

std::unique_ptr<AssetCard> CardFixture::open(const CardOpening& opening)
{
    return AssetCard::Open(*workplace, opening);
}

// Only the mode and asset id are set; every other opening field keeps its default.
std::unique_ptr<AssetCard> CardFixture::openEdit(qint64 id)
{
    CardOpening o;
    o.mode = CardMode::Edit;
    o.assetId = id;
    return open(o);
}

Row CardFixture::storedAsset(qint64 id)
{
    // The result of firstRow is dereferenced, so the id must belong to a stored asset.
    return *firm->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :id"),
                           {{QStringLiteral("id"), id}}, FindTable(QStringLiteral("F00004ST")));
}

// The new workplace shares the firm, global store, year and rights, but uses its own message sink.
// The user name serves as both parts of the lock owner.
std::unique_ptr<Workplace> CardFixture::workplaceOf(const QString& user, UserMessages& other)
{
    return std::make_unique<Workplace>(
        Workplace{*firm, global.get(), workplace->year, LockOwner{user, user}, rights, other});
}

} // namespace vorn::test
