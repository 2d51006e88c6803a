/*
 * Carries out an impairment write-down or its reversal on one asset. Begin checks the right, the
 * current asset and the mode's gate, then reads the asset's facts and builds the form with its
 * limits and proposals. It releases the locks when the gate fails or the reading fails. Confirm
 * rounds the amounts, runs the date checks, the start checks and the amount checks in that order,
 * and stops at the first refusal. refuse tells the refusal and sets the focus. After those checks
 * save writes the event, and the locks are released only once it succeeds.
 */
#include "operations/WriteDown.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "operations/EventQueries.h"
#include "operations/OperationChecks.h"
#include "operations/Preconditions.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

// The kind's adjective that the messages put after "amortyzacji".
QString KindWord(Kind k)
{
    return k == Kind::Book ? QStringLiteral("księgowej") : QStringLiteral("podatkowej");
}

double Num(const Row& r, const char* column)
{
    return r.num(QLatin1String(column));
}

// What is left to depreciate: the updated value less the accumulated depreciation and the
// write-downs.
double RemainingValue(const Row& a, Kind k)
{
    // Computed in long double and rounded to the grosz: gross 10000, accumulated 6000 and
    // write-downs 1000 leave 3000.
    const KindColumns& c = KindColumns::of(k);
    return RoundAmount(2, static_cast<long double>(a.num(c.grossValue)) - a.num(c.accumulated) -
                              a.num(c.writeDowns));
}

// What the write-downs took off the initial value: the initial value less the updated value
// net of the write-downs.
double WrittenDownValue(const Row& a, Kind k)
{
    // With initial 10000, gross 10000 and write-downs 1500, the updated value net of write-downs
    // is 8500, so 1500 may be reversed.
    const KindColumns& c = KindColumns::of(k);
    const double initial = Num(a, k == Kind::Book ? "WARTOSC_POCZ" : "POD_WARTOSC_POCZ");
    return RoundAmount(2,
                       static_cast<long double>(initial) -
                           (static_cast<long double>(a.num(c.grossValue)) - a.num(c.writeDowns)));
}

// The amounts of the asset's last write-down, unless a reversal was made after it.
std::pair<double, double> LastWriteDown(const QList<Row>& events)
{
    // The last write-down is the last one in the list's order. A reversal with a higher ID and a
    // date not before it cancels the proposal. Otherwise KWOTA1 and KWOTA13 become the proposed
    // book and tax amounts.
    const Row* last = nullptr;
    for (const Row& e : events)
        if (e.integer(QStringLiteral("TYP")) == EventType::WriteDown)
            last = &e;
    if (!last)
        return {0, 0};
    const qint64 id = last->integer(QStringLiteral("ID"));
    const QDate date = last->date(QStringLiteral("DATA1"));
    for (const Row& e : events)
        if (e.integer(QStringLiteral("TYP")) == EventType::WriteDownReversal &&
            e.integer(QStringLiteral("ID")) > id && e.date(QStringLiteral("DATA1")) >= date)
            return {0, 0};
    return {Num(*last, "KWOTA1"), Num(*last, "KWOTA13")};
}

QString OverRemainingText(Kind k, double limit)
{
    // The book text runs the amount on after its last word.
    const QString gap = k == Kind::Book ? QString() : QStringLiteral(" ");
    return QStringLiteral("Kwota odpisu nie może przekraczać wartości pozostałej do umorzenia "
                          "środka.\r\nWartość pozostała do umorzenia środka dla amortyzacji %1 "
                          "wynosi%2%3 PLN")
        .arg(KindWord(k), gap, FormatAmount(limit));
}

QString OverReversibleText(double limit)
{
    return QStringLiteral("Kwota storna odpisu nie może przekraczać różnicy między\r\nwartością "
                          "początkową a zaktualizowaną wartością początkową środka.\r\nRóżnica "
                          "wynosi %1 PLN")
        .arg(FormatAmount(limit));
}

} // namespace

