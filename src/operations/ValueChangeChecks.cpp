/*
 * Runs the confirmation checks of a value change in a fixed order and stops at the first that
 * fails. Each check passes, shows an error and sets the focus, or asks a question whose No stops
 * the chain. Checks also record what the confirmation implies: moved depreciation starts in
 * startChanges, a switch of the first write-off to the next month in the copy of the input, and
 * the working date in the workplace. Net value and the share of the year's plan before the change
 * come from the helpers and the plan rows read here.
 */
#include "operations/ValueChangeChecks.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "operations/EventQueries.h"
#include "operations/OperationChecks.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <cmath>

namespace vorn {

namespace {

QString KindWord(Kind k)
{
    return k == Kind::Book ? QStringLiteral("księgowej") : QStringLiteral("podatkowej");
}

QString StartQuestion(Kind k)
{
    return QStringLiteral("Data zmiany wartości poprzedza datę rozpoczęcia amortyzacji %1\r\n"
                          "Czy chcesz zmienić datę rozpoczęcia amortyzacji %1 na datę zmiany "
                          "wartości ?")
        .arg(KindWord(k));
}

QString StartInProgramText(Kind k)
{
    return QStringLiteral(
               "Data zmiany wartości przekracza datę rozpoczęcia amortyzacji %1 w programie.")
        .arg(KindWord(k));
}

} // namespace

QString OverNetValueText(Kind k, double net)
{
    // The net value is set apart from the words by a space.
    return QStringLiteral("Kwota zmiany wartości dla amortyzacji %1 przekracza wartość netto "
                          "środka.\r\nWartość netto środka wynosi %2 PLN")
        .arg(KindWord(k), FormatAmount(net));
}

QString YearlyOverNetQuestion(Kind k)
{
    return QStringLiteral("Data zmiany wartości przekracza datę końca pierwszego miesiąca "
                          "amortyzacji.\r\nKwota zmiany wartości dla amortyzacji %1 przekracza "
                          "wartość netto środka\r\npomniejszoną o kwotę amortyzacji proporcjonalną "
                          "do ilości miesięcy przed zmianą.\r\nCzy chcesz kontynuować?")
        .arg(KindWord(k));
}

QString QuarterlyOverNetQuestion(Kind k)
{
    return QStringLiteral("Amortyzacja środka odbywa się z częstotliwością kwartalną.\r\nKwota "
                          "zmiany wartości dla amortyzacji %1 przekracza wartość netto "
                          "środka\r\npomniejszoną o kwotę amortyzacji proporcjonalną do ilości "
                          "miesięcy pomiędzy umorzeniem a zmianą.\r\nCzy chcesz kontynuować?")
        .arg(KindWord(k));
}

QString NextMonthOverNetText(Kind k)
{
    return QStringLiteral(
               "Jako miesiąc pierwszego odpisu po zmianie wartości\r\ndla amortyzacji %1 "
               "wybrano następny miesiąc amortyzacji.\r\nW miesiącu zmiany nie dokonano "
               "planowanego umorzenia.\r\nKwota zmiany wartości nie może przekraczać "
               "wartości netto środka\r\npomniejszonej o kwotę miesięcznego odpisu z "
               "miesiąca zmiany.")
        .arg(KindWord(k));
}

QString WriteOffInMonthQuestion(Kind k)
{
    return QStringLiteral("W miesiącu zmiany wartości dokonano umorzenia %1.\r\nPierwszego odpisu "
                          "można dokonać w następnym miesiącu amortyzacji.\r\nCzy chcesz "
                          "kontynuować ?")
        .arg(k == Kind::Book ? QStringLiteral("księgowego") : QStringLiteral("podatkowego"));
}

QString NoEarlierWriteOffsText(Kind k)
{
    return QStringLiteral("Brak umorzeń %1 w miesiącach poprzedzających zmianę wartości środka.")
        .arg(k == Kind::Book ? QStringLiteral("księgowych") : QStringLiteral("podatkowych"));
}

// Rounds each part to the grosz before subtracting; e.g. gross 1000.004, accumulated 300 and no
// write-downs give 700.00.
double NetValue(const KindParameters& p)
{
    return RoundAmount(2, static_cast<long double>(RoundAmount(2, p.grossValue)) -
                              RoundAmount(2, p.accumulated) - RoundAmount(2, p.writeDowns));
}

// A monthly plan sums the amounts of the periods before firstPeriod whose state is neither T nor
// Z, stopping at the shorter of amounts and states; e.g. firstPeriod 4 adds periods 1 to 3 when
// unmarked.
double PlannedBeforeChange(const PlanYearRows& plan, char frequency, int firstPeriod)
{
    if (plan.amounts.isEmpty())
        return 0;
    long double sum = 0;
    if (frequency == 'M') {
        for (int i = 0; i < plan.amounts.size() && i < plan.states.size() && i + 1 < firstPeriod;
             ++i)
            if (plan.states.at(i) != 'T' && plan.states.at(i) != 'Z')
                sum += plan.amounts.at(i);
        return RoundAmount(2, sum);
    }
    // Quarterly and yearly plans put their amounts at the quarter's or year's end: the share
    // of the months between the last write-off (or the start) and the change.
    for (double a : plan.amounts)
        sum += a;
    // E.g. twelve amounts summing 1200, plan first period 1, last written period 3 and a change in
    // period 7: from is 4, months 12, before 3, giving 300.00.
    const int from = std::max(plan.firstPeriod, plan.lastWrittenPeriod + 1);
    const int months = plan.amounts.size() - plan.firstPeriod + 1;
    const int before = std::max(firstPeriod - from, 0);
    // An empty span gives zero instead of dividing by it.
    if (months <= 0)
        return 0;
    return RoundAmount(2, sum * before / months);
}

ValueChangeChecker::ValueChangeChecker(Workplace& place, OperationRun& run, const AssetFacts& facts,
                                       const ValueChangeForm& form)
    : m_place(place), m_run(run), m_facts(facts), m_form(form)
{
}

// A disabled kind never counts as changed; otherwise a non-zero amount, a different method (only
// while the rate was editable), or a different rate or coefficient text does, all compared
// trimmed.
bool ValueChangeChecker::changed(Kind k, const ValueChangeColumn& s) const
{
    const ValueChangeKindForm& f = m_form.kind(k);
    if (!f.enabled)
        return false;
    if (s.amount != 0)
        return true;
    const ValueChangeColumn& was = f.initial;
    if (f.rateEditable && s.method.trimmed() != was.method.trimmed())
        return true;
    return s.rate.trimmed() != was.rate.trimmed() ||
           s.coefficient.trimmed() != was.coefficient.trimmed();
}

// Shows the error, records the focus and returns false, so a check can end with return
// refuse(...).
bool ValueChangeChecker::refuse(const QString& text, ValueChangeField focus)
{
    m_place.messages.error(text);
    m_out.focus = focus;
    return false;
}

bool ValueChangeChecker::fullyDepreciated(Kind k) const
{
    // A kind without tax depreciation counts as fully depreciated on the tax side, so later checks
    // skip it.
    return k == Kind::Tax && !m_facts.hasTax() ? true : m_facts.fullyDepreciated(k);
}

bool ValueChangeChecker::hasRate(Kind k) const
{
    return m_facts.kind(k).rate != 0;
}

bool ValueChangeChecker::kindChanged(Kind k) const
{
    return k == Kind::Book ? m_out.bookChanged : m_out.taxChanged;
}

ValueChangeField ValueChangeChecker::amountField(Kind k)
{
    return k == Kind::Book ? ValueChangeField::BookAmount : ValueChangeField::TaxAmount;
}

ValueChangeCheck ValueChangeChecker::Check(const ValueChangeInput& input)
{
    // Each call starts from an empty outcome holding a copy of the input that checks may alter.
    m_out = ValueChangeCheck{};
    m_out.input = input;
    m_out.bookChanged = changed(Kind::Book, input.book);
    m_out.taxChanged = changed(Kind::Tax, input.tax);
    // The && chain stops at the first false, so no question is asked after a refusal and this
    // order is the order the user meets them.
    m_out.passed = checkChanged() && checkDate() && checkStarts() && checkLaterEvents() &&
                   checkDecrease(Kind::Book) && checkDecrease(Kind::Tax) &&
                   checkStartInProgram(Kind::Book) && checkStartInProgram(Kind::Tax) &&
                   checkPlansOfYear() && checkFirstMonth(Kind::Book) &&
                   checkFirstMonth(Kind::Tax) && checkNextWriteOff() && checkAcceptance() &&
                   checkWriteOffMonth(Kind::Book) && checkWriteOffMonth(Kind::Tax);
    return m_out;
}

bool ValueChangeChecker::checkChanged()
{
    if (m_out.bookChanged || m_out.taxChanged)
        return true;
    // Nothing changed on either side: the focus goes to the book amount.
    return refuse(valuechange::kNothingChanged, ValueChangeField::BookAmount);
}

bool ValueChangeChecker::checkDate()
{
    const QDate date = m_out.input.date;
    if (!date.isValid())
        return refuse(QStringLiteral("Błędna data."), ValueChangeField::Date);
    if (date < m_place.year.StartDate || date > m_place.year.EndDate)
        return refuse(QStringLiteral("Data spoza bieżącego roku obrachunkowego."),
                      ValueChangeField::Date);
    if (InClosedMonth(m_place, date))
        return refuse(QStringLiteral("Data z zamkniętego miesiąca."), ValueChangeField::Date);
    // A date in range and in an open month becomes the workplace's last operation date even if a
    // later check refuses, but only when one was already set.
    if (m_place.lastOperationDate)
        *m_place.lastOperationDate = date;
    return true;
}

bool ValueChangeChecker::checkStarts()
{
    const QDate date = m_out.input.date;
    const QDate accepted = m_facts.row.date(QStringLiteral("DATA_PRZYJ"));
    // A tax change may not precede the first day of the acceptance month; e.g. acceptance on 15
    // March refuses 28 February but allows 1 March.
    if (m_out.taxChanged && accepted.isValid() &&
        date < QDate(accepted.year(), accepted.month(), 1))
        return refuse(valuechange::kBeforeAcceptanceMonth, ValueChangeField::Date);
    for (Kind k : {Kind::Book, Kind::Tax}) {
        const QDate start = m_facts.start(k);
        // Only a changed kind whose start lies after the change date asks; Yes moves that start to
        // the date in startChanges, No stops with the focus on the date.
        if (!kindChanged(k) || !start.isValid() || start <= date)
            continue;
        if (!m_place.messages.question(StartQuestion(k), DefaultAnswer::No)) {
            m_out.focus = ValueChangeField::Date;
            return false;
        }
        m_out.startChanges.set(KindColumns::of(k).start, date);
    }
    return true;
}

bool ValueChangeChecker::checkLaterEvents()
{
    const QList<Row> later =
        MatchingEvents(m_place.firm, AnyEventAfter(m_facts.id, m_out.input.date));
    if (later.isEmpty())
        return true;
    // Refused when any event of the asset lies after the date; the message shows the date of the
    // last matching row.
    return refuse(valuechange::kLaterEvents + QStringLiteral("\r\nData ostatniej operacji : ") +
                      FormatDate(later.last().date(QStringLiteral("DATA1"))),
                  ValueChangeField::Date);
}

bool ValueChangeChecker::checkDecrease(Kind k)
{
    const ValueChangeColumn& s = m_out.input.side(k);
    if (!m_form.kind(k).enabled || s.amount >= 0)
        return true;
    const KindParameters p = m_facts.kind(k);
    const double net = NetValue(p);
    const double decrease = RoundAmount(2, std::fabs(s.amount));
    // A decrease above the net value is refused outright; one equal to it passes.
    if (decrease > net)
        return refuse(OverNetValueText(k, net), amountField(k));
    const int firstPeriod = m_place.year.periodOf(firstMonth(k));
    const double before = PlannedBeforeChange(
        ReadPlanYearRows(m_place.firm, m_place.year, m_facts, k), p.frequency, firstPeriod);
    // Passes when nothing was planned before the change or the net value less that share still
    // covers the decrease; e.g. net 1000 and 300 before pass a decrease of 700, while 701 goes on
    // to the next steps.
    if (before <= 0 || RoundAmount(2, static_cast<long double>(net) - before) >= decrease)
        return true;
    // Yearly and quarterly plans ask whether to continue; for any other frequency only a change
    // from the next month is refused, otherwise it passes.
    if (p.frequency == 'R' || p.frequency == 'K') {
        const QString q =
            p.frequency == 'R' ? YearlyOverNetQuestion(k) : QuarterlyOverNetQuestion(k);
        if (m_place.messages.question(q, DefaultAnswer::No))
            return true;
        m_out.focus = amountField(k);
        return false;
    }
    if (s.fromNextMonth)
        return refuse(NextMonthOverNetText(k), amountField(k));
    return true;
}

QDate ValueChangeChecker::firstMonth(Kind k) const
{
    const QDate d = m_out.input.date;
    const QDate first(d.year(), d.month(), 1);
    // The change's month, or the following one when the side starts from the next month; e.g. 17
    // May gives 1 May or 1 June.
    return m_out.input.side(k).fromNextMonth ? first.addMonths(1) : first;
}

PlanYearRows ReadPlanYearRows(Database& firm, const FiscalYearContext& year,
                              const AssetFacts& facts, Kind k)
{
    PlanYearRows plan;
    // With no plan of the year for the kind, an empty plan is returned, which makes
    // PlannedBeforeChange give zero.
    if (!facts.planOfYear(k))
        return plan;
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT MIESIAC, KWOTA, UMORZENIE FROM %1 WHERE ID_SRODKA = :a AND "
                       "RODZAJ_AMORT = :k AND ROK = :r ORDER BY MIESIAC")
            .arg(tables::PlanRows),
        {{QStringLiteral("a"), facts.id},
         {QStringLiteral("k"), QString(QChar(char(k)))},
         {QStringLiteral("r"), year.Year}});
    const QDate start = facts.start(k);
    // The plan's first period is the start's period when depreciation starts after the year's
    // start, else 1.
    plan.firstPeriod = start.isValid() && start > year.StartDate ? year.periodOf(start) : 1;
    for (const Row& r : rows) {
        plan.amounts << r.num(QStringLiteral("KWOTA"));
        const QString state = r.str(QStringLiteral("UMORZENIE"));
        // Only the first character of each state is kept, a blank for an empty one; rows come in
        // month order, so the last period marked T becomes lastWrittenPeriod.
        plan.states.append(state.isEmpty() ? ' ' : state.at(0).toLatin1());
        if (state == QLatin1String("T"))
            plan.lastWrittenPeriod = int(r.integer(QStringLiteral("MIESIAC")));
    }
    return plan;
}

