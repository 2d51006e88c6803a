/*
 * Decides which controls of the asset card can be edited and checks the card before it is saved or
 * before a kind's whole-life plan is computed. FieldEnabled narrows the opening CardAccess by the
 * values in CardState. CardCheck holds references to the state, the access and the CardFacts, and
 * runs one chain of steps that stops at the first refusal. It checks a new asset's registration
 * and starts, or only an accepted asset's starts, and then the rules shared by both kinds. The
 * free functions EnteredValueRefusal, OpeningBalanceRefusal and FirstYearHasDepreciationMonth
 * serve that chain and can also be called alone, and InitialWriteOffAmount works out the amount
 * for "Przelicz".
 */
#include "register/AssetCardRules.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/DepreciationRules.h"
#include "depreciation/PlanInputs.h"

#include <algorithm>
#include <cmath>

namespace vorn {

// Both sets are built once, on the first call, and any kind other than Book gets the tax set. They
// are filled by position in the struct's field order, so reordering CardKindTexts' fields would
// swap messages without any compile error.
const CardKindTexts& CardKindTexts::of(Kind kind)
{
    static const CardKindTexts book{
        QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie\r\npoprzedza datę "
                       "rozpoczęcia amortyzacji."),
        QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie\r\nspoza "
                       "zdefiniowanych lat."),
        QStringLiteral("Rozpoczęcie amortyzacji księgowej w programie musi nastąpić\r\nw pierwszym "
                       "miesiącu roku obrachunkowego."),
        QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie\r\npochodzi z "
                       "zamkniętego miesiąca."),
        QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie nie może poprzedzać "
                       "daty dokonanych wydarzeń."),
        QStringLiteral("Data rozpoczęcia amortyzacji księgowej w programie poprzedza datę "
                       "przyjęcia środka."),
        QStringLiteral("Data przyjęcia środka przekracza datę rozpoczęcia amortyzacji księgowej."),
        QStringLiteral("Należy wybrać miesiące amortyzacji księgowej."),
        QStringLiteral("Odpis początkowy 30% może być wykonany tylko w pierwszym roku "
                       "amortyzacji.\r\nW pierwszym roku dla amortyzacji księgowej nie ma miesięcy "
                       "przeznaczonych do amortyzacji."),
        QStringLiteral("Ujemna stawka amortyzacji księgowej."),
        QStringLiteral("Współczynnik amortyzacji księgowej musi być dodatni."),
        QStringLiteral("Iloczyn stawki i współczynnika amortyzacji księgowej przekracza 100 %."),
        QStringLiteral("Wartość początkowa amortyzacji księgowej musi być większa od zera."),
        QStringLiteral("Czy chcesz zrezygnować z bilansu otwarcia dla\r\namortyzacji księgowej "
                       "środka."),
        QStringLiteral("Brak parametrów amortyzacji księgowej.")};
    static const CardKindTexts tax{
        QStringLiteral("Data rozpoczęcia amortyzacji podatkowej w programie\r\npoprzedza datę "
                       "rozpoczęcia amortyzacji."),
        QStringLiteral("Data rozpoczęcia amortyzacji podatkowej w programie\r\nspoza "
                       "zdefiniowanych lat."),
        QStringLiteral("Rozpoczęcie amortyzacji podatkowej w programie musi nastąpić\r\nw "
                       "pierwszym miesiącu roku obrachunkowego."),
        QStringLiteral("Data rozpoczęcia amortyzacji podatkowej w programie\r\npoczhodzi z "
                       "zamkniętego miesiąca."),
        QStringLiteral("Data rozpoczęcia amortyzacji podatkowej w programie nie może poprzedzać "
                       "daty innych wydarzeń."),
        QStringLiteral("Data rozpoczęcia amortyzacji podatkowej w programie poprzedza datę "
                       "przyjęcia środka."),
        QStringLiteral("Data przyjęcia środka przekracza datę rozpoczęcia amortyzacji "
                       "podatkowej."),
        QStringLiteral("Należy wybrać miesiące amortyzacji podatkowej."),
        QStringLiteral("Odpis początkowy 30% może być wykonany tylko w pierwszym roku "
                       "amortyzacji.\r\nW pierwszym roku dla amortyzacji podatkowej nie ma "
                       "miesięcy przeznaczonych do amortyzacji."),
        QStringLiteral("Ujemna stawka amortyzacji podatkowej."),
        QStringLiteral("Współczynnik amortyzacji podatkowej musi być dodatni."),
        QStringLiteral("Iloczyn stawki i współczynnika amortyzacji podatkowej przekracza 100 %."),
        QStringLiteral("Wartość początkowa amortyzacji podatkowej musi być większa od zera."),
        QStringLiteral("Czy chcesz zrezygnować z bilansu otwarcia\r\namortyzacji podatkowej "
                       "środka."),
        QStringLiteral("Brak parametrów amortyzacji podatkowej.")};
    return kind == Kind::Book ? book : tax;
}

