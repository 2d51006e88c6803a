/*
 * Saves a confirmed value change as one unit. Confirm runs the checks, writes the new asset values
 * into an assets row set, and adds the initial-value-change event through an EventWriter. It then
 * has replan rewrite or determine the year's plans into the events, plan-row and snapshot sets,
 * and saves all four sets together with SaveWithOrder. The asset's new values come from
 * ValueChangeAssetChanges, which starts from the checks' moved start dates. Each one-off amount
 * still to come is scaled by the new gross value, based on oneOffStatus.
 */
#include "operations/ValueChange.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "operations/AnnualPlans.h"
#include "operations/EventQueries.h"
#include "operations/EventTypes.h"
#include "operations/EventWriter.h"
#include "operations/GlobalPlanInputs.h"
#include "operations/OperationOrder.h"
#include "operations/PlanAssets.h"
#include "operations/PlanRespreadValueChange.h"
#include "operations/ValueChangeChecks.h"
#include "postings/TemplateCodes.h"
#include "store/Counters.h"
#include "store/RowSet.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <cmath>

namespace vorn {

namespace {

inline const QString kValueChangeDone = QStringLiteral("Dokonano zmiany wartości.");

// Text that does not parse as an amount becomes 0 rather than an error.
double Parsed(const QString& text)
{
    double v = 0;
    return ParseAmount(text, &v) ? v : 0.0;
}

void SetKindChanges(Row& changes, const Row& stored, Kind k, const ValueChangeColumn& c,
                    const ValueChangeKindForm& form, const OneOffStatus& status)
{
    // The signed amount goes into both the gross and the initial column, each summed in long
    // double and rounded to the grosz. Method, rate and coefficient are written only where the
    // form let them be edited. Frequency and months are written only where they could be chosen
    // and a frequency was given.
    const KindColumns& col = KindColumns::of(k);
    const bool book = k == Kind::Book;
    const QString initial =
        book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ");
    const double oldGross = stored.num(col.grossValue);
    const double newGross = RoundAmount(2, static_cast<long double>(oldGross) + c.amount);
    changes.set(col.grossValue, newGross);
    changes.set(initial, RoundAmount(2, static_cast<long double>(stored.num(initial)) + c.amount));
    if (form.rateEditable) {
        changes.set(col.method, c.method.trimmed().toUpper());
        changes.set(col.rate, Parsed(c.rate));
        changes.set(col.coefficient, Parsed(c.coefficient));
    }
    if (form.monthsAllowed && !c.frequency.isNull()) {
        changes.set(col.frequency, QString(c.frequency));
        changes.set(col.useMonths, c.months);
    }
    const double oneOff = stored.num(col.oneOffAmount);
    const int mode = int(stored.integer(QStringLiteral("ODPIS_JEDN_TRYB")));
    // A one-off amount is still to come when the kind was never written off, or in mode 2 while
    // there is no plan before the year and the year is not done.
    const bool toCome =
        !status.writeOffsEver || (mode == 2 && !status.planBeforeYear && !status.yearDone);
    // The one-off keeps its share of the gross value: 1000 of an old gross of 5000 becomes 1200 at
    // a new gross of 6000; a zero old gross leaves it unchanged.
    if (oneOff > 0 && toCome && oldGross != 0)
        changes.set(col.oneOffAmount,
                    RoundAmount(2, static_cast<long double>(oneOff) * newGross / oldGross));
}

} // namespace

Row ValueChangeAssetChanges(const Row& stored, const ValueChangeCheck& check,
                            const ValueChangeForm& form, const OneOffStatus& book,
                            const OneOffStatus& tax)
{
    // Starts from the moved start dates, so they are saved with the new values; the tax columns
    // change only where the form has a tax column.
    Row changes = check.startChanges;
    SetKindChanges(changes, stored, Kind::Book, check.input.book, form.book, book);
    if (form.tax.enabled)
        SetKindChanges(changes, stored, Kind::Tax, check.input.tax, form.tax, tax);
    return changes;
}

// Whether a decrease takes all that is left. Monthly and quarterly kinds first subtract what the
// plan gives before the change. With remaining 1000, planned 300 and amount -700, 700 <= 700
// holds. Any other frequency needs the decrease to equal the remaining value to the grosz. An
// increase, or nothing left, never uses it up.
bool UsesUpRemaining(double remaining, double plannedBefore, char frequency, double amount)
{
    if (amount >= 0 || remaining <= 0)
        return false;
    const double decrease = RoundAmount(2, std::fabs(amount));
    if (frequency == 'K' || frequency == 'M')
        return RoundAmount(2, static_cast<long double>(remaining) - plannedBefore) <= decrease;
    return RoundAmount(2, remaining) == decrease;
}

bool ValueChange::usesUpRemaining(Kind k, const ValueChangeCheck& check) const
{
    const KindParameters p = m_facts->kind(k);
    const QDate date = check.input.date;
    // The first month after the change is the change's own month, or the next one when the column
    // asks for it; its period in the working year bounds what was planned before.
    QDate first(date.year(), date.month(), 1);
    if (check.input.side(k).fromNextMonth)
        first = first.addMonths(1);
    const PlanYearRows plan = ReadPlanYearRows(m_place.firm, m_place.year, *m_facts, k);
    return UsesUpRemaining(NetValue(p),
                           PlannedBeforeChange(plan, p.frequency, m_place.year.periodOf(first)),
                           p.frequency, check.input.side(k).amount);
}

// The plans of the year follow the new values: rewritten where the year has them; a kind
// without them is determined now, into this operation's save.
bool ValueChange::replan(const ValueChangeCheck& check, const Row& edited, const Row& event,
                         const PlanYear& year, const QList<Row>& storedEvents, RowSet& events,
                         RowSet& planRows, RowSet& snapshots)
{
    // The tax side's remaining value is tested only when the form has a tax column.
    const ValueChangeSide book{!check.bookChanged, usesUpRemaining(Kind::Book, check)};
    const ValueChangeSide tax{!check.taxChanged,
                              m_form.tax.enabled && usesUpRemaining(Kind::Tax, check)};
    RespreadTarget target{m_place.firm, year, m_facts->row, edited, planRows, events, snapshots};
    const ValueChangeReplanOutcome r = ReplanAfterValueChange(target, event, book, tax);
    // When the rewrite covered every kind there is nothing to determine, and the rows already sit
    // in the caller's sets.
    if (!r.needsDetermination())
        return true;
    const qint64 id = m_facts->id;
    // Marks the asset 0 in planB and planP for each kind to determine and 1 for the other, before
    // the determination runs.
    m_run.planB.Set(int(id), r.determineBook ? 0 : 1);
    m_run.planP.Set(int(id), r.determineTax ? 0 : 1);
    AnnualPlans plans(
        m_run, PlanMode::Determination,
        PlanYear::make(m_run.years().fiscalYears(), m_place.year.Year, r.operationDate));
    // The determined plan rows and events go into this operation's own sets, to be saved at the
    // end with the asset and the event.
    plans.LeaveCommitToCaller(&events, &planRows);
    for (Kind k : {Kind::Book, Kind::Tax})
        if (k == Kind::Book ? r.determineBook : r.determineTax)
            plans.SetOpeningAdjustment(
                id, k,
                ReadOpeningAdjustment(m_place.firm, id, k, m_place.year.Year, check.input.date));
    plans.Determine({PlanAssetFromRow(edited, storedEvents)});
    const PlanSaveOutcome saved = plans.SaveAll();
    // Succeeds only when nothing failed, nothing was left unwritten and at least one plan was
    // written.
    return !saved.failed && saved.notWritten == 0 && saved.written > 0;
}

OneOffStatus ValueChange::oneOffStatus(Kind k) const
{
    // Gathers what SetKindChanges needs to tell a one-off amount still to come: any write-off of
    // the kind ever, a plan event up to the day before the year, and whether the kind's year is
    // done.
    OneOffStatus s;
    const int writeOff = k == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
    const int plan = k == Kind::Book ? EventType::BookPlan : EventType::TaxPlan;
    s.writeOffsEver = EventExists(m_place.firm, EventFilter{m_facts->id, writeOff, EverTo(),
                                                            EverFrom(), false, std::nullopt});
    s.planBeforeYear =
        EventExists(m_place.firm, EventFilter{m_facts->id, plan, m_place.year.StartDate.addDays(-1),
                                              EverFrom(), true, std::nullopt});
    s.yearDone = m_facts->yearDone(k);
    return s;
}

ValueChangeOutcome ValueChange::Confirm(const ValueChangeInput& input)
{
    ValueChangeOutcome out;
    // A failed check returns only its focus, with nothing saved.
    const ValueChangeCheck check = Check(input);
    out.focus = check.focus;
    if (!check.passed)
        return out;
    const QDate date = check.input.date;
    Database& firm = m_place.firm;
    const qint64 id = m_facts->id;

    RowSet assets(tables::Assets), events(tables::Events), planRows(tables::PlanRows),
        snapshots(tables::PlanSnapshots);
    const Row& stored = m_facts->row;
    // The stored row is adopted and then updated, so the event and the plans read the asset's new
    // values from the set.
    const int i = assets.adopt(stored);
    assets.update(i, ValueChangeAssetChanges(stored, check, m_form, oneOffStatus(Kind::Book),
                                             oneOffStatus(Kind::Tax)));
    const Row edited = assets.at(i);

    const PlanYear year = PlanYear::make(m_run.years().fiscalYears(), m_place.year.Year, date);
    EventWriter writer(
        year, EventUser{m_place.user.identifier, m_place.user.name},
        [&firm] { return NextNumber(firm, Counter::Events); },
        EventSelections{&m_run.toPost, nullptr, nullptr, nullptr});
    EventDialog dialog;
    dialog.operationDate = date;
    dialog.bookFromNextMonth = m_form.book.nextMonthEnabled && check.input.book.fromNextMonth;
    dialog.taxFromNextMonth = m_form.tax.nextMonthEnabled && check.input.tax.fromNextMonth;
    dialog.bookChange = check.input.book.amount;
    // Without a tax column the event carries no tax change, and a next-month choice counts only
    // where the form enabled it.
    dialog.taxChange = m_form.tax.enabled ? check.input.tax.amount : 0.0;
    EventSources sources;
    sources.storedAsset = stored;
    sources.assetEvents = AssetEventRows(firm, id);
    out.event = writer.AddEvent(events, assets, id, EventType::InitialValueChange, dialog, sources);
    const Row event = events.at(events.indexOfId(out.event));

    // When the plans cannot be laid out, the operation stops before anything is saved.
    if (!replan(check, edited, event, year, sources.assetEvents, events, planRows, snapshots))
        return out;

    const OperationOrder order{*TemplateCodeOf(EventType::InitialValueChange), kValueChangeDone,
                               date, &events, &assets};
    const OrderedSave saved =
        SaveWithOrder(m_run, order, {&assets, &events, &planRows, &snapshots});
    out.saved = saved.saved;
    out.order = saved.order;
    // A failed save clears the event number, so the caller gets no event.
    if (!out.saved)
        out.event = 0;
    return out;
}

} // namespace vorn
