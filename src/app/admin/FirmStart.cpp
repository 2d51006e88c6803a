/*
 * Fills a new firm's database with starting data: three top asset kinds, the root place and group,
 * one numbering symbol per document kind, and a basic posting scheme. fill runs every part in one
 * write transaction and skips a part whose table already holds rows. Kind IDs are fixed, and the
 * counter is caught up to them afterwards; scheme and template-line IDs are drawn from
 * FirmCounters.
 */
#include "FirmStart.h"

#include "FirmCounters.h"
#include "TableRows.h"
#include "common/Domain.h"
#include "postings/DocumentNumbering.h"
#include "postings/DocumentSymbols.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

namespace vorn::admin {

namespace {

// Flags are stored as "T" or "N".
QString yes(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("N");
}

bool empty(Database& firm, const QString& table)
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 0;
}

} // namespace

void FirmStart::fill(Database& firm)
{
    // Tables left in the firm's folder by an earlier firm keep what they hold.
    WriteTransaction tx(firm);
    if (empty(firm, tables::Kinds))
        kinds(firm);
    // Roots are written only when both places and groups are empty; if either one holds rows,
    // neither root is added.
    if (empty(firm, tables::Places) && empty(firm, tables::Groups))
        roots(firm);
    if (empty(firm, tables::DocumentSymbols))
        numbering(firm);
    if (empty(firm, tables::PostingSchemes))
        postingScheme(firm);
    tx.commit();
}

void FirmStart::kinds(Database& firm)
{
    struct Kind
    {
        int id;
        const char* name;
        const char* analytic;
    };
    // The top kinds 1, 2 and 3 give an asset's class "R", "W" and "N".
    static const Kind kinds[] = {
        {1, "RZECZOWY MAJĄTEK TRWAŁY", "1"},
        {2, "WARTOŚCI NIEMATERIALNE I PRAWNE", "2"},
        {3, "NISKOCENNE SKŁADNIKI MAJĄTKU", "3"},
    };
    for (const Kind& k : kinds)
        InsertRow(firm, tables::Kinds,
                  {{QStringLiteral("ID"), k.id},
                   {QStringLiteral("ID_PARENT"), -1},
                   {QStringLiteral("NAZWA"), QString::fromUtf8(k.name)},
                   {QStringLiteral("OPIS"), QString::fromUtf8(k.name)},
                   {QStringLiteral("NRANALIT"), QString::fromLatin1(k.analytic)}});
    // Kinds go in with fixed IDs 1 to 3. The counter is then raised to at least 3, so later kinds
    // drawn from it cannot reuse those IDs.
    FirmCounters(firm).catchUp(Counter::Kinds, tables::Kinds);
}

void FirmStart::roots(Database& firm)
{
    // Both roots take ID 0 with parent -1 directly, without any counter.
    InsertRow(firm, tables::Places,
              {{QStringLiteral("ID"), 0},
               {QStringLiteral("ID_PARENT"), -1},
               {QStringLiteral("NAZWA"), QStringLiteral("MIEJSCA UŻYTKOWANIA")},
               {QStringLiteral("OPIS"), QStringLiteral("MIEJSCA UŻYTKOWANIA")},
               {QStringLiteral("USUNIETA"), yes(false)},
               {QStringLiteral("NRANALIT"), QStringLiteral("0")}});
    InsertRow(firm, tables::Groups,
              {{QStringLiteral("ID"), 0},
               {QStringLiteral("ID_PARENT"), -1},
               {QStringLiteral("NAZWA"), QStringLiteral("GRUPY")},
               {QStringLiteral("OPIS"), QStringLiteral("Wszystkie grupy")}});
}