bool ValueChangeChecker::checkStartInProgram(Kind k)
{
    const bool planEver = k == Kind::Book ? m_facts.bookPlanEver : m_facts.taxPlanEver;
    const QDate start = m_facts.start(k);
    const QDate date = m_out.input.date;
    // Applies only to a changed kind that never had a plan and whose start lies before the change
    // date.
    if (!kindChanged(k) || planEver || !start.isValid() || start >= date)
        return true;
    // With value left and a non-zero rate the change is refused; otherwise the user may agree to
    // move the start to the change date.
    if (!fullyDepreciated(k) && hasRate(k))
        return refuse(StartInProgramText(k), ValueChangeField::Date);
    if (!m_place.messages.question(StartInProgramText(k) + QStringLiteral("\r\nCzy chcesz zmienić "
                                                                          "tę datę na datę zmiany "
                                                                          "wartości ?"),
                                   DefaultAnswer::No)) {
        m_out.focus = ValueChangeField::Date;
        return false;
    }
    m_out.startChanges.set(KindColumns::of(k).start, date);
    return true;
}

bool ValueChangeChecker::checkPlansOfYear()
{
    // Refused only for an asset with tax depreciation, no plan of this year for either kind,
    // non-zero rates on both, and exactly one kind changed.
    if (!m_facts.hasTax() || m_facts.bookPlanOfYear || m_facts.taxPlanOfYear)
        return true;
    if (!hasRate(Kind::Book) || !hasRate(Kind::Tax) || (m_out.bookChanged && m_out.taxChanged))
        return true;
    return refuse(valuechange::kBothKindsWithoutPlans, ValueChangeField::BookAmount);
}