WriteDownForm WriteDownFormOf(WriteDownMode mode, const AssetFacts& facts,
                              const WriteDownGate& gate, const QDate& lastDate,
                              const QList<Row>& assetEvents)
{
    WriteDownForm f;
    f.mode = mode;
    f.bookEnabled = !gate.bookBlocked;
    f.taxEnabled = !gate.taxBlocked && facts.hasTax();
    // The last operation date is proposed, moved forward to a later start of depreciation. This
    // happens only while the book kind never had a plan, and the tax start counts only with the
    // tax amount enabled.
    f.proposedDate = lastDate;
    const QDate bookStart = facts.start(Kind::Book);
    if (!facts.bookPlanEver && bookStart.isValid() && f.proposedDate < bookStart)
        f.proposedDate = bookStart;
    const QDate taxStart = facts.start(Kind::Tax);
    if (f.taxEnabled && !facts.bookPlanEver && taxStart.isValid() && f.proposedDate < taxStart)
        f.proposedDate = taxStart;
    const Row& a = facts.row;
    // The write-down may take, and proposes, the whole value left to depreciate. The reversal is
    // limited to what the write-downs took off and proposes the last write-down.
    if (mode == WriteDownMode::WriteDown) {
        f.bookLimit = RemainingValue(a, Kind::Book);
        f.taxLimit = RemainingValue(a, Kind::Tax);
        f.bookProposed = f.bookLimit;
        f.taxProposed = f.taxLimit;
    } else {
        f.bookLimit = WrittenDownValue(a, Kind::Book);
        f.taxLimit = WrittenDownValue(a, Kind::Tax);
        std::tie(f.bookProposed, f.taxProposed) = LastWriteDown(assetEvents);
    }
    return f;
}

ImpairmentWriteDown::ImpairmentWriteDown(Workplace& place, WriteDownMode mode)
    : m_place(place), m_mode(mode), m_run(place)
{
}