// Every edit flag is cleared and readOnly is set. accepted, oneOffMethod and the two tab flags
// keep their defaults, which has no effect on editing because FieldEnabled stops at readOnly.
CardAccess CardAccess::none()
{
    CardAccess a;
    a.readOnly = true;
    a.registration = a.classification = a.place = a.kindButton = false;
    a.taxSwitch = a.openingBalance = false;
    a.book = a.tax = KindAccess{false, false, false};
    return a;
}

namespace {

bool isOneOff(const Row& asset, const CardKindColumns& c)
{
    return asset.chr(c.method) == kMethodOneOff;
}

// Amounts are compared at the grosz, so 100.004 and 100.00 count as equal.
double rounded(const Row& asset, const QString& column)
{
    return RoundAmount(2, asset.num(column));
}

int eventType(const Row& event)
{
    return static_cast<int>(event.integer(QStringLiteral("TYP")));
}

QDate eventDate(const Row& event)
{
    return event.date(QStringLiteral("DATA1"));
}

// The plan event of a kind marks a month whose start was already fixed by a plan; startChecks uses
// it to relax its calendar rules.
int planEventType(Kind kind)
{
    return kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan;
}

// Precondition: field.kind is set, since it is dereferenced. Each tax field is off while the tax
// switch is off. Start dates and values follow only their access flags, whatever the method. Rate,
// coefficient, mode and frequency also need a method other than one-off: with parameters allowed
// and the method one-off, the rate stays locked. The write-off amount further needs a nonzero
// mode, the months a monthly frequency, and the opening amount and relief need an opening flag of
// "T". Any other column of a kind is off.
bool kindFieldEnabled(const CardState& state, const CardAccess& access, const CardField& field)
{
    const Kind kind = *field.kind;
    if (kind == Kind::Tax && !state.taxOn)
        return false;
    const KindAccess& k = access.of(kind);
    const CardKindColumns& c = CardKindColumns::of(kind);
    const Row& a = state.asset;
    const bool regular = k.parameters && !isOneOff(a, c);
    const QString& col = field.column;
    if (col == c.realStart || col == c.start)
        return k.startDates;
    if (col == c.initialValue || col == c.currentValue)
        return k.values;
    if (col == c.method)
        return k.parameters;
    if (col == c.rate || col == c.coefficient || col == c.oneOffMode || col == c.frequency)
        return regular;
    if (col == c.oneOffAmount)
        return regular && a.integer(c.oneOffMode) != 0;
    if (col == c.months)
        return regular && a.chr(c.frequency) == kMonthly;
    if (col == c.openingFlag)
        return access.openingBalance;
    if (col == c.openingAmount || col == c.relief)
        return access.openingBalance && a.str(c.openingFlag) == QLatin1String("T");
    return false;
}

} // namespace