// A plan of an earlier year but none of this one: the change may only lie in the year's
// first month, which the plan determined later takes as its start.
bool ValueChangeChecker::checkFirstMonth(Kind k)
{
    const bool planEver = k == Kind::Book ? m_facts.bookPlanEver : m_facts.taxPlanEver;
    if (!kindChanged(k) || fullyDepreciated(k) || m_facts.method(k) == kMethodOneOff ||
        m_facts.planOfYear(k) || !planEver)
        return true;
    const QDate start = m_place.year.StartDate;
    // E.g. a year starting 1 April: the change must fall on or before 30 April.
    const QDate endOfFirstMonth = QDate(start.year(), start.month(), 1).addMonths(1).addDays(-1);
    if (m_out.input.date <= endOfFirstMonth)
        return true;
    return refuse(valuechange::kAfterFirstMonth, ValueChangeField::Date);
}

bool ValueChangeChecker::checkNextWriteOff()
{
    // Skipped when neither kind has value left; otherwise a next write-off date exceeded at the
    // change date refuses, naming that date.
    if (fullyDepreciated(Kind::Book) && fullyDepreciated(Kind::Tax))
        return true;
    OperationChecks checks(m_place.firm, m_run.years(), m_place.messages);
    const std::optional<QDate> next = checks.NextWriteOffExceeded(m_facts.id, m_out.input.date);
    if (!next)
        return true;
    return refuse(valuechange::kAfterNextWriteOff +
                      QStringLiteral("\r\nData kolejnego umorzenia : ") + FormatDate(*next),
                  ValueChangeField::Date);
}

