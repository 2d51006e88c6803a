/*
 * Tests the store's schema for each scope (firm, global, admin): that a new database has every
 * expected table, column type and text length, unique keys and lookup indexes, and how upgrades
 * from older layouts behave. kExpected lists each table as a compact string. expand turns that
 * string into single columns, and the first test matches them case-insensitively against what the
 * dialect reports. firstLayout builds a database at schema version 1, so the upgrade tests can
 * insert conflicting rows first. They then check that UpgradeScopeSchema either refuses with a
 * DataError, leaving the stored version and every row as they were, or removes only copies and
 * reaches the latest version. The remaining tests cover failed opening, file permissions, journal
 * mode, text truncation in RowSet, folder paths and date comparisons; tests that need database
 * files skip on a server.
 */
#include "support/StoreTestEnv.h"

#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/SchemaContents.h"
#include "store/ServerPlacement.h"
#include "support/ServerSchemaPool.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The layout every scope must have, written out table by table as the documentation of the
// data gives it. "text" without a length accepts any length; "NAME1..8" stands for eight
// numbered columns.
struct ExpectedTable
{
    // Scope whose database must hold the table; the first test reads only the entries of the scope
    // it has just created.
    Scope scope;
    // Table name passed to hasTable and the dialect exactly as written, lowercase suffixes such as
    // "F00019st" included.
    const char* name;
    // Pairs of "NAME type" joined by exactly ", ", with one space inside each pair; expand relies
    // on both separators.
    const char* columns;
};