// readOnly overrides every other flag. An unknown column or a computed one is never editable. Kind
// columns go through kindFieldEnabled. KRST, IDUZYT and IDRODZ have their own flags, and every
// other known field follows registration.
bool FieldEnabled(const CardState& state, const CardAccess& access, const QString& column)
{
    if (access.readOnly)
        return false;
    const auto field = CardFieldOf(column);
    if (!field || field->control == CardControl::Computed)
        return false;
    if (field->kind)
        return kindFieldEnabled(state, access, *field);
    if (column == QLatin1String("KRST"))
        return access.classification;
    if (column == QLatin1String("IDUZYT"))
        return access.place;
    if (column == QLatin1String("IDRODZ"))
        return access.kindButton;
    return access.registration;
}

namespace {

// The save check, step by step; each step returns the first refusal it finds.
class CardCheck
{
public:
    // Only references are kept, so the state, access and facts must outlive the object; CheckCard
    // and GlobalPlanRefusal use it as a temporary.
    CardCheck(const CardState& state, const CardAccess& access, const CardFacts& facts)
        : m_state(state), m_a(state.asset), m_access(access), m_facts(facts)
    {
    }

    // The shared kind rules run only when the new-asset or accepted-asset path found nothing.
    std::optional<CardRefusal> run()
    {
        auto r = m_access.accepted ? acceptedAsset() : newAsset();
        if (!r)
            r = bothKinds();
        return r;
    }

    // Before the kind's whole-life plan is computed: its parameters filled and sound, its
    // months chosen, its start checked as on saving.
    std::optional<CardRefusal> globalPlan(Kind kind) const
    {
        // A start counts as empty when it is null or not a valid date, and any other column counts
        // as empty when it is null or zero. So a zero rate gets the missing-parameters message
        // before the positivity test below is reached.
        const CardKindColumns& c = CardKindColumns::of(kind);
        const CardKindTexts& t = CardKindTexts::of(kind);
        for (const QString& column :
             {c.start, c.initialValue, c.currentValue, c.rate, c.coefficient}) {
            const bool empty =
                m_a.isNull(column) ||
                (column == c.start ? !m_a.date(column).isValid() : m_a.num(column) == 0);
            if (empty)
                return refuse(t.globalPlanParametersMissing, column);
        }
        if (m_a.num(c.rate) <= 0)
            return refuse(cardtext::kRateNotPositive, c.rate);
        if (m_a.num(c.coefficient) <= 0)
            return refuse(t.coefficientNotPositive, c.coefficient);
        // The product is rounded to the grosz first: rate 50 with coefficient 2 gives 100 and
        // passes, while 50 × 2.01 gives 100.5 and is refused.
        if (RoundAmount(2, static_cast<long double>(m_a.num(c.rate)) * m_a.num(c.coefficient)) >
            100)
            return refuse(t.productAbove100, c.rate);
        if (auto r = monthsChosen(kind))
            return r;
        // Unlike the save check of an accepted asset, the start checks always run here, changed or
        // not.
        return startChecks(kind);
    }

private:
    // The focus tab comes from the field's description; a column with none falls back to the first
    // tab.
    static CardRefusal refuse(const QString& message, const QString& field)
    {
        const auto f = CardFieldOf(field);
        return {message, field, f ? f->tab : CardTab::Registration};
    }

    bool hasEvent(int type) const
    {
        for (const Row& e : m_facts.events)
            if (eventType(e) == type)
                return true;
        return false;
    }

    // The pointer points into m_facts.events and is valid only while the facts live. With events
    // in ID order, the first match is the earliest recorded one.
    const Row* firstEvent(int type) const
    {
        for (const Row& e : m_facts.events)
            if (eventType(e) == type)
                return &e;
        return nullptr;
    }

    bool planEventInMonthOf(Kind kind, const QDate& day) const
    {
        for (const Row& e : m_facts.events)
            if (eventType(e) == planEventType(kind) && SameMonth(eventDate(e), day))
                return true;
        return false;
    }

