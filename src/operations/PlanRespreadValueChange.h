#pragma once

#include "operations/PlanRespread.h"

namespace vorn {

// What the dialog of the change of initial value tells about one side (book or tax).
struct ValueChangeSide
{
    bool unchanged = false;       // no amount, same rate and same coefficient
    bool usesUpRemaining = false; // the change uses up the remaining value
};

// Which plans of the year a change of initial value leaves to the plan determination: the
// kinds that had no plan rows to rewrite and are not excluded. The determination runs with
// `operationDate` (the change's operation date) through the existing plan determination.
struct ValueChangeReplanOutcome
{
    bool determineBook = false;
    bool determineTax = false;
    QDate operationDate;

    bool needsDetermination() const { return determineBook || determineTax; }
};

// After a change of initial value (`event`, type 7, as the operation writes it): the stored
// plans of the working year rewritten for each kind that has a rate and a plan event of the
// year, with the corrections put back; the plan events' values only, when the change falls
// in the year's last month after both its write-offs.
ValueChangeReplanOutcome ReplanAfterValueChange(RespreadTarget& target, const Row& event,
                                                const ValueChangeSide& book,
                                                const ValueChangeSide& tax);

} // namespace vorn
