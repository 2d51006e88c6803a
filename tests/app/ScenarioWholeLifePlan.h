#pragma once

#include "depreciation/GlobalPlan.h"

#include <QList>
#include <QtGlobal>
#include <string>

namespace vorn {
class Database;
}

namespace vorn::test {

// The whole-life plan of one asset and kind as it stood when it was taken, with the value it
// has to depreciate (gross value less the opening balance, the relief and the impairment
// write-downs) and the firm's fiscal years of that moment.
struct WholeLifePlan
{
    qint64 asset = 0;
    Kind kind = Kind::Book;
    GlobalPlan plan;
    double depreciable = 0;
    QList<FiscalYearRow> fiscalYears;
    qint64 lastEvent = 0; // the plan foretells the events up to this one (0: all of them)
};

// The plans of both kinds of the asset, as the firm holds it now.
QList<WholeLifePlan> TakeWholeLifePlans(Database& firm, qint64 asset);

// The asset's latest event: a plan changed after it foretells no later write-off.
qint64 LatestEvent(Database& firm, qint64 asset);

// What the firm's write-offs of the plan's asset and kind (events 4 book, 5 tax) do otherwise
// than the plan said, one line per fault, empty when nothing: each fiscal year written off
// totals the plan's months of that year (the last such year up to its last write-off's
// month, for a life the scenario leaves in the middle; the year of a liquidation or sale up to
// the disposal's month, nothing after it), and the plan's months add up to the depreciable
// value, its last month leaving nothing.
std::string WriteOffsAgainstPlan(Database& firm, const WholeLifePlan& plan);

} // namespace vorn::test