    // Registration is checked in screen order: name, purchase date, number, analytic number,
    // quantity. Then come the book start, the acceptance date, the book values and months, and the
    // tax checks only when the switch is on.
    std::optional<CardRefusal> newAsset() const
    {
        if (m_a.str(QStringLiteral("OKRESLENIE")).trimmed().isEmpty())
            return refuse(cardtext::kNameMissing, QStringLiteral("OKRESLENIE"));
        const QDate purchase = m_a.date(QStringLiteral("DATA_NABYCIA"));
        if (!purchase.isValid())
            return refuse(cardtext::kBadDate, QStringLiteral("DATA_NABYCIA"));
        // A purchase on the last day of the working year still passes.
        if (purchase > m_facts.year.EndDate)
            return refuse(cardtext::kPurchaseAfterYear, QStringLiteral("DATA_NABYCIA"));
        const QString number = m_a.str(QStringLiteral("NUMER_EWID"));
        if (number.trimmed().isEmpty())
            return refuse(cardtext::kNumberMissing, QStringLiteral("NUMER_EWID"));
        // numberTaken is optional; an empty function skips the uniqueness check.
        if (m_facts.numberTaken && m_facts.numberTaken(number))
            return refuse(cardtext::kNumberNotUnique, QStringLiteral("NUMER_EWID"));
        if (m_a.str(QStringLiteral("NR_ANALIT")).trimmed().isEmpty())
            return refuse(cardtext::kAnalyticMissing, QStringLiteral("NR_ANALIT"));
        // A negative quantity of copies is refused as a missing one.
        if (m_a.integer(QStringLiteral("ILOSC")) <= 0)
            return refuse(cardtext::kQuantityMissing, QStringLiteral("ILOSC"));
        // This start is tested for a valid date with its own message before startChecks repeats
        // the test on the kind's columns.
        if (!m_a.date(QStringLiteral("POCZ_AMORTYZACJI")).isValid())
            return refuse(cardtext::kBadDate, QStringLiteral("POCZ_AMORTYZACJI"));
        if (auto r = startChecks(Kind::Book))
            return r;
        const QDate accepted = m_a.date(QStringLiteral("DATA_PRZYJ"));
        if (!accepted.isValid())
            return refuse(cardtext::kBadDate, QStringLiteral("DATA_PRZYJ"));
        // Equal acceptance and purchase dates pass; only an earlier acceptance is refused.
        if (accepted < purchase)
            return refuse(cardtext::kAcceptedBeforePurchase, QStringLiteral("DATA_PRZYJ"));
        // An acceptance on the same day as POCZ_AMORTYZACJI passes.
        if (accepted > m_a.date(QStringLiteral("POCZ_AMORTYZACJI")))
            return refuse(CardKindTexts::of(Kind::Book).acceptanceAfterStart,
                          QStringLiteral("DATA_PRZYJ"));
        if (auto r = requiredValues(Kind::Book))
            return r;
        if (auto r = enteredValues(Kind::Book))
            return r;
        if (auto r = monthsChosen(Kind::Book))
            return r;
        if (!m_state.taxOn)
            return std::nullopt;
        const CardKindColumns& tax = CardKindColumns::of(Kind::Tax);
        // The tax start gets the same validity message here as the book start gets above, before
        // the shared start checks run.
        if (!m_a.date(tax.start).isValid())
            return refuse(cardtext::kBadDate, tax.start);
        if (auto r = startChecks(Kind::Tax))
            return r;
        if (auto r = taxStartAMonthAfterAcceptance())
            return r;
        // This is the reverse of the acceptedAsset test: here the tax start may not precede the
        // acceptance date entered on the card.
        if (m_a.date(tax.start) < accepted)
            return refuse(CardKindTexts::of(Kind::Tax).acceptanceAfterStart, tax.start);
        if (auto r = requiredValues(Kind::Tax))
            return r;
        if (auto r = enteredValues(Kind::Tax))
            return r;
        return monthsChosen(Kind::Tax);
    }