// clang-format off
const ExpectedTable kExpected[] = {
    {Scope::Firm, "F00001ST", "ID integer, ROK integer, DATA_POCZ date, DATA_KONCA date, ZAMKNIETYDO date"},
    {Scope::Firm, "F00002ST", "ID integer, ID_PARENT integer, NAZWA text(20), OPIS text(40)"},
    {Scope::Firm, "F00003ST", "ID integer, ID_PARENT integer, NAZWA text(70), OPIS text(70), USUNIETA text(1), NRANALIT text(16)"},
    {Scope::Firm, "F00017ST", "ID integer, ID_PARENT integer, NAZWA text(50), OPIS text(50), NRANALIT text(16)"},
    {Scope::Firm, "F00004ST",
     "ID integer, NR_ANALIT text(16), ID_GRUPY integer, NUMER_EWID text(20), NUMER_FABRYCZNY text(30), "
     "OKRESLENIE text(40), KRST text(4), DATA_NABYCIA date, DOWOD_NABYCIA text(20), IDUZYT integer, "
     "POCZ_AMORTYZACJI date, WARTOSC_POCZ float, WART_ZAKT float, DOTYCHCZAS_UMORZ float, ZAKTUAL_UMORZ float, "
     "METODA_AMORT text(1), STAWKA float, WSPOLCZYNNIK float, CZESTOTL_ODPISOW text(1), MIESIACE_UZYTK integer, "
     "POD_POCZ_AMORT date, POD_WARTOSC_POCZ float, POD_WARTOSC_ZAKT float, POD_DOT_UMORZ float, "
     "POD_ZAKTUAL_UMORZ float, POD_METODA_AMORT text(1), POD_STAWKA float, POD_WSPOLCZYNNIK float, "
     "POD_CZEST_ODPISOW text(1), POD_MIESIACE_UZYTK integer, DATA_LIKWIDACJI date, UWAGI text(100), KOD text(1), "
     "DATA_SPRZEDAZY date, ID_PRZYJ integer, BOB text(1), KWOTABOB float, BOP text(1), KWOTABOP float, "
     "DATA_PRZYJ date, IDRODZ integer, RODZ text(1), ILOSC integer, KOD_KR text(50), POCZ_AMORT_R date, "
     "POD_POCZ_AMORT_R date, ULGA float, ODPISY_AKT float, POD_ULGA float, POD_ODPISY_AKT float, KST_VER integer, "
     "ODPIS_JEDN float, POD_ODPIS_JEDN float, ODPIS_JEDN_TRYB integer, POD_ODPIS_JEDN_TRYB integer"},
    {Scope::Firm, "F00005ST", "ID integer, ID_S integer, ID_G integer"},
    {Scope::Firm, "F00013ST", "ID integer, NUMER integer"},
    {Scope::Firm, "F00018ST", "ID integer, ID_SRODKA integer, NUMER text, UWAGI text"},
    {Scope::Firm, "F00019st", "ID integer, ID_WYD integer, ZRODLO_NAB memo, ROK_PROD text(4), OSOBA text, CZAS_UZYT text, CHARAKT memo, ADNOT memo"},
    {Scope::Firm, "F00020st",
     "ID integer, ID_WYD integer, UZYW_OD date, UZYW_DO date, KOMISJA1..3 text, OSOBA text, WNIOSKI memo, "
     "PRZYCZYNY memo, ADNOT memo, DATA_PROP date, DECYZJA text, DATA_LIKW date, SPOSOB text"},
    {Scope::Firm, "F00021st",
     "ID integer, ID_WYD integer, NUMER text, OSOBA_ZDAJ text, OSOBA_PRZYJ text, KOMISJA1..2 text, "
     "DATA_PRZYJM date, ADNOT_KOM memo, ADNOT_KS memo"},
    {Scope::Firm, "F00006ST",
     "ID integer, ID_SRODKA integer, ROK integer, MIESIAC integer, ID_WYDARZENIE integer, KWOTA float, "
     "RODZAJ_AMORT text(1), UMORZENIE text(1)"},
    {Scope::Firm, "F00007ST",
     "ID integer, ID_SRODKA integer, TYP integer, KWOTA1..8 float, LONG1..4 integer, ID_OPERATOR text(8), "
     "KOMENTARZ text(255), KWOTA9..24 float, ZATWIERDZONY text(1), NAZWAOP text(30), DOKUMENT text(30), "
     "DATA date-time, DATA1..4 date-time"},
    {Scope::Firm, "F00022ST", "ID integer, ID_WYD integer, LONG1..4 integer, LONG6 integer, KWOTA1..30 float"},
    {Scope::Firm, "F00010ST", "ID integer, NUMERDOK text(20), NUMER integer, SYMBOL text(2), DATA date, DATAWYST date"},
    {Scope::Firm, "F00011ST", "ID integer, NUMERDOK text(20), NUMER integer, SYMBOL text(2), DATA date, DATAWYST date"},
    {Scope::Firm, "F00008ST",
     "ID integer, NUMERDOK text(20), DATAWYST date, DATAKSIEG date, IDFIRMY integer, IDUZYTK text(8), "
     "NUMER integer, ZAKSIEGOWANE text(1), NAZWAOP text(30), SYMBOL text(2)"},
    {Scope::Firm, "F00009ST",
     "ID integer, IDPK integer, OPERACJA text(30), KONTOWN text(20), KONTOMA text(20), KWOTA float, "
     "IDWYD integer, INFO1 text(1)"},
    {Scope::Firm, "F00014ST",
     "ID integer, KONTO_WINIEN text(20), KONTO_MA text(20), KWOTA text(1), MNOZNIK float, "
     "OPIS_OPERACJI text(40), ID_WZORCA integer, WYDARZENIE integer"},
    {Scope::Firm, "F00016ST", "ID integer, NAZWA_WZORCA text(20)"},
    {Scope::Firm, "F00015ST",
     "ID integer, SYMBOL text(3), NAZWA text(30), NUMERSTARTOWY integer, MASKADOKUMENTU text(20), "
     "NUMERAUTO text(1), NUMERNARAST text(1), WSZYSTKIE text(1), PKWSZYSTKIE text(1), PKPOTWIERDZ text(1)"},
    {Scope::Firm, "F00012ST", "ID integer, IDUZK text(8), IDSRODKA integer, KOD text(1), DATA date-time, NAZWAUZK text(20)"},
    {Scope::Firm, "verinf", "Wersja integer"},
    {Scope::Global, "D00001ST", "ID integer, IDParent integer, Symbol text, Nazwa text, StopOd float, StopDo float"},
    {Scope::Global, "D00005ST", "ID integer, IDParent integer, Symbol text, Nazwa text, StopOd float, StopDo float"},
    {Scope::Global, "D00006ST", "ID integer, IDParent integer, Symbol text, Nazwa text, StopOd float, StopDo float"},
    {Scope::Global, "D00002ST", "ID integer, NAZWA text(20)"},
    {Scope::Global, "D00003ST", "ID integer, ID_NAZWY integer, DATA_POCZ date, DATA_KONCA date"},
    {Scope::Global, "D00004ST", "ID integer, ID_PRZEDZIALU integer, KRST text(4), WSPOLCZ float"},
    {Scope::Admin, "D00013AD", "ID integer, IDENTYFIKATOR text(8), NAZWA text(40), HASLO text, CZYADMIN text, OPCJEAD text"},
    {Scope::Admin, "D00006AD", "uzytkid integer, grupaid integer"},
    {Scope::Admin, "D00005AD", "id integer, opcjead text"},
    {Scope::Admin, "D00003AD", "grupaid integer, modulid integer, firmaid integer, uprawnienia text"},
    {Scope::Admin, "D00008AD", "modulid integer, firmaid integer, uzytkownikid integer, uprawnienia text"},
    {Scope::Admin, "D00002AD",
     "ID integer, Numer integer, Rodzaj integer, NazwaPelna text(120), NazwaSkrocona text(100), MODULY text, "
     "NIP text, REGON text, KodEKD text, KodDokumentu text, SeriaDokumentu text, PESEL text, Nazwisko text, "
     "ImiePierwsze text, DataUrodzenia date, DataRozpoczeciaDzial date, Panstwo text, Wojewodztwo text, "
     "Powiat text, Gmina text, Ulica text, Dom text, Lokal text, KodPocztowy text, Miejscowosc text, Poczta text, "
     "SkrytkaPocztowa text, Telefon text, Teleks text, Faks text, BankNazwa text, BankOddzial text, "
     "BankUlica text, BankDom text, BankKodPocztowy text, BankMiasto text, BankRachunek text, USNazwa text, "
     "USNumer text, USUlica text, USDom text, USKodPocztowy text, USMiasto text, USBankNazwa text, "
     "USKonto_CIT text, USKonto_VAT text, USKonto_PIT text, USKonto_DJB text, USKonto_IND text, KOD_US text, "
     "ZUSNazwa text, ZUSOddzial text, ZUSAdres text, ZUSKodPocztowy text, ZUSMiasto text, ZUSTelefon text, "
     "ZUSNKP text, ZUSBankNazwa text, ZUSRachunek text, OrganRejestrowy text, NazwaRejestru text, "
     "DataRejestracji date, NumerRejestru text, PodatkiTyp integer, Dzialy text, OpcjeKR text, "
     "PlatnikVat text, CzySpolka text, MetodaKasowa text, RozlKwartalne text, RyczaltKwart text, "
     "Wlasc_Panstwo text, Wlasc_Faks text, LogoId integer"},
    {Scope::Admin, "D00011AD",
     "MODUL text, USERNAME text(8), LOGINTIME date-time, COMPUTERNAME text, IP text, NETFILEDIR text, "
     "LOCKMODUL integer, FIRM integer, PROCESSID integer"},
    {Scope::Admin, "D00012AD", "MODULID integer, UZYTKOWNIKID integer, LASTFIRMAID integer, LASTROK integer"},
    {Scope::Admin, "D00001AD", "ARCHDATE date-time"},
};
// clang-format on

