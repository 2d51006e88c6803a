/*
 * Runs plan determination and plan correction through one sequence. Begin checks the right and the
 * assets (the current asset when nothing is marked), then askDate reads the passed assets,
 * proposes a date and builds the date question. Prepare runs once the user has answered and builds
 * AnnualPlans for the assets not refused in both kinds. The run's planB and planP bit sets carry
 * the refusals from the checks into the date checks and into Prepare, so Begin must come before
 * Prepare. Determination proposes the earliest per-asset date; correction proposes the date
 * LastOperationDate gives for the passed assets.
 */
#include "operations/PlanOperations.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "common/OperationRights.h"
#include "operations/OperationChecks.h"
#include "operations/PlanChecks.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

// An invalid date counts as absent, so the other one is returned; two invalid dates give an
// invalid date.
QDate earlier(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return std::min(a, b);
}

} // namespace

QDate ProposedDeterminationDate(const PlanAsset& asset, bool bookExcluded, bool taxExcluded,
                                const FiscalYearContext& year)
{
    const QDate firstMonthEnd = MonthBounds(year.StartDate).last;
    const bool bookPlanned = asset.events.first(EventType::BookPlan) != nullptr;
    // A kind the asset does not have is never waiting for its first plan.
    const bool taxPlanned = !asset.hasTax || asset.events.first(EventType::TaxPlan) != nullptr;
    const QDate bookStart = asset.book.parameters.start;
    const QDate taxStart = asset.hasTax ? asset.tax.parameters.start : QDate();
    // Each branch picks the start of the kind still waiting for its first plan. When both kinds
    // wait, a refused kind's start is dropped from the comparison, so refusing tax leaves only the
    // book start.
    QDate proposed;
    if (bookPlanned && taxPlanned)
        proposed = firstMonthEnd;
    else if (bookPlanned)
        proposed = taxStart;
    else if (taxPlanned && asset.hasTax)
        proposed = bookStart;
    else if (!taxStart.isValid())
        proposed = bookStart;
    else
        proposed = earlier(bookExcluded ? QDate() : bookStart, taxExcluded ? QDate() : taxStart);
    // With no usable start, for example when both kinds are refused, the proposal falls back to
    // the end of the year's first month.
    if (!proposed.isValid())
        return firstMonthEnd;
    // A depreciation started before the year is planned from the year's start.
    return std::max(proposed, year.StartDate);
}

PlanOperation::PlanOperation(Workplace& place, ProgressSink* progress, PlanMode mode)
    : m_place(place), m_run(place, progress), m_mode(mode)
{
}

PlanOperation::~PlanOperation() = default;

void PlanOperation::askDate(DateDialogTag tag, const QList<qint64>& passed,
                            const std::function<QDate()>& proposed)
{
    m_assets = ReadPlanAssets(m_place.firm, passed);
    // The refusals from the checks are kept before any date is tried, and the date callback
    // restores them on every try.
    m_checkedB = m_run.planB;
    m_checkedP = m_run.planP;
    // proposed() must run after m_assets is read, because the determination's proposal iterates
    // m_assets.
    const QDate date = proposed();
    m_date = std::make_unique<OperationDateQuestion>(m_run, tag, date, [this, tag](const QDate& d) {
        // An asset refused by one date may suit the next.
        m_run.planB = m_checkedB;
        m_run.planP = m_checkedP;
        return tag == DateDialogTag::PlanDetermination
                   ? CheckPlanDeterminationDate(m_run, d, m_marked, m_current)
                   : CheckPlanOperationDate(m_run, d, m_marked, m_current);
    });
}

AnnualPlans& PlanOperation::Prepare()
{
    // Without a confirmed answer, the plan year gets an invalid operation date.
    const QDate date = m_date && m_date->confirmed() ? m_date->date() : QDate();
    m_plans = std::make_unique<AnnualPlans>(
        m_run, m_mode, PlanYear::make(m_run.years().fiscalYears(), m_place.year.Year, date));
    QList<PlanAsset> left;
    // An asset refused in both kinds has nothing to plan and is left out; an asset refused in only
    // one kind stays.
    for (const PlanAsset& a : std::as_const(m_assets))
        if (!(m_run.planB.Get(int(a.id)) == 1 && m_run.planP.Get(int(a.id)) == 1))
            left << a;
    if (m_mode == PlanMode::Determination)
        m_plans->Determine(left);
    else
        m_plans->LoadStored(left);
    return *m_plans;
}

PlanDetermination::PlanDetermination(Workplace& place, ProgressSink* progress)
    : PlanOperation(place, progress, PlanMode::Determination)
{
}

QList<qint64> PlanDetermination::Begin(qint64 current, const QList<qint64>& marked)
{
    if (!m_run.HasRight(OperationRight::Plan))
        return {};
    // These are kept for the date callback, which checks the same current asset or the same marked
    // assets.
    m_current = current;
    m_marked = marked;
    QList<qint64> passed;
    if (marked.isEmpty()) {
        if (!CheckPlanAsset(m_run, current))
            return {};
        passed << current;
    } else {
        passed = CheckPlanDetermination(m_run, marked);
        if (passed.isEmpty())
            return {};
    }
    askDate(DateDialogTag::PlanDetermination, passed, [this] {
        QDate proposed;
        // Each asset proposes its own date with its refused kinds excluded, and the earliest of
        // these is proposed for all of them. With no assets, the result stays invalid.
        for (const PlanAsset& a : std::as_const(m_assets))
            proposed = earlier(
                proposed, ProposedDeterminationDate(a, m_run.planB.Get(int(a.id)) == 1,
                                                    m_run.planP.Get(int(a.id)) == 1, m_place.year));
        return proposed;
    });
    return passed;
}

PlanCorrection::PlanCorrection(Workplace& place, ProgressSink* progress)
    : PlanOperation(place, progress, PlanMode::Correction)
{
}

QList<qint64> PlanCorrection::Begin(qint64 current, const QList<qint64>& marked)
{
    if (!m_run.HasRight(OperationRight::PlanCorrection))
        return {};
    m_current = current;
    m_marked = marked;
    QList<qint64> passed;
    if (marked.isEmpty()) {
        if (!CheckCorrectionAsset(m_run, current))
            return {};
        passed << current;
    } else {
        passed = CheckPlanCorrection(m_run, marked);
        if (passed.isEmpty())
            return {};
    }
    askDate(DateDialogTag::PlanCorrection, passed, [this, passed] {
        // Built on each call from the run's fiscal years and messages; LastOperationDate derives
        // the date from the passed assets and the working year.
        OperationChecks checks(m_place.firm, m_run.years(), m_run.messages());
        return checks.LastOperationDate(passed, m_place.year);
    });
    return passed;
}

} // namespace vorn
