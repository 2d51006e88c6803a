#include "operations/WriteDown.h"

#include "common/Domain.h"
#include "operations/AnnualPlans.h"
#include "operations/EventQueries.h"
#include "operations/EventTypes.h"
#include "operations/EventWriter.h"
#include "operations/GlobalPlanInputs.h"
#include "operations/PlanAssets.h"
#include "operations/PlanRespreadRows.h"
#include "operations/PlanWriteDown.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <tuple>

namespace vorn {

namespace {

// The asset's plan event of the year (type 2 or 3 naming the year) as stored, and where it
// is in the operation's events (adopted when not there yet); -1 without one.
struct PlanEventOfYear
{
    int index = -1;
    Row stored;
};

// The book plan event first, then the tax one.
std::pair<PlanEventOfYear, PlanEventOfYear> AdoptPlanEvents(Database& firm, RowSet& events,
                                                            qint64 asset, int rok)
{
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT * FROM %1 WHERE (ID_SRODKA = :a) AND ((TYP = :b) OR (TYP = :p)) "
                       "AND (LONG3 = :r) ORDER BY ID")
            .arg(tables::Events),
        {{QStringLiteral("a"), asset},
         {QStringLiteral("b"), EventType::BookPlan},
         {QStringLiteral("p"), EventType::TaxPlan},
         {QStringLiteral("r"), rok}});
    std::pair<PlanEventOfYear, PlanEventOfYear> found;
    for (const Row& r : rows) {
        const int i = events.indexOfId(r.integer(QStringLiteral("ID")));
        PlanEventOfYear& plan =
            r.integer(QStringLiteral("TYP")) == EventType::BookPlan ? found.first : found.second;
        plan = {i >= 0 ? i : events.adopt(r), r};
    }
    return found;
}

// The write-down records which plan events it changed and their totals before the change.
void RecordPlanEvents(RowSet& events, int event,
                      const std::pair<PlanEventOfYear, PlanEventOfYear>& plans)
{
    for (const auto& [plan, idSlot, totalSlot] : {std::tuple{&plans.first, "LONG3", "KWOTA6"},
                                                  std::tuple{&plans.second, "LONG4", "KWOTA18"}}) {
        if (plan->index < 0)
            continue;
        events.setValue(event, QLatin1String(idSlot), plan->stored.integer(QStringLiteral("ID")));
        events.setValue(event, QLatin1String(totalSlot),
                        plan->stored.num(QStringLiteral("KWOTA12")));
    }
}

// KWOTA1 of the kind's monthly write-offs dated within the year.
double YearWriteOffSum(const QList<Row>& events, Kind k, const FiscalYearContext& year)
{
    const int type = k == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
    long double sum = 0;
    for (const Row& e : events) {
        const QDate d = e.date(QStringLiteral("DATA1"));
        if (e.integer(QStringLiteral("TYP")) == type && d >= year.StartDate && d <= year.EndDate)
            sum += e.num(QStringLiteral("KWOTA1"));
    }
    return static_cast<double>(sum);
}

// What the event takes from the dialog: the date and the amounts, the tax one only when it
// could be typed.
EventDialog DialogOf(const WriteDownInput& input, bool taxEnabled)
{
    EventDialog dialog;
    dialog.operationDate = input.date;
    dialog.bookAmount = input.book;
    if (taxEnabled)
        dialog.taxAmount = input.tax;
    return dialog;
}

} // namespace