struct ExpectedColumn
{
    // Single column name after range expansion, matched against the reported columns without
    // regard to case.
    QString name;
    // Compared as a string with ColumnTypeName of the reported type, so it must be spelled the way
    // that function spells it.
    QString type;   // "integer", "text", "float", "date", "date-time", "memo"
    int length = 0; // text only; 0 = any
};

// Parses one kExpected column string into single columns in table order, e.g. "NAZWA text(20)"
// gives NAZWA/text/20 and "KWOTA1..3 float" gives KWOTA1, KWOTA2 and KWOTA3, each float with
// length 0.
QList<ExpectedColumn> expand(const char* source)
{
    // Letters and underscores, then the first and last number of an inclusive range: "KOMISJA1..3"
    // captures KOMISJA, 1 and 3; a plain "LONG6" does not match and stays one column.
    static const QRegularExpression range(QStringLiteral("^([A-Za-z_]+)(\\d+)\\.\\.(\\d+)$"));
    // Only a bracketed length matches; plain "text" keeps length 0, which the test reads as any
    // length.
    static const QRegularExpression text(QStringLiteral("^text\\((\\d+)\\)$"));
    QList<ExpectedColumn> out;
    // Latin-1 suffices because the column specs are plain ASCII; the split depends on the exact ",
    // " separator.
    for (const QString& part : QString::fromLatin1(source).split(QStringLiteral(", "))) {
        // Each part needs at least two words or w[1] is out of range; "date-time" has no space, so
        // it stays one word.
        const QStringList w = part.split(QLatin1Char(' '));
        // Default for non-text types: the type word as written and no length.
        ExpectedColumn c{w[0], w[1], 0};
        // Rewrites "text(20)" as type "text" with length 20, so every sized text column compares
        // as plain "text".
        if (const auto m = text.match(w[1]); m.hasMatch())
            c = {w[0], QStringLiteral("text"), m.captured(1).toInt()};
        if (const auto m = range.match(w[0]); m.hasMatch()) {
            // Inclusive bounds: "KWOTA9..24" yields 16 columns, each carrying the type and length
            // parsed above.
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                out << ExpectedColumn{m.captured(1) + QString::number(i), c.type, c.length};
        } else
            out << c;
    }
    // Columns come back in the order written, ranges expanded in place.
    return out;
}

TEST(Schema, EveryTableAndColumnExistsWithItsType)
{
    // Each scope gets its own new database, since a table list applies to one scope only.
    for (Scope scope : {Scope::Firm, Scope::Global, Scope::Admin}) {
        auto db = FreshScope(scope, QStringLiteral("schema"));
        QSqlDatabase h = db->handle();
        // Walks the whole list for every scope and skips the other scopes' entries.
        for (const ExpectedTable& t : kExpected) {
            if (t.scope != scope)
                continue;
            // Puts the table name into every failure message below it.
            SCOPED_TRACE(t.name);
            // Stops the test at the first missing table; asking the dialect for a missing table's
            // columns would only add noise.
            ASSERT_TRUE(db->hasTable(QString::fromLatin1(t.name)));
            // Columns are read once per table and searched for each expected column.
            const QList<ColumnInfo> actual = db->dialect().columns(h, QString::fromLatin1(t.name));
            for (const ExpectedColumn& e : expand(t.columns)) {
                SCOPED_TRACE(e.name.toStdString());
                // Case-insensitive search, so the mixed spellings in kExpected ("id", "ID",
                // "IDParent") match whatever case the dialect reports.
                auto it = std::find_if(actual.begin(), actual.end(), [&](const ColumnInfo& c) {
                    return c.name.compare(e.name, Qt::CaseInsensitive) == 0;
                });
                // ASSERT, not EXPECT: the lines below dereference it.
                ASSERT_NE(it, actual.end()) << "missing column";
                EXPECT_EQ(ColumnTypeName(it->type), e.type);
                // Only a declared length is checked exactly; "text" without one may report any
                // length.
                if (e.length > 0) {
                    EXPECT_EQ(it->length, e.length);
                }
                // Still, any text column must report some positive length, sized or not.
                if (e.type == QLatin1String("text")) {
                    EXPECT_GT(it->length, 0);
                }
            }
        }
    }
}

// One fiscal year per number, one firm per number, one user per identifier whatever its
// case: the tables say so themselves, whoever writes to them.
TEST(Schema, NumbersAndIdentifiersAreUnique)
{
    // Each case stores two rows with distinct IDs that share the key under test; the database
    // itself must reject the second, whatever code writes it.
    const struct
    {
        Scope scope;
        const char* table;
        // Column values for InsertRow; the third case differs only in letter case ("JAN" and
        // "jan"), so that key must ignore case.
        QVariantMap first, second;
    } cases[] = {
        {Scope::Firm, "F00001ST", {{"ID", 1}, {"ROK", 2024}}, {{"ID", 2}, {"ROK", 2024}}},
        {Scope::Admin, "D00002AD", {{"ID", 1}, {"Numer", 7}}, {{"ID", 2}, {"Numer", 7}}},
        {Scope::Admin,
         "D00013AD",
         {{"ID", 1}, {"IDENTYFIKATOR", "JAN"}},
         {{"ID", 2}, {"IDENTYFIKATOR", "jan"}}},
    };
    // A new database per case, so one case's rows cannot trip another's.
    for (const auto& c : cases) {
        auto db = FreshScope(c.scope, QStringLiteral("unique"));
        // The first row must go in; a throw here fails the test outside the try.
        InsertRow(*db, c.table, c.first);
        try {
            InsertRow(*db, c.table, c.second);
            // Reached only if the second insert was accepted.
            ADD_FAILURE() << c.table << ": a second row of the same key was stored";
        } catch (const SqlFailure& e) {
            // The failure must be one the dialect classifies as a duplicate key, not just any SQL
            // error.
            EXPECT_TRUE(db->dialect().isDuplicateKey(e.sqlError())) << c.table;
        }
    }
}

