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

#include <map>

namespace vorn {

namespace {

// The asset's plan events of the year (types 2 and 3 naming the year), adopted into the
// operation's events as stored: the book one first, then the tax one; -1 where there is none.
std::pair<int, int> AdoptPlanEvents(Database& firm, RowSet& events, qint64 asset, int rok)
{
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT * FROM %1 WHERE (ID_SRODKA = :a) AND ((TYP = :b) OR (TYP = :p)) "
                       "AND (LONG3 = :r) ORDER BY ID")
            .arg(tables::Events),
        {{QStringLiteral("a"), asset},
         {QStringLiteral("b"), EventType::BookPlan},
         {QStringLiteral("p"), EventType::TaxPlan},
         {QStringLiteral("r"), rok}});
    std::pair<int, int> found{-1, -1};
    for (const Row& r : rows) {
        const int i = events.adopt(r);
        (r.integer(QStringLiteral("TYP")) == EventType::BookPlan ? found.first : found.second) = i;
    }
    return found;
}

// The write-down records which plan events it changed and their totals before the change.
void RecordPlanEvents(RowSet& events, int event, std::pair<int, int> plans)
{
    if (plans.first >= 0) {
        events.setValue(event, QStringLiteral("LONG3"),
                        events.at(plans.first).integer(QStringLiteral("ID")));
        events.setValue(event, QStringLiteral("KWOTA6"),
                        events.at(plans.first).num(QStringLiteral("KWOTA12")));
    }
    if (plans.second >= 0) {
        events.setValue(event, QStringLiteral("LONG4"),
                        events.at(plans.second).integer(QStringLiteral("ID")));
        events.setValue(event, QStringLiteral("KWOTA18"),
                        events.at(plans.second).num(QStringLiteral("KWOTA12")));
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

} // namespace

qint64 ImpairmentWriteDown::save(const WriteDownInput& input)
{
    const bool reversal = m_mode == WriteDownMode::Reversal;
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
    EventDialog dialog;
    dialog.operationDate = input.date;
    dialog.bookAmount = input.book;
    if (m_form.taxEnabled)
        dialog.taxAmount = input.tax;
    EventSources sources;
    sources.storedAsset = stored;
    sources.assetEvents = AssetEventRows(firm, id);
    const qint64 eventId = writer.AddEvent(
        events, assets, id, reversal ? EventType::WriteDownReversal : EventType::WriteDown, dialog,
        sources);
    const Row edited = assets.at(a);
    const Row event = events.at(events.indexOfId(eventId));
    RespreadTarget target{firm, year, stored, edited, planRows, events, snapshots};

    // The sums each kind's plan was cut or laid out again to; kinds left alone are absent.
    std::map<Kind, double> planned;
    QList<Kind> determine;
    for (Kind k : {Kind::Book, Kind::Tax}) {
        if (k == Kind::Tax && !m_form.taxEnabled)
            continue;
        if (!reversal) {
            if (!YearPlanRows(target, k, m_place.year.Year).isEmpty())
                planned[k] = CapPlanAfterWriteDown(target, event, k) -
                             YearWriteOffSum(sources.assetEvents, k, m_place.year);
            continue;
        }
        const bool planEver = k == Kind::Book ? m_facts->bookPlanEver : m_facts->taxPlanEver;
        if (m_facts->planOfYear(k) || !planEver) {
            const ReversalOutcome r = RespreadAfterReversal(target, event, k, input.date);
            if (r.rowsExisted)
                planned[k] = r.sum;
        } else if ((k == Kind::Book ? input.book : input.tax) != 0) {
            determine << k;
        }
    }
    if (!determine.isEmpty() &&
        !determinePlans(determine, edited, sources.assetEvents, year, input.date, events, planRows))
        return 0;
    if (!planned.empty() || !determine.isEmpty()) {
        const int e = events.indexOfId(eventId);
        const std::pair<int, int> plans = AdoptPlanEvents(firm, events, id, m_place.year.Year);
        RecordPlanEvents(events, e, plans);
        for (const auto& [k, sum] : planned) {
            const int p = k == Kind::Book ? plans.first : plans.second;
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