qint64 ImpairmentWriteDown::save(const WriteDownInput& input)
{
    Database& firm = m_place.firm;
    const qint64 id = m_facts->id;
    const Row& stored = m_facts->row;
    RowSet assets(tables::Assets), events(tables::Events), planRows(tables::PlanRows),
        snapshots(tables::PlanSnapshots);
    const int a = assets.adopt(stored);

    const PlanYear year =
        PlanYear::make(m_run.years().fiscalYears(), m_place.year.Year, input.date);
    EventWriter writer(
        year, EventUser{m_place.user.identifier, m_place.user.name},
        [&firm] { return NextNumber(firm, Counter::Events); },
        EventSelections{&m_run.toPost, nullptr, nullptr, nullptr});
    EventSources sources;
    sources.storedAsset = stored;
    sources.assetEvents = AssetEventRows(firm, id);
    const qint64 eventId = writer.AddEvent(
        events, assets, id,
        m_mode == WriteDownMode::Reversal ? EventType::WriteDownReversal : EventType::WriteDown,
        DialogOf(input, m_form.taxEnabled), sources);
    const Row edited = assets.at(a);
    const Row event = events.at(events.indexOfId(eventId));
    RespreadTarget target{firm, year, stored, edited, planRows, events, snapshots};
    const YearReplan replan = m_mode == WriteDownMode::WriteDown
                                  ? cutPlans(target, event, sources.assetEvents)
                                  : respreadPlans(target, event, input);
    if (!replan.determine.isEmpty() &&
        !determinePlans(replan.determine, edited, sources.assetEvents, year, input.date, events,
                        planRows))
        return 0;
    if (!replan.planned.empty() || !replan.determine.isEmpty()) {
        const auto plans = AdoptPlanEvents(firm, events, id, m_place.year.Year);
        RecordPlanEvents(events, events.indexOfId(eventId), plans);
        for (const auto& [k, sum] : replan.planned) {
            const int p = k == Kind::Book ? plans.first.index : plans.second.index;
            if (p >= 0)
                events.setValue(p, QStringLiteral("KWOTA12"),
                                sum + edited.num(KindColumns::of(k).accumulated));
        }
    }
    if (!SaveOperation(firm, {&assets, &events, &planRows, &snapshots}, true, false,
                       m_place.messages))
        return 0;
    return eventId;
}

// Each kind's plan rows of the year cut where the value left runs out; the sums less the
// year's write-offs.
ImpairmentWriteDown::YearReplan ImpairmentWriteDown::cutPlans(RespreadTarget& target,
                                                              const Row& event,
                                                              const QList<Row>& storedEvents)
{
    YearReplan out;
    for (Kind k : {Kind::Book, Kind::Tax}) {
        if (k == Kind::Tax && !m_form.taxEnabled)
            continue;
        if (!YearPlanRows(target, k, m_place.year.Year).isEmpty())
            out.planned[k] = CapPlanAfterWriteDown(target, event, k) -
                             YearWriteOffSum(storedEvents, k, m_place.year);
    }
    return out;
}

// A kind with its plan of the year, or without any plan ever, gets its rows laid out again
// from the reversal's month; a kind planned only in earlier years is to be determined when
// its amount is not 0.
ImpairmentWriteDown::YearReplan ImpairmentWriteDown::respreadPlans(RespreadTarget& target,
                                                                   const Row& event,
                                                                   const WriteDownInput& input)
{
    YearReplan out;
    for (Kind k : {Kind::Book, Kind::Tax}) {
        if (k == Kind::Tax && !m_form.taxEnabled)
            continue;
        const bool planEver = k == Kind::Book ? m_facts->bookPlanEver : m_facts->taxPlanEver;
        if (m_facts->planOfYear(k) || !planEver) {
            const ReversalOutcome r = RespreadAfterReversal(target, event, k, input.date);
            if (r.rowsExisted)
                out.planned[k] = r.sum;
        } else if ((k == Kind::Book ? input.book : input.tax) != 0) {
            out.determine << k;
        }
    }
    return out;
}

// A kind planned in earlier years but not in this one gets its plan of the year determined
// into this operation's save; the other kind is left out of the determination.
bool ImpairmentWriteDown::determinePlans(const QList<Kind>& kinds, const Row& edited,
                                         const QList<Row>& storedEvents, const PlanYear& year,
                                         const QDate& date, RowSet& events, RowSet& planRows)
{
    const qint64 id = m_facts->id;
    m_run.planB.Set(int(id), kinds.contains(Kind::Book) ? 0 : 1);
    m_run.planP.Set(int(id), kinds.contains(Kind::Tax) ? 0 : 1);
    AnnualPlans plans(m_run, PlanMode::Determination, year);
    plans.LeaveCommitToCaller(&events, &planRows);
    for (Kind k : kinds)
        plans.SetOpeningAdjustment(
            id, k, ReadOpeningAdjustment(m_place.firm, id, k, m_place.year.Year, date));
    plans.Determine({PlanAssetFromRow(edited, storedEvents)});
    const PlanSaveOutcome saved = plans.SaveAll();
    return !saved.failed && saved.notWritten == 0 && saved.written > 0;
}

} // namespace vorn
