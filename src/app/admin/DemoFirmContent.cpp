/*
 * Fills a new firm database with demonstration data for the calendar year of the date it is given:
 * one fiscal year, four kinds, three places, three groups and four assets, each asset with a group
 * membership and a purchase document. fill refuses a firm that already has fiscal years or assets.
 * It then runs the five writers inside one WriteTransaction, committed only after all of them
 * return. Assets come last because they refer to kinds, places and groups by the fixed IDs those
 * writers insert.
 */
#include "DemoFirmContent.h"

#include "FirmCounters.h"
#include "TableRows.h"
#include "common/Errors.h"
#include "register/ClassificationVersions.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QVariantMap>
#include <algorithm>

namespace vorn::admin {

namespace {

QString yes(bool value)
{
    // Flags are stored as "T" or "N".
    return value ? QStringLiteral("T") : QStringLiteral("N");
}

// One demo asset. rate and value feed both book and tax depreciation; kind, place and group are
// IDs written by kinds, places and groups; acquiredDay counts from 1 for January 1.
struct DemoAsset
{
    const char* name;
    const char* inventoryNumber;
    const char* symbol; // present in the shipped classification
    double rate;
    double value;
    int kind;
    int place;
    int group;
    int acquiredDay; // day of the year
    const char* document;
};

} // namespace

void DemoFirmContent::fill(Database& firm) const
{
    // The check runs before the transaction opens; a single row in either table refuses the whole
    // content.
    for (const QString& table : {tables::FiscalYears, tables::Assets})
        if (firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0)
            throw VornError(QStringLiteral("Firma zawiera już dane; dane demonstracyjne nie "
                                           "zostały dodane."));
    WriteTransaction tx(firm);
    fiscalYear(firm);
    kinds(firm);
    places(firm);
    groups(firm);
    assets(firm);
    tx.commit();
}

void DemoFirmContent::fiscalYear(Database& firm) const
{
    const QDate start(year(), 1, 1);
    FirmCounters counters(firm);
    // Example: for a today in 2024, the year runs from 2024-01-01 to 2024-12-31 and is closed up
    // to 2023-12-31.
    InsertRow(firm, tables::FiscalYears,
              {{QStringLiteral("ID"), counters.next(Counter::FiscalYears, tables::FiscalYears)},
               {QStringLiteral("ROK"), year()},
               {QStringLiteral("DATA_POCZ"), start},
               {QStringLiteral("DATA_KONCA"), QDate(year(), 12, 31)},
               // The first year of a firm: nothing closed yet.
               {QStringLiteral("ZAMKNIETYDO"), start.addDays(-1)}});
}

void DemoFirmContent::kinds(Database& firm) const
{
    struct Kind
    {
        int id;
        int parent;
        const char* name;
        const char* analytic;
    };
    // Under the top kinds every firm starts with, with their digit of the accounts
    // (FirmStart): 1 for tangible assets, 2 for intangible ones.
    static const Kind kinds[] = {
        {4, 1, "Budynki i lokale", "1"},
        {5, 1, "Maszyny i urządzenia", "1"},
        {6, 1, "Wyposażenie", "1"},
        {7, 2, "Licencje i oprogramowanie", "2"},
    };
    // IDs are written as fixed numbers rather than taken from the counter, so the Kinds counter is
    // caught up with the table only after every row is in; the description repeats the name.
    for (const Kind& k : kinds)
        InsertRow(firm, tables::Kinds,
                  {{QStringLiteral("ID"), k.id},
                   {QStringLiteral("ID_PARENT"), k.parent},
                   {QStringLiteral("NAZWA"), QString::fromUtf8(k.name)},
                   {QStringLiteral("OPIS"), QString::fromUtf8(k.name)},
                   {QStringLiteral("NRANALIT"), QString::fromLatin1(k.analytic)}});
    FirmCounters(firm).catchUp(Counter::Kinds, tables::Kinds);
}

void DemoFirmContent::places(Database& firm) const
{
    struct Place
    {
        int id;
        int parent;
        const char* name;
        const char* analytic;
    };
    // All places are top level (parent 0), each with its own analytic digit.
    static const Place places[] = {
        {1, 0, "Biuro", "1"},
        {2, 0, "Magazyn", "2"},
        {3, 0, "Hala produkcyjna", "3"},
    };
    for (const Place& p : places)
        InsertRow(firm, tables::Places,
                  {{QStringLiteral("ID"), p.id},
                   {QStringLiteral("ID_PARENT"), p.parent},
                   {QStringLiteral("NAZWA"), QString::fromUtf8(p.name)},
                   {QStringLiteral("OPIS"), QString::fromUtf8(p.name)},
                   {QStringLiteral("USUNIETA"), yes(false)},
                   {QStringLiteral("NRANALIT"), QString::fromLatin1(p.analytic)}});
    FirmCounters(firm).catchUp(Counter::Places, tables::Places);
}

void DemoFirmContent::groups(Database& firm) const
{
    struct Group
    {
        int id;
        int parent;
        const char* name;
        const char* description;
    };
    // Top-level groups; group 3 holds the building, groups 1 and 2 the equipment.
    static const Group groups[] = {
        {1, 0, "BIURO", "Wyposażenie biura"},
        {2, 0, "MAGAZYN", "Wyposażenie magazynu"},
        {3, 0, "NIERUCHOMOŚCI", "Budynki i lokale"},
    };
    for (const Group& g : groups)
        InsertRow(firm, tables::Groups,
                  {{QStringLiteral("ID"), g.id},
                   {QStringLiteral("ID_PARENT"), g.parent},
                   {QStringLiteral("NAZWA"), QString::fromUtf8(g.name)},
                   {QStringLiteral("OPIS"), QString::fromUtf8(g.description)}});
    FirmCounters(firm).catchUp(Counter::Groups, tables::Groups);
}

void DemoFirmContent::assets(Database& firm) const
{
    // Fields in DemoAsset order: name, inventory number, classification symbol, rate, value, kind,
    // place, group, day of the year and purchase document.
    static const DemoAsset assets[] = {
        {"Budynek biurowy ul. Polna 5", "ST/0001", "105", 2.5, 850000.00, 4, 1, 3, 10, "AN 125/2"},
        {"Kserokopiarka wielofunkcyjna", "ST/0002", "803", 14.0, 8500.00, 5, 1, 1, 20, "FV 34/01"},
        {"Centrala telefoniczna", "ST/0003", "62", 10.0, 6200.00, 5, 1, 1, 25, "FV 51/01"},
        {"Regały magazynowe", "ST/0004", "809", 20.0, 12400.00, 6, 2, 2, 40, "FV 7/02"},
    };
    FirmCounters counters(firm);
    // Purchase documents use no counter: their IDs start at the first free one and rise by one per
    // asset.
    int document = NextFreeId(firm, tables::PurchaseDocuments);
    for (const DemoAsset& a : assets) {
        // Acquired early in the year, never after today.
        const QDate acquired = std::min(QDate(year(), 1, 1).addDays(a.acquiredDay - 1), m_today);
        // The first day of the month after acquisition: 2024-02-09 plus a month is 2024-03-09, and
        // adding 1 − 9 = −8 days gives 2024-03-01.
        const QDate start = acquired.addMonths(1).addDays(1 - acquired.addMonths(1).day());
        const int id = counters.next(Counter::Assets, tables::Assets);
        const QString proof = QString::fromLatin1(a.document);
        QVariantMap row{
            {QStringLiteral("ID"), id},
            {QStringLiteral("NR_ANALIT"), QString::number(id)},
            {QStringLiteral("ID_GRUPY"), a.group},
            {QStringLiteral("NUMER_EWID"), QString::fromLatin1(a.inventoryNumber)},
            {QStringLiteral("OKRESLENIE"), QString::fromUtf8(a.name)},
            {QStringLiteral("KRST"), QString::fromLatin1(a.symbol)},
            // The demo firm works on the classification of 2016.
            {QStringLiteral("KST_VER"), VersionOf(ClassificationTable::Kst2016).kstVer},
            {QStringLiteral("DATA_NABYCIA"), acquired},
            {QStringLiteral("DATA_PRZYJ"), acquired},
            {QStringLiteral("DOWOD_NABYCIA"), proof},
            {QStringLiteral("IDUZYT"), a.place},
            {QStringLiteral("IDRODZ"), a.kind},
            {QStringLiteral("RODZ"), QStringLiteral("R")},
            {QStringLiteral("ILOSC"), 1},
            {QStringLiteral("KOD"), QString()},
            {QStringLiteral("BOB"), yes(false)},
            {QStringLiteral("KWOTABOB"), 0.0},
            {QStringLiteral("BOP"), yes(false)},
            {QStringLiteral("KWOTABOP"), 0.0},
            {QStringLiteral("UWAGI"), QStringLiteral("Środek demonstracyjny")},
        };
        // Book and tax alike: linear, monthly, every month, from the month after acquisition.
        for (const QString& p : {QString(), QStringLiteral("POD_")}) {
            // The empty prefix writes the book columns and "POD_" writes the tax ones; where the
            // two names differ by more than the prefix, the ternaries pick each name.
            const bool book = p.isEmpty();
            row.insert(book ? QStringLiteral("POCZ_AMORTYZACJI") : QStringLiteral("POD_POCZ_AMORT"),
                       start);
            row.insert(p + QStringLiteral("POCZ_AMORT_R"), start);
            row.insert(book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ"),
                       a.value);
            row.insert(book ? QStringLiteral("WART_ZAKT") : QStringLiteral("POD_WARTOSC_ZAKT"),
                       a.value);
            row.insert(book ? QStringLiteral("DOTYCHCZAS_UMORZ") : QStringLiteral("POD_DOT_UMORZ"),
                       0.0);
            row.insert(p + QStringLiteral("ZAKTUAL_UMORZ"), 0.0);
            row.insert(p + QStringLiteral("METODA_AMORT"), QStringLiteral("L"));
            row.insert(p + QStringLiteral("STAWKA"), a.rate);
            row.insert(p + QStringLiteral("WSPOLCZYNNIK"), 1.0);
            row.insert(book ? QStringLiteral("CZESTOTL_ODPISOW")
                            : QStringLiteral("POD_CZEST_ODPISOW"),
                       QStringLiteral("M"));
            row.insert(p + QStringLiteral("MIESIACE_UZYTK"), 4095);
            row.insert(p + QStringLiteral("ULGA"), 0.0);
            row.insert(p + QStringLiteral("ODPISY_AKT"), 0.0);
            row.insert(p + QStringLiteral("ODPIS_JEDN"), 0.0);
            row.insert(p + QStringLiteral("ODPIS_JEDN_TRYB"), 0);
        }
        // The asset row goes in before the membership and document rows that refer to its ID.
        InsertRow(firm, tables::Assets, row);
        // Membership IDs come from the GroupMembers counter, which is shared across the loop.
        InsertRow(
            firm, tables::GroupMembers,
            {{QStringLiteral("ID"), counters.next(Counter::GroupMembers, tables::GroupMembers)},
             {QStringLiteral("ID_S"), id},
             {QStringLiteral("ID_G"), a.group}});
        // The document uses the current ID, then advances it for the next asset; its number is the
        // same text as the asset's proof of acquisition.
        InsertRow(firm, tables::PurchaseDocuments,
                  {{QStringLiteral("ID"), document++},
                   {QStringLiteral("ID_SRODKA"), id},
                   {QStringLiteral("NUMER"), proof},
                   {QStringLiteral("UWAGI"), QString()}});
    }
}

} // namespace vorn::admin