    // Registration fields are not looked at, because access keeps them fixed once events exist.
    // The book start may never precede acceptance, but it is checked against the calendar only
    // when changed.
    std::optional<CardRefusal> acceptedAsset() const
    {
        const QDate accepted = m_a.date(QStringLiteral("DATA_PRZYJ"));
        const CardKindColumns& book = CardKindColumns::of(Kind::Book);
        if (m_a.date(book.start) < accepted)
            return refuse(CardKindTexts::of(Kind::Book).startBeforeAcceptance, book.start);
        if (startsChanged(Kind::Book))
            if (auto r = startChecks(Kind::Book))
                return r;
        if (!m_state.taxOn)
            return std::nullopt;
        const CardKindColumns& tax = CardKindColumns::of(Kind::Tax);
        // For any method other than one-off, the month-after-acceptance rule ends the check. Only
        // the one-off tax method reaches the plain start-before-acceptance test below.
        if (!isOneOff(m_a, tax)) {
            if (startsChanged(Kind::Tax))
                if (auto r = startChecks(Kind::Tax))
                    return r;
            return taxStartAMonthAfterAcceptance();
        }
        if (m_a.date(tax.start) < accepted)
            return refuse(CardKindTexts::of(Kind::Tax).startBeforeAcceptance, tax.start);
        return std::nullopt;
    }

    // Once an asset is accepted its starts are checked against the calendar only when they
    // are changed: a start fixed by its plans would otherwise keep the card from being saved
    // as soon as its month is closed.
    bool startsChanged(Kind kind) const
    {
        const CardKindColumns& c = CardKindColumns::of(kind);
        return m_a.date(c.start) != m_facts.stored.date(c.start) ||
               m_a.date(c.realStart) != m_facts.stored.date(c.realStart);
    }

    // Order: both dates valid, the real start not after the start, the opening-balance year rules,
    // the closed month, and the first acceptance event.
    std::optional<CardRefusal> startChecks(Kind kind) const
    {
        const CardKindColumns& c = CardKindColumns::of(kind);
        const CardKindTexts& t = CardKindTexts::of(kind);
        const QDate start = m_a.date(c.start);
        const QDate real = m_a.date(c.realStart);
        if (!start.isValid())
            return refuse(cardtext::kBadDate, c.start);
        if (!real.isValid())
            return refuse(cardtext::kBadDate, c.realStart);
        if (real > start)
            return refuse(t.startBeforeRealStart, c.start);
        // With an opening balance the start must lie in a defined fiscal year. Unless a plan event
        // of the kind exists, it must also fall in that year's first month: with a year from 1
        // January, a start of 1 March with no plan event is refused.
        if (m_a.str(c.openingFlag) == QLatin1String("T")) {
            const auto fy = FiscalYearOf(FiscalYearList(m_facts.fiscalYears), start);
            if (!fy)
                return refuse(t.startOutsideYears, c.start);
            if (!hasEvent(planEventType(kind)) && !SameMonth(start, fy->dataPocz))
                return refuse(t.startNotFirstMonth, c.start);
        }
        // An invalid ClosedTo means no month is closed. A start in a closed month still passes
        // when a plan event of the kind falls in that same month.
        if (!planEventInMonthOf(kind, start) && m_facts.year.ClosedTo.isValid() &&
            start <= m_facts.year.ClosedTo)
            return refuse(t.startInClosedMonth, c.start);
        if (const Row* acceptance = firstEvent(EventType::Acceptance))
            if (start < eventDate(*acceptance))
                return refuse(t.startBeforeEvents, c.start);
        return std::nullopt;
    }

    // Tax depreciation starts at the earliest in the month after acceptance, unless an
    // initial write-off is made, the initial value was changed, or the method is one-off.
    std::optional<CardRefusal> taxStartAMonthAfterAcceptance() const
    {
        // The rule is skipped when any of three things holds: the rounded write-off amount is
        // nonzero, an initial-value change event exists, or the tax method is one-off.
        const CardKindColumns& tax = CardKindColumns::of(Kind::Tax);
        if (rounded(m_a, tax.oneOffAmount) != 0 || hasEvent(EventType::InitialValueChange) ||
            isOneOff(m_a, tax))
            return std::nullopt;
        const QDate accepted = m_a.date(QStringLiteral("DATA_PRZYJ"));
        // This is the first day of the month after acceptance: accepted on 15 March gives 1 April,
        // so a real start of 31 March is refused and 1 April passes.
        const QDate nextMonth = MonthBounds(accepted).last.addDays(1);
        if (m_a.date(tax.realStart) < nextMonth)
            return refuse(cardtext::kTaxStartTooEarly, tax.realStart);
        return std::nullopt;
    }

