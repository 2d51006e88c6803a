#pragma once

#include "operations/AnnualPlans.h"
#include "operations/OperationDate.h"
#include "operations/OperationRun.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vorn {

class ProgressSink;
struct FiscalYearContext;
struct Workplace;

// The date a determination proposes for one asset: the last day of the year's first month
// for an asset planned before in every kind it has; the start of depreciation of the kind
// not yet planned when only one was; for an asset never planned, the earlier start of the
// kinds to be planned (the book start when the tax start is empty); never before the year.
QDate ProposedDeterminationDate(const PlanAsset& asset, bool bookExcluded, bool taxExcluded,
                                const FiscalYearContext& year);

// What determination and correction share: the run with its locks, the assets that passed
// the checks, one date for all of them, and then the plans of the window. The plans stay
// locked until the operation ends (the window closes or the command finishes).
class PlanOperation
{
public:
    virtual ~PlanOperation();
    PlanOperation(const PlanOperation&) = delete;
    PlanOperation& operator=(const PlanOperation&) = delete;

    // The right and the checks of the current asset (nothing marked) or of the marked
    // assets, then the date question; the assets with at least one plan to work on.
    virtual QList<qint64> Begin(qint64 current, const QList<qint64>& marked) = 0;
    OperationDateQuestion& dateQuestion() { return *m_date; }
    // Once the date is confirmed: the plans of the assets it left, for the window.
    AnnualPlans& Prepare();
    AnnualPlans* plans() { return m_plans.get(); }
    OperationRun& run() { return m_run; }

protected:
    PlanOperation(Workplace& place, ProgressSink* progress, PlanMode mode);
    // After the checks: reads the assets and asks for the date with `proposed`.
    void askDate(DateDialogTag tag, const QList<qint64>& passed,
                 const std::function<QDate()>& proposed);

    Workplace& m_place;
    OperationRun m_run;
    PlanMode m_mode;
    qint64 m_current = 0;
    QList<qint64> m_marked;
    QList<PlanAsset> m_assets;
    std::unique_ptr<OperationDateQuestion> m_date;
    std::unique_ptr<AnnualPlans> m_plans;

private:
    // The kinds the checks refused; every date is tried from them afresh.
    TBitSelect m_checkedB;
    TBitSelect m_checkedP;
};

// "Wyznaczenie planu amortyzacji" (right 12): the year's plans computed from the assets as
// stored, shown in "PLANY ROCZNE - [WYZNACZANIE]" and stored as shown. The window, the
// command line and the re-planning of later operations compute them by one path
// (AnnualPlans::Determine).
class PlanDetermination : public PlanOperation
{
public:
    explicit PlanDetermination(Workplace& place, ProgressSink* progress = nullptr);
    QList<qint64> Begin(qint64 current, const QList<qint64>& marked) override;
};

// "Korekta planu amortyzacji" (right 13): the stored plans of the year, whose open months
// the user changes in "PLANY ROCZNE - [KOREKTA]".
class PlanCorrection : public PlanOperation
{
public:
    explicit PlanCorrection(Workplace& place, ProgressSink* progress = nullptr);
    QList<qint64> Begin(qint64 current, const QList<qint64>& marked) override;
};

} // namespace vorn
