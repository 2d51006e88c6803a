#include "administrator/FirmStart.h"

#include "administrator/FirmCounters.h"
#include "administrator/SetupMessages.h"
#include "administrator/TableRows.h"
#include "common/Domain.h"
#include "common/UserRights.h"
#include "postings/DocumentNumbering.h"
#include "postings/DocumentSymbols.h"
#include "postings/PostingSchemes.h"
#include "store/Database.h"
#include "store/HighestId.h"
#include "store/Tables.h"
#include "store/Workplace.h"
#include "store/WriteTransaction.h"

namespace vorn::admin {

namespace {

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
    {
        WriteTransaction tx(firm);
        if (empty(firm, tables::Kinds))
            kinds(firm);
        if (empty(firm, tables::Places) && empty(firm, tables::Groups))
            roots(firm);
        if (empty(firm, tables::DocumentSymbols))
            numbering(firm);
        tx.commit();
    }
    if (empty(firm, tables::PostingSchemes))
        postingScheme(firm);
}

void FirmStart::kinds(Database& firm)
{
    struct Kind
    {
        int id;
        const char* name;
        const char* analytic;
    };
    // The top kinds 1, 2 and 3 give an asset's class "R", "W" and "N". Their analytic is the
    // digit the posting scheme puts into the accounts (0$0 and 07$): 010 and 071 for
    // tangible assets, 020 and 072 for intangible ones. One digit cannot name both 013 and
    // 072, so low-value items post with the tangible assets.
    static const Kind kinds[] = {
        {1, "RZECZOWY MAJĄTEK TRWAŁY", "1"},
        {2, "WARTOŚCI NIEMATERIALNE I PRAWNE", "2"},
        {3, "NISKOCENNE SKŁADNIKI MAJĄTKU", "1"},
    };
    for (const Kind& k : kinds)
        InsertRow(firm, tables::Kinds,
                  {{QStringLiteral("ID"), k.id},
                   {QStringLiteral("ID_PARENT"), -1},
                   {QStringLiteral("NAZWA"), QString::fromUtf8(k.name)},
                   {QStringLiteral("OPIS"), QString::fromUtf8(k.name)},
                   {QStringLiteral("NRANALIT"), QString::fromLatin1(k.analytic)}});
    FirmCounters(firm).catchUp(Counter::Kinds, tables::Kinds);
}

void FirmStart::roots(Database& firm)
{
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
    qint64 id = NextFreeId(firm, tables::DocumentSymbols);
    for (const QString& symbol : DocumentKinds()) {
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
        int eventType;
        char amount;
        const char* debit;
        const char* credit;
        const char* description;
    };
    // A common Polish chart of accounts, the synthetic account by the kind ($, the kind's
    // digit) and the analytic one by the place of use (& the place, % the previous place of a
    // move): 010 fixed assets and 020 intangible assets (0$0), 071 and 072 their depreciation
    // (07$), 080 assets under construction, 401 depreciation costs, 761 other operating
    // costs, 803 revaluation reserve. A description is a short word and the inventory number
    // (at most 20 characters), so it fits the 30 characters an order line keeps.
    static const Line lines[] = {
        {EventType::Acceptance, 'P', "0$0-&&&", "080", "Przyjęcie @"},
        {EventType::BookWriteOff, 'U', "401", "07$-&&&", "Umorzenie @"},
        {EventType::Revaluation, 'A', "0$0-&&&", "803", "Aktualiz. @"},
        {EventType::Revaluation, 'K', "803", "07$-&&&", "Akt. um. @"},
        {EventType::InitialValueChange, 'Z', "0$0-&&&", "080", "Zm. wart. @"},
        {EventType::Liquidation, 'N', "761", "0$0-&&&", "Likw. @"},
        {EventType::Liquidation, 'D', "07$-&&&", "0$0-&&&", "Likw. um. @"},
        {EventType::Sale, 'G', "761", "0$0-&&&", "Sprzedaż @"},
        {EventType::Sale, 'Q', "07$-&&&", "0$0-&&&", "Sprz. um. @"},
        {EventType::PlaceChange, 'O', "0$0-&&&", "0$0-%%%", "Zm. msc. @"},
        {EventType::PlaceChange, 'H', "07$-%%%", "07$-&&&", "Zm.msc.um @"},
    };
    // Saved as the schemes window saves them, each line through the template editor's checks.
    SetupMessages messages;
    const AllRights rights;
    Workplace place{firm, nullptr, {}, LockOwner{}, rights, messages};
    SchemeEditing editing(place);
    const auto scheme = editing.saveScheme(std::nullopt, QStringLiteral("PODSTAWOWY"));
    if (!scheme)
        messages.failed(QStringLiteral("Nie można zapisać schematu księgowania firmy."));
    for (const Line& l : lines) {
        TemplateLine line;
        line.schemeId = *scheme;
        line.event = *TemplateCodeOf(l.eventType);
        line.amount = QLatin1Char(l.amount);
        line.debitMask = QString::fromLatin1(l.debit);
        line.creditMask = QString::fromLatin1(l.credit);
        line.multiplier = 1.0;
        line.descriptionMask = QString::fromUtf8(l.description);
        if (!editing.saveLine(line))
            messages.failed(QStringLiteral("Nie można zapisać wzorca księgowania firmy."));
    }
}

} // namespace vorn::admin