// A database of the first layout, as installations made before the later steps have it.
std::unique_ptr<Database> firstLayout(Scope scope)
{
    // An empty folder per call, so each test gets its own layout-1 database.
    const QString folder = FreshDir(QStringLiteral("layout1"));
    // On the engine of the run; on a server a schema of its own, made empty (the schema of a
    // new database may come laid out, ServerSchemaPool.h).
    if (TestOnServer())
        WriteServerPlacement(scope, folder, {TestServer(), NewTestSchemaName()});
    else
        PlaceNewScope(scope, folder);
    // The database made, with none of the layout (on a server, its empty schema).
    auto db =
        std::make_unique<Database>(scope, folder, ScopeDialect(scope, folder), TestOptions(true));
    // Applies only the first schema step; every later step stays pending for UpgradeScopeSchema.
    SchemaSteps(scope).first().apply(*db);
    // The version table StoredSchemaVersion reads; other tests step a database back by rewriting
    // its VERSION.
    db->exec(QStringLiteral("CREATE TABLE VORNSCHEMA (VERSION INTEGER)"));
    // Records version 1, matching the single step applied above.
    db->exec(QStringLiteral("INSERT INTO VORNSCHEMA (VERSION) VALUES (1)"));
    // The caller owns the database; it closes when the pointer goes.
    return db;
}

// Every row's ID in ascending order, so a test can compare what survived with a literal list.
QList<int> ids(Database& db, const QString& table)
{
    QList<int> out;
    for (const Row& r : db.rows(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(table)))
        out << int(r.integer(QStringLiteral("ID")));
    return out;
}

// Years stored twice whole by workstations that once added them side by side are one year:
// the copy goes. Two different years of one number are the user's to settle: the upgrade
// names them and changes nothing.
TEST(Schema, UpgradeMakesYearNumbersUniqueLosingNothing)
{
    // At layout 1 the ROK uniqueness does not yet exist, so the duplicates below can be inserted.
    auto db = firstLayout(Scope::Firm);
    // Every year starts on 1 January and is closed to the end of the previous year; only the end
    // date varies between rows.
    const auto year = [&](int id, int rok, QDate end) {
        InsertRow(*db, QStringLiteral("F00001ST"),
                  {{"ID", id},
                   {"ROK", rok},
                   {"DATA_POCZ", QDate(rok, 1, 1)},
                   {"DATA_KONCA", end},
                   {"ZAMKNIETYDO", QDate(rok - 1, 12, 31)}});
    };
    // Rows 1 and 2 differ only in ID, an exact copy; rows 3 and 4 share 2025 but differ in end
    // date.
    year(1, 2024, QDate(2024, 12, 31));
    year(2, 2024, QDate(2024, 12, 31)); // a whole copy
    year(3, 2025, QDate(2025, 12, 31));
    year(4, 2025, QDate(2025, 6, 30)); // the same number, other dates
    // Must throw because of 2025, even though 2024 alone could be repaired.
    try {
        UpgradeScopeSchema(*db);
        ADD_FAILURE() << "upgraded over two different years 2025";
    } catch (const DataError& e) {
        // The message must name 2025 and match word for word.
        EXPECT_EQ(e.message(), QStringLiteral("Lata obrachunkowe 2025 występują kilkakrotnie z "
                                              "różnymi datami; należy usunąć zbędne lata przed "
                                              "aktualizacją."));
    }
    // A refused upgrade takes no step at all.
    EXPECT_EQ(StoredSchemaVersion(*db), 1);
    // Even exact copy 2 is still there: nothing is removed before the conflict is found.
    EXPECT_EQ(ids(*db, QStringLiteral("F00001ST")), (QList<int>{1, 2, 3, 4}));

    // Removing the differing 2025 row leaves only the exact 2024 copy to settle.
    db->exec(QStringLiteral("DELETE FROM F00001ST WHERE ID = 4"));
    UpgradeScopeSchema(*db);
    EXPECT_EQ(StoredSchemaVersion(*db), LatestSchemaVersion(Scope::Firm));
    // The lowest ID of each year stays: 2 goes, leaving {1, 3}.
    EXPECT_EQ(ids(*db, QStringLiteral("F00001ST")), (QList<int>{1, 3}));
}