    // A rate of zero passes here, since only a null rate is refused. The initial value and the
    // coefficient are refused both when null and when zero.
    std::optional<CardRefusal> requiredValues(Kind kind) const
    {
        const CardKindColumns& c = CardKindColumns::of(kind);
        if (m_a.isNull(c.initialValue) || m_a.num(c.initialValue) == 0)
            return refuse(cardtext::kInitialValueMissing, c.initialValue);
        if (m_a.isNull(c.rate))
            return refuse(cardtext::kRateMissing, c.rate);
        if (m_a.isNull(c.coefficient) || m_a.num(c.coefficient) == 0)
            return refuse(cardtext::kCoefficientMissing, c.coefficient);
        return std::nullopt;
    }

    // The current value as it could have been entered, again: a value given without being
    // left (or stored so before) does not pass by the rule.
    std::optional<CardRefusal> enteredValues(Kind kind) const
    {
        const CardKindColumns& c = CardKindColumns::of(kind);
        // An initial value not above zero is refused in its own words below.
        if (m_a.num(c.initialValue) <= 0)
            return std::nullopt;
        // Only the current value is tested, with the accepted flag, so before acceptance it must
        // equal the initial value at the grosz.
        if (auto message = EnteredValueRefusal(m_a, c.currentValue, m_access.accepted))
            return refuse(*message, c.currentValue);
        return std::nullopt;
    }

    std::optional<CardRefusal> monthsChosen(Kind kind) const
    {
        const CardKindColumns& c = CardKindColumns::of(kind);
        // The mask is required only while its control is shown, that is for a method other than
        // one-off with a monthly frequency. Bits outside kAllMonths are ignored.
        const bool shown = !isOneOff(m_a, c) && m_a.chr(c.frequency) == kMonthly;
        if (shown && (m_a.integer(c.months) & kAllMonths) == 0)
            return refuse(CardKindTexts::of(kind).monthsMissing, c.months);
        return std::nullopt;
    }

    // Order: the opening amounts, a write-off next to an opening balance, then the rules for a
    // positive amount, and a negative amount last.
    std::optional<CardRefusal> initialWriteOff(Kind kind) const
    {
        const CardKindColumns& c = CardKindColumns::of(kind);
        const bool opening = m_a.str(c.openingFlag) == QLatin1String("T");
        // The amounts of an opening balance are checked again: a current value lowered after
        // they were entered must not leave more depreciated than the asset is worth.
        if (opening && m_access.openingBalance)
            if (auto message = OpeningBalanceRefusal(m_a, kind))
                return refuse(*message, c.openingAmount);
        const double amount = rounded(m_a, c.oneOffAmount);
        if (opening && amount > 0)
            return refuse(cardtext::kOneOffWithOpeningBalance, c.oneOffAmount);
        // An amount equal to the rounded current value passes. The first-year month test runs only
        // while the mode control is editable.
        if (amount > 0) {
            if (isOneOff(m_a, c))
                return refuse(cardtext::kOneOffForOneOffMethod, c.oneOffAmount);
            if (amount > rounded(m_a, c.currentValue))
                return refuse(cardtext::kOneOffAboveValue, c.oneOffAmount);
            if (FieldEnabled(m_state, m_access, c.oneOffMode) &&
                !FirstYearHasDepreciationMonth(m_a, kind, m_facts.fiscalYears))
                return refuse(CardKindTexts::of(kind).oneOffNoMonth, c.oneOffAmount);
        }
        if (amount < 0)
            return refuse(cardtext::kOneOffNegative, c.oneOffAmount);
        return std::nullopt;
    }