void FirmStart::numbering(Database& firm)
{
    // Automatic numbers restarting every month, with the date in the number:
    // "2010/02/01/OT/0001".
    int id = NextFreeId(firm, tables::DocumentSymbols);
    // IDs continue from NextFreeId, one per document kind, in the order DocumentKinds gives them.
    for (const QString& symbol : DocumentKinds()) {
        // Only the order document kind is written with PKPOTWIERDZ set to "T".
        const bool orders = symbol == kOrderDocument;
        InsertRow(firm, tables::DocumentSymbols,
                  {{QStringLiteral("ID"), id++},
                   {QStringLiteral("SYMBOL"), symbol},
                   {QStringLiteral("NAZWA"), symbol},
                   {QStringLiteral("NUMERSTARTOWY"), 1},
                   {QStringLiteral("MASKADOKUMENTU"), DefaultDocumentMask(symbol)},
                   {QStringLiteral("NUMERAUTO"), QString(kAutomaticNumbering)},
                   {QStringLiteral("NUMERNARAST"), QString(kMonthlyNumbering)},
                   {QStringLiteral("WSZYSTKIE"), yes(false)},
                   {QStringLiteral("PKWSZYSTKIE"), yes(false)},
                   {QStringLiteral("PKPOTWIERDZ"), yes(orders)}});
    }
}

void FirmStart::postingScheme(Database& firm)
{
    struct Line
    {
        int event;
        const char* amount;
        const char* debit;
        const char* credit;
        const char* description;
    };
    // A common Polish chart of accounts: 010 fixed assets, 071 their depreciation, 080
    // assets under construction, 401 depreciation costs, 761 other operating costs, 803
    // revaluation reserve; $ the kind's analytic, & and % the new and previous place's.
    static const Line lines[] = {
        {1, "P", "010-$$$", "080", "Przyjęcie środka @"},
        {5, "U", "401-$$$", "071-$$$", "Umorzenie księgowe środka #"},
        {6, "A", "010-$$$", "803", "Aktualizacja wartości środka @"},
        {6, "K", "803", "071-$$$", "Aktualizacja umorzenia środka @"},
        {7, "Z", "010-$$$", "080", "Zmiana wartości początkowej środka @"},
        {9, "N", "761", "010-$$$", "Likwidacja środka @ - wartość netto"},
        {9, "D", "071-$$$", "010-$$$", "Likwidacja środka @ - umorzenie"},
        {10, "G", "761", "010-$$$", "Sprzedaż środka @ - wartość netto"},
        {10, "Q", "071-$$$", "010-$$$", "Sprzedaż środka @ - umorzenie"},
        {11, "O", "010-&&&", "010-%%%", "Zmiana miejsca środka @"},
        {11, "H", "071-%%%", "071-&&&", "Zmiana miejsca środka @ - umorzenie"},
    };
    FirmCounters counters(firm);
    // The scheme takes the next scheme ID, and each line then takes the next template ID. For
    // example, with counters at 0 and no rows, the scheme gets 1 and the eleven lines get 1 to 11.
    const int scheme = counters.next(Counter::Schemes, tables::PostingSchemes);
    InsertRow(firm, tables::PostingSchemes,
              {{QStringLiteral("ID"), scheme},
               {QStringLiteral("NAZWA_WZORCA"), QStringLiteral("PODSTAWOWY")}});
    // Every line is written with multiplier 1.0, and its texts are copied as they stand,
    // placeholders included.
    for (const Line& l : lines)
        InsertRow(firm, tables::TemplateLines,
                  {{QStringLiteral("ID"), counters.next(Counter::Templates, tables::TemplateLines)},
                   {QStringLiteral("ID_WZORCA"), scheme},
                   {QStringLiteral("WYDARZENIE"), l.event},
                   {QStringLiteral("KWOTA"), QString::fromLatin1(l.amount)},
                   {QStringLiteral("KONTO_WINIEN"), QString::fromLatin1(l.debit)},
                   {QStringLiteral("KONTO_MA"), QString::fromLatin1(l.credit)},
                   {QStringLiteral("MNOZNIK"), 1.0},
                   {QStringLiteral("OPIS_OPERACJI"), QString::fromUtf8(l.description)}});
}

} // namespace vorn::admin