// Firms and users registered twice: the lowest ID is the row every reader found; a copy
// nothing refers to goes, one that rights or last choices refer to stops the upgrade.
TEST(Schema, UpgradeMakesFirmNumbersAndIdentifiersUniqueLosingNothing)
{
    auto db = firstLayout(Scope::Admin);
    // Numer 3 is held by IDs 1 and 2, Numer 4 by IDs 3 and 5.
    for (const auto& [id, numer] : {std::pair{1, 3}, {2, 3}, {3, 4}, {5, 4}})
        InsertRow(*db, QStringLiteral("D00002AD"), {{"ID", id}, {"Numer", numer}});
    // "JAN" and "jan " differ by case and a trailing space, yet the result at the end counts them
    // as one identifier.
    for (const auto& [id, ident] : {std::pair{1, "JAN"}, {2, "jan "}, {3, "EWA"}})
        InsertRow(*db, QStringLiteral("D00013AD"), {{"ID", id}, {"IDENTYFIKATOR", ident}});
    // A rights row points at firm 5, the higher-ID copy of Numer 4, which the upgrade would
    // otherwise drop.
    InsertRow(*db, QStringLiteral("D00008AD"),
              {{"modulid", 8}, {"firmaid", 5}, {"uzytkownikid", 3}, {"uprawnienia", "1"}});
    try {
        UpgradeScopeSchema(*db);
        ADD_FAILURE() << "removed a firm that rights refer to";
    } catch (const DataError& e) {
        // Only the blocking number is reported; Numer 3's copy is unreferenced and could go.
        EXPECT_TRUE(e.message().contains(QStringLiteral("numer firmy 4")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("numer firmy 3")));
    }
    // Still version 1 and all four firms: the removable copy 2 is kept too when the upgrade stops.
    EXPECT_EQ(StoredSchemaVersion(*db), 1);
    EXPECT_EQ(ids(*db, QStringLiteral("D00002AD")), (QList<int>{1, 2, 3, 5}));

    // Points the rights at ID 3, the lowest of Numer 4, so copy 5 is no longer referenced.
    db->exec(QStringLiteral("UPDATE D00008AD SET firmaid = 3"));
    UpgradeScopeSchema(*db);
    EXPECT_EQ(StoredSchemaVersion(*db), LatestSchemaVersion(Scope::Admin));
    // Copies 2 and 5 go; the lowest ID of each number stays.
    EXPECT_EQ(ids(*db, QStringLiteral("D00002AD")), (QList<int>{1, 3}));
    // User 2 ("jan ") goes as a copy of user 1.
    EXPECT_EQ(ids(*db, QStringLiteral("D00013AD")), (QList<int>{1, 3}));
}

// A firm of an older layout gets the table of the assets' data for the control file.
TEST(Schema, UpgradeAddsTheAssetsControlFileTable)
{
    auto db = firstLayout(Scope::Firm);
    // Absent at layout 1, so its presence afterwards comes from the upgrade.
    ASSERT_FALSE(db->hasTable(QStringLiteral("F00023ST")));
    UpgradeScopeSchema(*db);
    EXPECT_TRUE(db->hasTable(QStringLiteral("F00023ST")));
    InsertRow(*db, QStringLiteral("F00023ST"),
              {{"ID", 7}, {"WNIP", "T"}, {"RODZAJ_NAB", "F"}, {"NKUP_PROC", 12.5}});
    // 12.5 is exact in binary floating point, so an equality check reads the stored value back
    // reliably.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NKUP_PROC FROM F00023ST WHERE ID = 7")).toDouble(),
              12.5);
}

TEST(Schema, FirmVersionRecordAndSchemaVersion)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("verinf"));
    // A new firm starts with one version row holding 10, the value FirmDataVersion reports below.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Wersja FROM verinf")).toInt(), 10);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM verinf")).toInt(), 1);
    EXPECT_EQ(StoredSchemaVersion(*db), LatestSchemaVersion(Scope::Firm));
    // A second upgrade finds nothing to do and keeps the data.
    UpgradeScopeSchema(*db);
    // Repeating the upgrade does not add a second version row.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM verinf")).toInt(), 1);
    // Creating the schema over an existing one is refused with a DataError.
    EXPECT_THROW(CreateScopeSchema(*db), DataError);
}

TEST(Schema, LookupIndexesExist)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("idx"));
    // IndexColumns joins the index's columns with commas in index order, so the order is part of
    // what is checked.
    EXPECT_EQ(IndexColumns(*db, QStringLiteral("F00007ST_IDXSRTYPLONG3")), "ID_SRODKA,TYP,LONG3");
    EXPECT_EQ(IndexColumns(*db, QStringLiteral("F00006ST_IDXSRRAROK")),
              "ID_SRODKA,RODZAJ_AMORT,ROK");
    EXPECT_EQ(IndexColumns(*db, QStringLiteral("F00006ST_IDXROKSRRA")),
              "ROK,ID_SRODKA,RODZAJ_AMORT");
    EXPECT_EQ(IndexColumns(*db, QStringLiteral("F00006ST_IDXSRUM")), "ID_SRODKA,UMORZENIE");
    EXPECT_EQ(IndexColumns(*db, QStringLiteral("F00006ST_IDXSRUMRA")),
              "ID_SRODKA,UMORZENIE,RODZAJ_AMORT");
}