    // Each rule runs over all kinds before the next rule starts. So if the book rate is negative
    // and the tax write-off exceeds its value, the tax write-off refusal is the one returned.
    std::optional<CardRefusal> bothKinds() const
    {
        QList<Kind> kinds{Kind::Book};
        if (m_state.taxOn)
            kinds << Kind::Tax;
        for (const Kind kind : kinds)
            if (auto r = initialWriteOff(kind))
                return r;
        for (const Kind kind : kinds) {
            const CardKindColumns& c = CardKindColumns::of(kind);
            // A zero rate passes the save check; only GlobalPlanRefusal refuses it.
            if (m_a.num(c.rate) < 0)
                return refuse(CardKindTexts::of(kind).negativeRate, c.rate);
        }
        for (const Kind kind : kinds) {
            const CardKindColumns& c = CardKindColumns::of(kind);
            if (m_a.num(c.coefficient) <= 0)
                return refuse(CardKindTexts::of(kind).coefficientNotPositive, c.coefficient);
        }
        for (const Kind kind : kinds) {
            const CardKindColumns& c = CardKindColumns::of(kind);
            const long double product =
                static_cast<long double>(m_a.num(c.rate)) * m_a.num(c.coefficient);
            if (RoundAmount(2, product) > 100)
                return refuse(CardKindTexts::of(kind).productAbove100, c.rate);
        }
        for (const Kind kind : kinds) {
            const CardKindColumns& c = CardKindColumns::of(kind);
            if (m_a.num(c.initialValue) <= 0)
                return refuse(CardKindTexts::of(kind).initialValueNotPositive, c.initialValue);
        }
        return std::nullopt;
    }

    // Bound at construction to the caller's objects; m_a aliases m_state.asset.
    const CardState& m_state;
    const Row& m_a;
    const CardAccess& m_access;
    const CardFacts& m_facts;
};

} // namespace

std::optional<CardRefusal> CheckCard(const CardState& state, const CardAccess& access,
                                     const CardFacts& facts)
{
    return CardCheck(state, access, facts).run();
}

std::optional<CardRefusal> GlobalPlanRefusal(const CardState& state, const CardAccess& access,
                                             const CardFacts& facts, Kind kind)
{
    return CardCheck(state, access, facts).globalPlan(kind);
}

// Columns that belong to no kind, and null values, pass. For rates, only non-finite and negative
// values are refused. Of the other kind columns, only the three amounts are tested; coefficients,
// masks and the rest pass.
std::optional<QString> EnteredValueRefusal(const Row& asset, const QString& column, bool accepted)
{
    const auto field = CardFieldOf(column);
    if (!field || !field->kind || asset.isNull(column))
        return std::nullopt;
    const CardKindColumns& c = CardKindColumns::of(*field->kind);
    const double value = asset.num(column);
    if (column == c.rate) {
        if (!std::isfinite(value))
            return kBadValue;
        if (value < 0)
            return CardKindTexts::of(*field->kind).negativeRate;
        return std::nullopt;
    }
    if (column != c.initialValue && column != c.currentValue && column != c.oneOffAmount)
        return std::nullopt;
    if (!IsMoney(value))
        return kBadValue;
    if (value < 0)
        return column == c.oneOffAmount ? cardtext::kOneOffNegative : kNegativeValue;
    // Until the asset is accepted nothing has changed its initial value.
    if (column == c.currentValue && !accepted &&
        rounded(asset, c.currentValue) != rounded(asset, c.initialValue))
        return cardtext::kCurrentNotInitial;
    return std::nullopt;
}

// The result is always a double, never the variant given. A text that does not convert reads as 0
// and therefore also becomes 1.
QVariant CoefficientOnLeave(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 1.0;
    // Half to even: 0.5 gives 0 and becomes 1, 1.5 gives 2 and stays.
    if (std::nearbyint(value.toDouble()) <= 0)
        return 1.0;
    return value.toDouble();
}