bool ImpairmentWriteDown::Begin(qint64 asset)
{
    const bool reversal = m_mode == WriteDownMode::Reversal;
    const OperationKind& kind = reversal ? operations::WriteDownReversal : operations::WriteDown;
    if (!m_run.HasRight(kind.right) || !CheckCurrentAsset(m_run, asset, kind.check))
        return false;
    const WriteDownGate gate = reversal ? ReversalTest(m_run, asset) : WriteDownTest(m_run, asset);
    // A gate that refuses releases the locks taken by the checks above.
    if (!gate.go) {
        m_run.ReleaseLocks();
        return false;
    }
    try {
        m_facts = ReadAssetFacts(m_place.firm, m_place.year, asset);
        if (!m_facts)
            throw DataError(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
        // Without a valid last operation date the year's start stands in as the date to propose
        // from.
        const QDate last = m_place.lastOperationDate && m_place.lastOperationDate->isValid()
                               ? *m_place.lastOperationDate
                               : m_place.year.StartDate;
        m_form = WriteDownFormOf(m_mode, *m_facts, gate, last, AssetEventRows(m_place.firm, asset));
    } catch (const VornError&) {
        m_place.messages.error(writedown::kSetupFailed);
        m_run.ReleaseLocks();
        return false;
    }
    return true;
}

// Returns false, so every check can return its refusal in one statement.
bool ImpairmentWriteDown::refuse(const QString& text, WriteDownField field, WriteDownOutcome& out)
{
    m_place.messages.error(text);
    out.focus = field;
    return false;
}

// A kind with a plan once but none this year may take the operation only in the year's
// first month; a kind without any plan not after its start of depreciation.
bool ImpairmentWriteDown::checkStartOrFirstMonth(Kind k, const QDate& date)
{
    const AssetFacts& f = *m_facts;
    const bool planEver = k == Kind::Book ? f.bookPlanEver : f.taxPlanEver;
    // Fully depreciated kinds, one-off kinds and kinds with a plan this year impose no limit here.
    if (f.fullyDepreciated(k) || f.method(k) == kMethodOneOff || f.planOfYear(k))
        return true;
    if (planEver) {
        const QDate first = m_place.year.StartDate;
        // The end of the month the year starts in: a year starting on the first of April allows
        // dates up to the last of April.
        const QDate endOfFirstMonth =
            QDate(first.year(), first.month(), 1).addMonths(1).addDays(-1);
        return date <= endOfFirstMonth;
    }
    const QDate start = f.start(k);
    // A kind without a valid start of depreciation passes; otherwise the date may not be after it.
    return !start.isValid() || date <= start;
}

bool ImpairmentWriteDown::checkDate(const QDate& date, WriteDownOutcome& out)
{
    using F = WriteDownField;
    if (!date.isValid())
        return refuse(QStringLiteral("Błędna data."), F::Date, out);
    if (date < m_place.year.StartDate || date > m_place.year.EndDate)
        return refuse(QStringLiteral("Data spoza bieżącego roku obrachunkowego."), F::Date, out);
    if (InClosedMonth(m_place, date))
        return refuse(QStringLiteral("Data z zamkniętego miesiąca."), F::Date, out);
    // Any event of the asset after the date refuses it; the message ends with the date of the last
    // one found.
    const QList<Row> later = MatchingEvents(m_place.firm, AnyEventAfter(m_facts->id, date));
    if (!later.isEmpty())
        return refuse(writedown::kLaterEvents +
                          FormatDate(later.last().date(QStringLiteral("DATA1"))),
                      F::Date, out);
    OperationChecks checks(m_place.firm, m_run.years(), m_place.messages);
    if (const std::optional<QDate> next = checks.NextWriteOffExceeded(m_facts->id, date))
        return refuse(writedown::kAfterNextWriteOff + FormatDate(*next), F::Date, out);
    return true;
}

bool ImpairmentWriteDown::checkStarts(const WriteDownInput& input, WriteDownOutcome& out)
{
    // A kind with a positive amount may not be dated before its start of depreciation; a zero
    // amount skips its kind.
    for (Kind k : {Kind::Book, Kind::Tax}) {
        const double amount = k == Kind::Book ? input.book : input.tax;
        const QDate start = m_facts->start(k);
        if (amount > 0 && start.isValid() && start > input.date)
            return refuse(
                QStringLiteral("Data poprzedza datę rozpoczęcia amortyzacji %1.").arg(KindWord(k)),
                WriteDownField::Date, out);
    }
    for (Kind k : {Kind::Book, Kind::Tax}) {
        // Tax comes last, so it is skipped by leaving the loop when the asset has no tax
        // depreciation or no valid tax start.
        if (k == Kind::Tax && (!m_facts->hasTax() || !m_facts->start(Kind::Tax).isValid()))
            break;
        if (checkStartOrFirstMonth(k, input.date))
            continue;
        const bool planEver = k == Kind::Book ? m_facts->bookPlanEver : m_facts->taxPlanEver;
        // A kind that had a plan once is held to the year's first month, and one that never had a
        // plan to its start.
        return refuse(planEver ? writedown::kAfterFirstMonth
                               : QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji %1.")
                                     .arg(KindWord(k)),
                      WriteDownField::Date, out);
    }
    return true;
}

bool ImpairmentWriteDown::checkAmounts(const WriteDownInput& input, WriteDownOutcome& out)
{
    using F = WriteDownField;
    const bool reversal = m_mode == WriteDownMode::Reversal;
    // At least one amount must be non-zero; a tax amount counts only when the tax column is
    // enabled.
    if (input.book == 0 && (input.tax == 0 || !m_form.taxEnabled))
        return refuse(writedown::kZeroAmount, F::BookAmount, out);
    // The limit is the remaining value for a write-down and the written-down value for a reversal,
    // each with its own message.
    if (input.book > m_form.bookLimit)
        return refuse(reversal ? OverReversibleText(m_form.bookLimit)
                               : OverRemainingText(Kind::Book, m_form.bookLimit),
                      F::BookAmount, out);
    if (m_form.taxEnabled && input.tax > m_form.taxLimit)
        return refuse(reversal ? OverReversibleText(m_form.taxLimit)
                               : OverRemainingText(Kind::Tax, m_form.taxLimit),
                      F::TaxAmount, out);
    return true;
}

WriteDownOutcome ImpairmentWriteDown::Confirm(const WriteDownInput& typed)
{
    WriteDownOutcome out;
    WriteDownInput input;
    input.date = typed.date;
    // Amounts are rounded to the grosz before any check, and a disabled kind's amount is 0
    // whatever was typed.
    input.book = m_form.bookEnabled ? RoundAmount(2, typed.book) : 0.0;
    input.tax = m_form.taxEnabled ? RoundAmount(2, typed.tax) : 0.0;
    if (!checkDate(input.date, out) || !checkStarts(input, out))
        return out;
    // The date is remembered as the last operation date once the date checks pass, even when an
    // amount check then refuses.
    if (m_place.lastOperationDate)
        *m_place.lastOperationDate = input.date;
    if (!checkAmounts(input, out))
        return out;
    out.event = save(input);
    // save returns 0 on failure; the locks are released only after a successful save.
    out.saved = out.event != 0;
    if (out.saved)
        m_run.ReleaseLocks();
    return out;
}

} // namespace vorn