// The group-symbol index ignores case, Polish letters too, on every engine: a case-blind
// look-up written once finds the row and goes through the index.
TEST(Schema, CaseBlindLookUpFoldsPolishLettersThroughTheIndex)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("idx-fold"));
    // Two rows that differ only by Polish letters against their plain look-alikes: the look-up
    // must tell them apart.
    InsertRow(*db, QStringLiteral("F00002ST"),
              {{QStringLiteral("ID"), 1}, {QStringLiteral("NAZWA"), QStringLiteral("Łódź-Żuraw")}});
    InsertRow(*db, QStringLiteral("F00002ST"),
              {{QStringLiteral("ID"), 2}, {QStringLiteral("NAZWA"), QStringLiteral("Lodz-Zuraw")}});
    const QString lookUp = QStringLiteral("SELECT ID FROM F00002ST WHERE UPPER(NAZWA) = UPPER(:n)");
    // fromUtf8 below reads these literals as UTF-8, so the source must stay in that encoding.
    for (const char* typed : {"ŁÓDŹ-ŻURAW", "łódź-żuraw", "ŁóDź-żUrAw"}) {
        SCOPED_TRACE(typed);
        const QList<Row> found =
            db->rows(lookUp, {{QStringLiteral("n"), QString::fromUtf8(typed)}});
        // Exactly one: folding must neither miss row 1 nor reduce the Polish letters to plain ones
        // and also find row 2.
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().integer(QStringLiteral("ID")), 1);
    }
    // The plain spelling finds only the plain row.
    EXPECT_EQ(db->rows(lookUp, {{QStringLiteral("n"), QStringLiteral("LODZ-ZURAW")}}).size(), 1);
    // The plan is asked for a constant query; the test only needs the index named, not any row
    // found.
    const QString plan = QueryPlan(
        *db, QStringLiteral("SELECT ID FROM F00002ST WHERE UPPER(NAZWA) = UPPER('komputery')"));
    // The index must be usable for the UPPER(NAZWA) form the look-ups use.
    EXPECT_TRUE(plan.contains(QStringLiteral("F00002ST_IDXNAZWA"), Qt::CaseInsensitive))
        << plan.toStdString();
}

// Case matters to LIKE as it does on a server; a case-blind search folds both sides.
TEST(Schema, LikeTellsCaseApartUnlessBothSidesAreFolded)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("like"));
    InsertRow(*db, QStringLiteral("F00002ST"),
              {{QStringLiteral("ID"), 1}, {QStringLiteral("NAZWA"), QStringLiteral("Środki")}});
    const auto count = [&](const QString& sql, const QString& pattern) {
        return db->scalar(sql, {{QStringLiteral("p"), pattern}}).toInt();
    };
    const QString plain = QStringLiteral("SELECT COUNT(*) FROM F00002ST WHERE NAZWA LIKE :p");
    const QString folded =
        QStringLiteral("SELECT COUNT(*) FROM F00002ST WHERE UPPER(NAZWA) LIKE UPPER(:p)");
    // Plain LIKE matches only the exact case, the Polish capital included.
    EXPECT_EQ(count(plain, QStringLiteral("Śr%")), 1);
    EXPECT_EQ(count(plain, QStringLiteral("śr%")), 0);
    EXPECT_EQ(count(plain, QStringLiteral("ŚR%")), 0);
    // Folding both sides matches any case; "%DKI" shows a folded suffix match as well.
    EXPECT_EQ(count(folded, QStringLiteral("śr%")), 1);
    EXPECT_EQ(count(folded, QStringLiteral("%DKI")), 1);
}

TEST(Schema, OpeningFailsOnTheFirstMissingTable)
{
    const QString folder = FreshDir(QStringLiteral("missing"));
    try {
        // TestOptions(false) opens without creating, unlike TestOptions(true), which below makes
        // the database.
        OpenScope(Scope::Firm, folder, TestOptions(false));
        FAIL() << "opened a folder without a database";
    } catch (const DataError& e) {
        // The first table checked is F00001ST, so an empty folder reports that one; the text must
        // match including "\r\n".
        EXPECT_EQ(e.message(), "Błąd podczas otwierania tabeli\r\nOpis: F00001ST");
    }
    // The failed open leaves no database behind.
    EXPECT_FALSE(ScopeDatabaseExists(Scope::Firm, folder));

    {
        // Inner block: the database closes before it is opened again below.
        auto db = OpenScope(Scope::Firm, folder, TestOptions(true));
        db->exec(QStringLiteral("DROP TABLE F00013ST"));
    }
    try {
        OpenScope(Scope::Firm, folder, TestOptions(false));
        FAIL() << "opened a firm without its counters";
    } catch (const DataError& e) {
        // Checks go table by table and name the missing one, even when all the others exist.
        EXPECT_EQ(e.message(), "Błąd podczas otwierania tabeli\r\nOpis: F00013ST");
    }
}

TEST(Schema, FirmDataVersion)
{
    const QString folder = FreshDir(QStringLiteral("version"));
    // -1 when the folder holds no database.
    EXPECT_EQ(FirmDataVersion(folder), -1);
    OpenScope(Scope::Firm, folder, TestOptions(true));
    EXPECT_EQ(FirmDataVersion(folder), 10);
    // The temporary database closes at the end of the statement, before FirmDataVersion reads the
    // folder.
    OpenScope(Scope::Firm, folder, TestOptions(false))->exec(QStringLiteral("DELETE FROM verinf"));
    // An emptied version table also gives -1, the same as no database.
    EXPECT_EQ(FirmDataVersion(folder), -1);
}

