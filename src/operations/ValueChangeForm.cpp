/*
 * Decides whether the value-change dialog holds anything beyond what it first showed, comparing
 * the date with the proposed one and then each enabled column with its kind's initial column.
 */
#include "operations/ValueChangeForm.h"

namespace vorn {

namespace {

bool SideTyped(const ValueChangeKindForm& f, const ValueChangeColumn& s)
{
    if (!f.enabled)
        return false;
    const ValueChangeColumn& was = f.initial;
    // Any non-zero amount counts as typed, whatever the initial amount was; texts compare trimmed,
    // so spaces alone change nothing.
    if (s.amount != 0)
        return true;
    if (f.rateEditable &&
        (s.method.trimmed() != was.method.trimmed() || s.rate.trimmed() != was.rate.trimmed() ||
         s.coefficient.trimmed() != was.coefficient.trimmed()))
        return true;
    if (f.nextMonthEnabled && s.fromNextMonth != was.fromNextMonth)
        return true;
    return f.monthsAllowed && (s.frequency != was.frequency || s.months != was.months);
}

} // namespace

bool ValueChangeTyped(const ValueChangeForm& form, const ValueChangeInput& input)
{
    return input.date != form.proposedDate || SideTyped(form.book, input.book) ||
           SideTyped(form.tax, input.tax);
}

} // namespace vorn