// Negativity is tested on the raw amounts. The sum is added in long double and rounded to the
// grosz before it is compared with the rounded current value: 600.10 + 399.90 equals a value of
// 1000.00, which passes even for a one-off method.
std::optional<QString> OpeningBalanceRefusal(const Row& asset, Kind kind)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const double opening = asset.num(c.openingAmount);
    const double relief = asset.num(c.relief);
    if (opening < 0 || relief < 0)
        return kNegativeValue;
    const double sum = RoundAmount(2, static_cast<long double>(opening) + relief);
    const double value = rounded(asset, c.currentValue);
    if (sum > value)
        return cardtext::kOpeningAboveValue;
    if (isOneOff(asset, c) && sum != value)
        return cardtext::kOpeningNotEqualValue;
    return std::nullopt;
}

// A yearly frequency passes without reading the years. A quarterly one needs only a defined year
// that holds the start. Any other code is treated as monthly and needs at least one chosen month
// counted from the start to that year's end. A start outside every year fails for everything but
// yearly.
bool FirstYearHasDepreciationMonth(const Row& asset, Kind kind,
                                   const QList<FiscalYearRow>& fiscalYears)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const QChar frequency = asset.chr(c.frequency);
    if (frequency == kYearly)
        return true;
    const QDate start = asset.date(c.start);
    const auto fy = FiscalYearOf(FiscalYearList(fiscalYears), start);
    if (!fy)
        return false;
    if (frequency == kQuarterly)
        return true;
    const int mask = static_cast<int>(asset.integer(c.months)) & kAllMonths;
    return CountUseMonths(FiscalYearContext::fromRow(*fy), mask, start).count > 0;
}

namespace {

// The first year's write-off by the kind's method, before the 30 % comparison.
long double FirstYearWriteOff(const Row& asset, Kind kind, const QList<FiscalYearRow>& fiscalYears)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const KindParameters p = KindParameters::fromRow(asset, kind);
    const auto fy = FiscalYearOf(FiscalYearList(fiscalYears), p.start);
    // With a rate of 20, a gross value of 10 000 and coefficient 2, this gives 4 000; a
    // coefficient of 0 counts as 1.
    if (!fy) // no year holds the start: a whole year's amount
        return static_cast<long double>(p.rate) / 100 * p.grossValue *
               (p.coefficient == 0 ? 1.0 : p.coefficient);
    const PlanYear year = PlanYear::make(fiscalYears, fy->rok, p.start);
    // The same row is passed twice and the event list is empty, so the card's unsaved values are
    // used and no recorded event affects the amount.
    const AssetKindInput in = AssetKindInput::fromRows(asset, asset, {}, kind);
    // A degressive method with coefficient 1 is reckoned through LinearAmount, but with a
    // different flag from the non-degressive methods.
    if (asset.chr(c.method) == kMethodDegressive) {
        if (p.coefficient != 1)
            return DegressiveAmount(year, in, p.accumulated, 0);
        return LinearAmount(year, in, false, 0);
    }
    return LinearAmount(year, in, true, 0);
}

} // namespace

double InitialWriteOffAmount(const Row& asset, Kind kind, const QList<FiscalYearRow>& fiscalYears)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const long double value = asset.num(c.currentValue);
    // With a current value of 10 000 the share is 3 000. A first-year write-off of 1 250 gives 3
    // 000, one of 4 000 gives 4 000, and any result is capped at the value.
    const long double share = value * 3 / 10;
    const long double amount =
        std::min(value, std::max(share, FirstYearWriteOff(asset, kind, fiscalYears)));
    return RoundAmount(2, amount);
}

// Only the one-off method and the first-year month are tested, in that order. Unlike the save
// check, the month test does not depend on whether the mode control is editable.
std::optional<QString> InitialWriteOffRefusal(const Row& asset, Kind kind,
                                              const QList<FiscalYearRow>& fiscalYears)
{
    if (isOneOff(asset, CardKindColumns::of(kind)))
        return cardtext::kOneOffForOneOffMethod;
    if (!FirstYearHasDepreciationMonth(asset, kind, fiscalYears))
        return CardKindTexts::of(kind).oneOffNoMonth;
    return std::nullopt;
}

} // namespace vorn