// An installation shared by a group of accounts (its folders group-writable): the folders
// and database files it makes are the group's too, so each account of the group can write
// them. Elsewhere they are their owner's alone.
TEST(Schema, NewFoldersAndFilesShareTheRightsOfTheirFolder)
{
    if (TestOnServer())
        GTEST_SKIP() << "no database files on a server";
    using P = QFileDevice;
    // Full owner rights, with and without the same rights for the group.
    const P::Permissions owner = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const P::Permissions group = P::ReadGroup | P::WriteGroup | P::ExeGroup;
    struct
    {
        const char* name;
        P::Permissions root;
        bool shared;
    } cases[] = {
        {"shared with a group", owner | group, true},
        {"the owner's", owner, false},
    };
    for (const auto& c : cases) {
        const QString root = FreshDir(QStringLiteral("shared-installation"));
        // Rights set on the root before anything under it is made; the DATA folders do not exist
        // yet.
        ASSERT_TRUE(QFile::setPermissions(root, c.root));
        for (const Scope scope : {Scope::Admin, Scope::Firm}) {
            // DATA is shared by both scopes, so on the firm pass it already exists from the admin
            // pass.
            const QString folder = root + (scope == Scope::Admin ? QStringLiteral("/DATA/AD")
                                                                 : QStringLiteral("/DATA/F00002"));
            auto db = OpenScope(scope, folder, TestOptions(true));
            const QString file = db->dialect().databaseName(folder, ScopeFileName(scope));
            // Qt's User flags refer to the running account, which owns the file, so they coincide
            // with Owner here.
            const P::Permissions rw = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
            // Read and write only: group bits added exactly when the root is shared, no execute
            // bits and nothing for others.
            EXPECT_EQ(QFile::permissions(file), c.shared ? rw | P::ReadGroup | P::WriteGroup : rw)
                << c.name << " " << file.toStdString();
            // Both the made DATA folder and the scope folder follow the root's group-write
            // setting.
            for (const QString& made : {root + QStringLiteral("/DATA"), folder})
                EXPECT_EQ(QFile::permissions(made).testFlag(P::WriteGroup), c.shared)
                    << c.name << " " << made.toStdString();
        }
    }
}

// A login register laid out before rows named their program's process: its rows stay, and
// the upgrade adds the column.
TEST(Schema, UpgradeAddsTheProcessOfALogin)
{
    const QString folder = FreshDir(QStringLiteral("upgrade-logins"));
    {
        // Builds a login table without PROCESSID and marks the database as version 2 with one row
        // in it; the block closes it.
        auto db = OpenScope(Scope::Admin, folder, TestOptions(true));
        db->exec(QStringLiteral("DROP TABLE D00011AD"));
        db->exec(QStringLiteral("CREATE TABLE D00011AD (MODUL VARCHAR(2), USERNAME VARCHAR(8), "
                                "LOGINTIME TIMESTAMP, COMPUTERNAME VARCHAR(64), IP VARCHAR(45), "
                                "NETFILEDIR VARCHAR(255), LOCKMODUL INTEGER, FIRM INTEGER)"));
        db->exec(QStringLiteral("UPDATE VORNSCHEMA SET VERSION = 2"));
        db->exec(QStringLiteral("INSERT INTO D00011AD (MODUL, USERNAME) VALUES ('ST', 'JAN')"));
    }
    // A database at the older layout still opens.
    auto db = OpenScope(Scope::Admin, folder, TestOptions(false));
    EXPECT_FALSE(HasColumn(*db, QStringLiteral("D00011AD"), QStringLiteral("PROCESSID")));
    UpgradeScopeSchema(*db);
    EXPECT_TRUE(HasColumn(*db, QStringLiteral("D00011AD"), QStringLiteral("PROCESSID")));
    // The step that adds PROCESSID brings the stored version to 3.
    EXPECT_EQ(StoredSchemaVersion(*db), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT USERNAME FROM D00011AD")).toString(),
              QStringLiteral("JAN"));
}

// Dictionaries laid out before the classification of 2016 existed: they still open, and the
// upgrade adds the table and keeps what was there.
TEST(Schema, UpgradeAddsThe2016Classification)
{
    const QString folder = FreshDir(QStringLiteral("upgrade-kst"));
    {
        auto db = OpenScope(Scope::Global, folder, TestOptions(true));
        // A new database starts at the latest version; it is stepped back below.
        EXPECT_EQ(StoredSchemaVersion(*db), LatestSchemaVersion(Scope::Global));
        db->exec(QStringLiteral("DROP TABLE D00006ST"));
        db->exec(QStringLiteral("UPDATE VORNSCHEMA SET VERSION = 1"));
        // A row in another table, to show the upgrade keeps existing data.
        InsertRow(*db, QStringLiteral("D00001ST"), {{"ID", 1}, {"Symbol", "0"}});
    }
    // Opens even though D00006ST is missing at this stored version.
    auto db = OpenScope(Scope::Global, folder, TestOptions(false));
    EXPECT_FALSE(db->hasTable(QStringLiteral("D00006ST")));
    UpgradeScopeSchema(*db);
    EXPECT_TRUE(db->hasTable(QStringLiteral("D00006ST")));
    EXPECT_EQ(StoredSchemaVersion(*db), LatestSchemaVersion(Scope::Global));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM D00001ST")).toInt(), 1);
    // Writes through RowSet and ApplyChanges, so the new table must take rows from the save path
    // too, not just from InsertRow.
    RowSet kst(QStringLiteral("D00006ST"));
    kst.append(Row({{"ID", 1}, {"IDParent", -1}, {"Symbol", "0"}, {"StopDo", 0.0}}));
    ApplyChanges(*db, {&kst});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Symbol FROM D00006ST")).toString(), "0");
}