bool ValueChangeChecker::checkAcceptance()
{
    const QList<Row> events = AssetEventRows(m_place.firm, m_facts.id);
    if (events.isEmpty())
        return true;
    const QDate accepted = events.first().date(QStringLiteral("DATA1"));
    // The date of the first row AssetEventRows returns is taken as acceptance; a change before it
    // is refused, an invalid date passes.
    if (!accepted.isValid() || m_out.input.date >= accepted)
        return true;
    return refuse(valuechange::kBeforeAcceptance + QStringLiteral("\r\nData przyjęcia : ") +
                      FormatDate(accepted),
                  ValueChangeField::Date);
}

bool ValueChangeChecker::checkWriteOffMonth(Kind k)
{
    ValueChangeColumn& s = m_out.input.side(k);
    // Only for a changed kind with month options open and a monthly frequency typed.
    if (!kindChanged(k) || !m_form.kind(k).monthsAllowed || s.frequency != QLatin1Char('M'))
        return true;
    const QDate date = m_out.input.date;
    const QDate first(date.year(), date.month(), 1);
    OperationChecks checks(m_place.firm, m_run.years(), m_place.messages);
    if (!s.fromNextMonth) {
        const int type = k == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
        // Looks for a write-off of this kind within the change's calendar month.
        const EventFilter inMonth{m_facts.id, type, first.addMonths(1).addDays(-1),
                                  first,      true, std::nullopt};
        if (EventExists(m_place.firm, inMonth)) {
            if (!m_place.messages.question(WriteOffInMonthQuestion(k), DefaultAnswer::No)) {
                m_out.focus = ValueChangeField::Date;
                return false;
            }
            // Yes switches this side to the next month in the outcome's copy of the input, not in
            // the caller's input.
            s.fromNextMonth = true;
            return true;
        }
        // With no write-off in the month, a kind with value left is refused when a next write-off
        // date is exceeded at the change date.
        if (!fullyDepreciated(k) && checks.NextWriteOffExceeded(m_facts.id, date))
            return refuse(NoEarlierWriteOffsText(k), ValueChangeField::Date);
        return true;
    }
    // Starting from the next month, the check is made against the first day of the following
    // month.
    if (checks.NextWriteOffExceeded(m_facts.id, first.addMonths(1)))
        return refuse(NoEarlierWriteOffsText(k), ValueChangeField::Date);
    return true;
}

} // namespace vorn
