#pragma once

#include "common/Row.h"
#include "depreciation/PlanInputs.h"
#include "depreciation/YearPlan.h"
#include "operations/EventWriter.h"
#include "operations/PlanAssets.h"

#include <QList>
#include <array>
#include <memory>
#include <vector>

namespace vorn {

class OperationRun;
class RowSet;

// The slots of the event of a plan determined (type 2 book, 3 tax): the kind's values of the
// asset, the year's planned total and the net values before and after it, the opening
// adjustment, the operation date and the fiscal year.
Row DeterminationSlots(const PlanYear& year, const PlanAsset& asset, Kind kind,
                       const YearPlan& plan, double openingAdjustment);

// The slots a correction rewrites in the plan's event: the kind's values now, the new
// planned total, and the net values from the accumulated depreciation less the year's
// write-offs. `event` is the event as stored.
Row CorrectedDeterminationSlots(const PlanYear& year, const PlanAsset& asset, Kind kind,
                                const YearPlan& plan, const Row& event);

// The sum check of a plan before it is stored: what the asset has left to depreciate at the
// start of the year less the year's planned total, to the grosz. Below zero, the plan would
// depreciate more than the value.
double ValueLeftAfterPlan(const PlanYear& year, const PlanAsset& asset, Kind kind,
                          const YearPlan& plan);

// What one save of the annual plans writes, kept until the operation's one save: the events
// of plans determined with their plan rows, and corrected plan rows with their events.
class PlanWriter
{
public:
    // Writes into `events` (F00007ST) and `planRows` (F00006ST).
    PlanWriter(OperationRun& run, const PlanYear& year, RowSet& events, RowSet& planRows);

    // Draws the identifiers of `plans` determined plans and their rows at once.
    void Reserve(int plans);
    // A determined plan: its event, then one row per period of the year.
    void Determined(const PlanAsset& asset, Kind kind, const YearPlan& plan,
                    double openingAdjustment);
    // A corrected plan: the stored rows take the amounts and states of `plan`; a correction
    // event records the differences when any amount changed; the plan's event is rewritten.
    void Corrected(const PlanAsset& asset, Kind kind, const YearPlan& plan);
    // Hands the rows of the determined plans to the plan row set, to be made by its save,
    // which first makes sure no other workstation stored a plan of those kinds meanwhile.
    void Finish();

    struct PlannedKind
    {
        qint64 asset = 0;
        Kind kind = Kind::Book;
    };

private:
    // The rows of one determined plan, kept as the plan's amounts and states: a year of
    // rows costs one record, not a row each.
    struct DeterminedRows
    {
        qint64 firstId = 0; // the periods' rows take firstId, firstId + 1, ...
        qint64 asset = 0;
        qint64 event = 0;
        int eventType = 0;
        std::array<double, 15> eventAmounts{}; // KWOTA1 .. KWOTA15, NaN for null
        int rok = 0;
        Kind kind = Kind::Book;
        std::array<double, MaxPeriods> amounts{};
        std::array<char, MaxPeriods> states{};
    };

    qint64 nextEvent();
    // The first of `count` consecutive plan row identifiers.
    qint64 nextPlanRows(int count);

    OperationRun& m_run;
    const PlanYear& m_year;
    RowSet& m_events;
    RowSet& m_planRows;
    EventWriter m_writer;
    qint64 m_event = 0, m_eventEnd = 0;
    qint64 m_row = 0, m_rowEnd = 0;
    std::shared_ptr<std::vector<DeterminedRows>> m_determined;
};

} // namespace vorn