// The rows a step brings are written with the step, once: not by a new database, not again
// by a later upgrade, and not at all when the step fails (the step is then not taken).
TEST(Schema, StepContentsAreWrittenOnceWithTheirStep)
{
    const QString folder = FreshDir(QStringLiteral("step-contents"));
    // Counted and switched by reference inside the step's contents, so the test sees each call and
    // decides when it fails.
    int runs = 0;
    bool fail = true;
    // Contents for step 3: they insert a row, then throw while fail is set.
    const StepContents contents{{3, [&](Database& db) {
                                     ++runs;
                                     InsertRow(db, QStringLiteral("D00006ST"),
                                               {{"ID", 7}, {"IDParent", -1}, {"Symbol", "487"}});
                                     if (fail)
                                         throw DataError(QStringLiteral("przerwano"));
                                 }}};
    auto db = OpenScope(Scope::Global, folder, TestOptions(true));
    UpgradeScopeSchema(*db, contents);
    // Upgrading a new database runs no step contents at all.
    EXPECT_EQ(runs, 0); // a new database is filled whole elsewhere
    // Stepping back to 2 makes step 3 pending again.
    db->exec(QStringLiteral("UPDATE VORNSCHEMA SET VERSION = 2"));
    EXPECT_THROW(UpgradeScopeSchema(*db, contents), DataError);
    // The failed contents leave the version at 2.
    EXPECT_EQ(StoredSchemaVersion(*db), 2);
    // The row inserted before the throw is gone as well, so the step and its contents stand or
    // fall together.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM D00006ST")).toInt(), 0);
    fail = false;
    UpgradeScopeSchema(*db, contents);
    UpgradeScopeSchema(*db, contents);
    // Two runs: the failed one and one success; the second upgrade finds step 3 already taken.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(StoredSchemaVersion(*db), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Symbol FROM D00006ST")).toString(), "487");
}

TEST(Schema, SharedFileKeepsTheRollbackJournal)
{
    const QString folder = FreshDir(QStringLiteral("journal"));
    auto db = OpenScope(Scope::Firm, folder, TestOptions(true));
    // The journal check applies only to an SQLite file.
    if (!OnSqliteFile(*db))
        GTEST_SKIP() << "a server keeps its own log";
    // Several workstations on a shared folder: the rollback journal.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
    // Closes the database before opening it again with other options.
    db.reset();
    OpenOptions local = TestOptions(false);
    local.writeAheadLog = true;
    db = OpenScope(Scope::Firm, folder, local);
    // The writeAheadLog option switches the same file to "wal".
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
}

TEST(Schema, TextColumnsHoldAtMostTheirLength)
{
    // Truncation happens in RowSet on append; no database is involved.
    RowSet groups(QStringLiteral("F00002ST"));
    groups.append(Row({{"ID", 1},
                       {"NAZWA", QString(25, QLatin1Char('x'))},
                       {"OPIS", QString(300, QLatin1Char('y'))}}));
    // NAZWA is cut from 25 to 20 and OPIS from 300 to 40, the lengths kExpected gives them.
    EXPECT_EQ(groups.at(0).str("NAZWA").size(), 20);
    EXPECT_EQ(groups.at(0).str("OPIS").size(), 40);
    RowSet details(QStringLiteral("F00019st"));
    // Memo columns have no limit; all 5000 characters stay.
    details.append(Row({{"ID", 1}, {"ADNOT", QString(5000, QLatin1Char('z'))}})); // memo
    EXPECT_EQ(details.at(0).str("ADNOT").size(), 5000);
}

TEST(Schema, ScopeFolders)
{
    // The trailing slash of the base does not double, the firm number is padded to five digits,
    // and the subfolder is "DATA".
    EXPECT_EQ(FirmFolder(QStringLiteral("/srv/vorn/ST/"), 12), "/srv/vorn/ST/DATA/F00012/ST");
    // The global folder uses "Data" in mixed case, unlike the firm path.
    EXPECT_EQ(GlobalFolder(QStringLiteral("/srv/vorn/ST")), "/srv/vorn/ST/Data/ST");
}

TEST(Schema, DatesKeepTheirOrderAgainstWholeDays)
{
    auto db = FreshScope(Scope::Firm, QStringLiteral("dates"));
    const QDate day(2024, 1, 31);
    // DATA1 holds the day at midnight, DATA the same day at 10:15.
    InsertRow(*db, QStringLiteral("F00007ST"),
              {{QStringLiteral("ID"), 1},
               {QStringLiteral("DATA1"), QDateTime(day, QTime(0, 0))},
               {QStringLiteral("DATA"), QDateTime(day, QTime(10, 15))}});
    // Counts rows matching a condition with :d bound to the given value.
    const auto count = [&](const QString& cond, const QVariant& v) {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE ") + cond,
                     {{QStringLiteral("d"), v}})
            .toInt();
    };
    // A whole-day event date is within a month given by its first and last day.
    EXPECT_EQ(count(QStringLiteral("DATA1 <= :d"), day), 1);
    // The first of the month is on or before a midnight date within it.
    EXPECT_EQ(count(QStringLiteral("DATA1 >= :d"), QDate(2024, 1, 1)), 1);
    // A time of day lies after the day's midnight and before the next day.
    EXPECT_EQ(count(QStringLiteral("DATA <= :d"), day), 0);
    // Before the next day's midnight, the 10:15 time matches.
    EXPECT_EQ(count(QStringLiteral("DATA < :d"), day.addDays(1)), 1);

    // Reads the row with the table's own description, so values come back in the column types.
    const Row r = db->firstRow(QStringLiteral("SELECT * FROM F00007ST"), {},
                               FindTable(QStringLiteral("F00007ST")))
                      .value();
    // The full date and time come back unchanged.
    EXPECT_EQ(r.value(QStringLiteral("DATA")).toDateTime(), QDateTime(day, QTime(10, 15)));
    // A midnight date-time reads back as its day.
    EXPECT_EQ(r.date(QStringLiteral("DATA1")), day);
    // DATA2 was never written, so it stays null.
    EXPECT_TRUE(r.isNull(QStringLiteral("DATA2")));
}

} // namespace
