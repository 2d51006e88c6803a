/*
 * Relates the amount codes of template lines to the template events they belong to, and works out
 * the amount a line posts for an event row. The kAmounts table drives the editor lists
 * (AmountCodesOf, in table order), the membership check and the descriptions, all reached through
 * ruleOf. EventAmount picks the amount by code but returns it only when the event's TYP is the
 * type that code is for, and revaluation codes go through revaluationAmount. LineAmount scales and
 * rounds that amount. WriteOffDifference handles the "R" code, which needs a book and a tax
 * write-off together.
 */
#include "postings/TemplateCodes.h"

#include "common/Domain.h"
#include "common/Money.h"

namespace vorn {

namespace {

// One amount code: the event type whose template code it belongs to, its editor list entry and the
// text of its calculated description column.
struct AmountRule
{
    char code;
    int eventType; // of the template event: TemplateCodeOf
    const char* listText;
    const char* description; // "OPIS KWOTY"
};

// Editor order within each template event.
const AmountRule kAmounts[] = {
    {'P', EventType::Acceptance, "Wartość początkowa", "Wartość początkowa"},
    {'U', EventType::BookWriteOff, "Księgowe umorzenie miesięczne",
     "Księgowe umorzenie miesięczne"},
    {'M', EventType::BookWriteOff, "Podatkowe umorzenie miesięczne",
     "Podatkowe umorzenie miesięczne"},
    {'R', EventType::BookWriteOff, "Różnica umorzeń (księgowe-podatkowe)", "Różnica umorzeń"},
    {'A', EventType::Revaluation, "Księgowa aktualizacja wartości początkowej",
     "Aktualizacja wartości początkowej"},
    {'K', EventType::Revaluation, "Księgowa aktualizacja umorzenia", "Aktualizacja umorzenia"},
    {'E', EventType::Revaluation, "Podatkowa aktualizacja wartości początkowej",
     "Podatkowa aktualizacja wartości początkowej"},
    {'V', EventType::Revaluation, "Podatkowa aktualizacja umorzenia",
     "Podatkowa aktualizacja umorzenia"},
    {'B', EventType::Revaluation, "Różnica aktualizacji wartości księgowej i podatkowej",
     "Różnica aktualizacji wartości księgowej i podatkowej"},
    {'X', EventType::Revaluation, "Różnica aktualizacji wartości podatkowej i księgowej",
     "Różnica aktualizacji wartości podatkowej i księgowej"},
    {'Z', EventType::InitialValueChange, "Zmiana wartości początkowej",
     "Zmiana wartości początkowej"},
    {'N', EventType::Liquidation, "Wartość netto środka", "Wartość netto środka trwałego"},
    {'D', EventType::Liquidation, "Dotychczasowe umorzenie księgowe", "Dotychczasowe umorzenie"},
    {'G', EventType::Sale, "Wartość netto środka", "Wartość netto środka"},
    {'Q', EventType::Sale, "Dotychczasowe umorzenie księgowe", "Dotychczasowe umorzenie"},
    {'O', EventType::PlaceChange, "Księgowa wartość początkowa środka",
     "Księgowa wartość początkowa"},
    {'H', EventType::PlaceChange, "Dotychczasowe umorzenie księgowe",
     "Dotychczasowe umorzenie księgowe"},
};

// Linear search of kAmounts; null for a code not in the table, which each caller turns into false,
// empty text or 0.
const AmountRule* ruleOf(QChar code)
{
    for (const AmountRule& r : kAmounts)
        if (QLatin1Char(r.code) == code)
            return &r;
    return nullptr;
}

// Reads column KWOTA<n> of an event row, e.g. n = 7 reads KWOTA7.
double k(const Row& event, int n)
{
    return event.num(QStringLiteral("KWOTA%1").arg(n));
}

// Revaluations with a tax part of their own carry it in KWOTA7..KWOTA10; without one
// (KWOTA7 or KWOTA9 empty or 0) the tax part is the book part.
double revaluationAmount(char code, const Row& e)
{
    // A zero KWOTA7 or KWOTA9 means the event has no tax part of its own. Example: KWOTA1 1000,
    // KWOTA2 800, KWOTA7 0 gives 'E' 200 (the book difference) and 'B' 0.
    const bool taxValue = k(e, 7) != 0.0;
    const bool taxDepreciation = k(e, 9) != 0.0;
    switch (code) {
    case 'A':
        return k(e, 1) - k(e, 2);
    case 'K':
        return k(e, 3) - k(e, 4);
    case 'E':
        return taxValue ? k(e, 7) - k(e, 8) : k(e, 1) - k(e, 2);
    case 'V':
        return taxDepreciation ? k(e, 9) - k(e, 10) : k(e, 3) - k(e, 4);
    case 'B':
        // Book difference minus tax difference: KWOTA1 1000, KWOTA2 800, KWOTA7 900, KWOTA8 850
        // gives 200 - 50 = 150.
        return taxValue ? (k(e, 1) - k(e, 2)) - (k(e, 7) - k(e, 8)) : 0.0;
    case 'X':
        return taxDepreciation ? (k(e, 3) - k(e, 4)) - (k(e, 9) - k(e, 10)) : 0.0;
    default:
        return 0.0;
    }
}

} // namespace

const QList<TemplateEvent>& TemplateEvents()
{
    // Built once on first call; each entry dereferences TemplateCodeOf, so every listed event type
    // must have a template code.
    static const QList<TemplateEvent> events{
        {*TemplateCodeOf(EventType::Acceptance), QStringLiteral("Przyjęcie środka trwałego")},
        {*TemplateCodeOf(EventType::BookWriteOff), QStringLiteral("Umorzenie miesięczne")},
        {*TemplateCodeOf(EventType::Revaluation),
         QStringLiteral("Aktualizacja wartości środka trwałego")},
        {*TemplateCodeOf(EventType::InitialValueChange),
         QStringLiteral("Zmiana wartości początkowej")},
        {*TemplateCodeOf(EventType::Liquidation), QStringLiteral("Likwidacja środka trwałego")},
        {*TemplateCodeOf(EventType::Sale), QStringLiteral("Sprzedaż środka trwałego")},
        {*TemplateCodeOf(EventType::PlaceChange), QStringLiteral("Zmiana miejsca użytkowania")},
    };
    return events;
}

QList<int> EventTypesOf(int templateCode)
{
    QList<int> types;
    // Scans event types 1 to 15; a template code shared by several types returns all of them in
    // ascending order.
    for (int type = 1; type <= 15; ++type)
        if (TemplateCodeOf(type) == templateCode)
            types << type;
    return types;
}

QList<AmountCode> AmountCodesOf(int templateCode)
{
    QList<AmountCode> out;
    // Table order is the editor order. 'R' is listed under the template code of BookWriteOff
    // although EventAmount gives 0 for it.
    for (const AmountRule& r : kAmounts)
        if (TemplateCodeOf(r.eventType) == templateCode)
            out.append({QLatin1Char(r.code), QString::fromUtf8(r.listText)});
    return out;
}

bool AmountBelongsTo(QChar code, int templateCode)
{
    const AmountRule* r = ruleOf(code);
    return r && TemplateCodeOf(r->eventType) == templateCode;
}

QString AmountDescription(QChar code)
{
    const AmountRule* r = ruleOf(code);
    return r ? QString::fromUtf8(r->description) : QString();
}

QString TemplateEventDescription(int templateCode)
{
    switch (templateCode) {
    case* TemplateCodeOf(EventType::Acceptance):
        return QStringLiteral("Przyjęcie środka trwałego");
    // Duplicate case labels do not compile, so BookWriteOff's own type must differ from its
    // template code; both give the same text.
    case EventType::BookWriteOff: // a line stored with the book write-off's own type
    case* TemplateCodeOf(EventType::BookWriteOff):
        return QStringLiteral("Umorzenie miesięczne");
    case* TemplateCodeOf(EventType::Revaluation):
        return QStringLiteral("Aktualizacja wartości początkowej");
    case* TemplateCodeOf(EventType::InitialValueChange):
        return QStringLiteral("Zmiana wartości początkowej");
    case* TemplateCodeOf(EventType::Liquidation):
        return QStringLiteral("Likwidacja środka trwałego");
    case* TemplateCodeOf(EventType::Sale):
        return QStringLiteral("Sprzedaż środka trwałego");
    case* TemplateCodeOf(EventType::PlaceChange):
        return QStringLiteral("Zmiana miejsca użytkowania środka");
    default:
        return {};
    }
}

double EventAmount(QChar code, const Row& event)
{
    const AmountRule* r = ruleOf(code);
    if (!r)
        return 0.0;
    const int type = int(event.integer(QStringLiteral("TYP")));
    const auto is = [type](int t) { return type == t; };
    // The type test comes from the event's TYP: 'U' needs BookWriteOff and 'M' needs TaxWriteOff,
    // although both belong to the write-off template event, so a write-off event gives an amount
    // for only one of them.
    switch (r->code) {
    case 'P':
        return is(EventType::Acceptance) ? k(event, 1) : 0.0;
    case 'U':
        return is(EventType::BookWriteOff) ? k(event, 1) : 0.0;
    case 'M':
        return is(EventType::TaxWriteOff) ? k(event, 1) : 0.0;
    case 'A':
    case 'K':
    case 'E':
    case 'V':
    case 'B':
    case 'X':
        return is(EventType::Revaluation) ? revaluationAmount(r->code, event) : 0.0;
    case 'Z':
        return is(EventType::InitialValueChange) ? k(event, 3) : 0.0;
    case 'N':
        return is(EventType::Liquidation) ? k(event, 1) - k(event, 2) : 0.0;
    case 'D':
        return is(EventType::Liquidation) ? k(event, 2) : 0.0;
    case 'G':
        return is(EventType::Sale) ? k(event, 1) - k(event, 2) : 0.0;
    case 'Q':
        return is(EventType::Sale) ? k(event, 2) : 0.0;
    case 'O':
        return is(EventType::PlaceChange) ? k(event, 1) : 0.0;
    case 'H':
        return is(EventType::PlaceChange) ? k(event, 2) : 0.0;
    default: // 'R' pairs two events
        return 0.0;
    }
}

double LineAmount(QChar code, double multiplier, const Row& event)
{
    // The product is taken in long double and rounded to 2 places: EventAmount 1234.56 with
    // multiplier 0.5 gives 617.28; a negative multiplier reverses the sign.
    return RoundAmount(2, static_cast<long double>(EventAmount(code, event)) * multiplier);
}

double WriteOffDifference(const Row& event, const Row* partner, double multiplier)
{
    const int type = int(event.integer(QStringLiteral("TYP")));
    const int book = EventType::BookWriteOff;
    const int tax = EventType::TaxWriteOff;
    if (type != book && type != tax)
        return 0.0;
    const int other = type == book ? tax : book;
    // The partner is used only when it is the other write-off kind, of the same asset (ID_SRODKA)
    // and the same date (DATA1); a null or unmatched partner counts as 0.
    const bool paired =
        partner && partner->integer(QStringLiteral("TYP")) == other &&
        partner->integer(QStringLiteral("ID_SRODKA")) ==
            event.integer(QStringLiteral("ID_SRODKA")) &&
        partner->date(QStringLiteral("DATA1")) == event.date(QStringLiteral("DATA1"));
    const double mine = k(event, 1);
    const double theirs = paired ? k(*partner, 1) : 0.0;
    // The sign is always book minus tax, whichever event is passed first: book 500 with tax
    // partner 300 gives 200 at multiplier 1, as does tax 300 with book partner 500; an unpaired
    // book 500 gives 500 and an unpaired tax 300 gives -300.
    const double bookAmount = type == book ? mine : theirs;
    const double taxAmount = type == book ? theirs : mine;
    return RoundAmount(2, static_cast<long double>(multiplier) * (bookAmount - taxAmount));
}

} // namespace vorn
