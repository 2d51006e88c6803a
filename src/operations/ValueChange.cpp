/*
 * Runs the change of initial value for one asset. Begin checks the right and the shared
 * current-asset check, reads the asset's facts and builds the form. Check hands the input to a
 * fresh ValueChangeChecker over the same workplace, run, facts and form. Cancel decides whether
 * the dialog may close. Check dereferences the facts, so it needs Begin to have succeeded.
 */
#include "operations/ValueChange.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "operations/OperationChecks.h"
#include "operations/Preconditions.h"
#include "operations/ValueChangeChecks.h"
#include "store/SaveOperation.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

ValueChangeColumn InitialSide(const AssetFacts& facts, Kind k)
{
    const KindParameters p = facts.kind(k);
    ValueChangeColumn s;
    // The method code is trimmed so later comparisons with typed text ignore padding.
    s.method = facts.row.str(KindColumns::of(k).method).trimmed();
    s.rate = FormatAmountEdit(p.rate);
    s.coefficient = FormatAmountEdit(p.coefficient);
    // A kind with no frequency stored is shown as monthly.
    s.frequency = p.frequency ? QLatin1Char(p.frequency) : QLatin1Char('M');
    // Zero or negative months of use are shown as 4095.
    s.months = p.useMonths > 0 ? p.useMonths : 4095;
    return s;
}

// The methods a kind may take: linear and degressive, and the one it has when that is
// another (a one-off write-off keeps its own).
QStringList MethodChoices(const QString& current)
{
    QStringList codes{QString(kMethodLinear), QString(kMethodDegressive)};
    // Only a method outside linear and degressive is appended, so a one-off kind gets three
    // choices, a linear one or one with no method two.
    if (!current.isEmpty() && !codes.contains(current))
        codes << current;
    return codes;
}

} // namespace

ValueChange::ValueChange(Workplace& place) : m_place(place), m_run(place) {}

bool ValueChange::Begin(qint64 asset)
{
    if (!m_run.HasRight(operations::ValueChange.right))
        return false;
    if (!CheckCurrentAsset(m_run, asset, operations::ValueChange.check))
        return false;
    m_facts = ReadAssetFacts(m_place.firm, m_place.year, asset);
    // A missing asset after the checks passed is raised as a data error, not a refusal.
    if (!m_facts)
        throw DataError(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
    fillForm();
    return true;
}

void ValueChange::fillForm()
{
    m_form = ValueChangeForm{};
    // Proposes the last operation date when one is known and valid, else the start of the working
    // year.
    m_form.proposedDate = m_place.lastOperationDate && m_place.lastOperationDate->isValid()
                              ? *m_place.lastOperationDate
                              : m_place.year.StartDate;
    for (Kind k : {Kind::Book, Kind::Tax}) {
        ValueChangeKindForm f;
        const KindParameters p = m_facts->kind(k);
        // The book side is always usable; the tax side only for an asset with tax depreciation.
        f.enabled = k == Kind::Book || m_facts->hasTax();
        f.rateEditable = f.enabled && p.rate != 0;
        // Month options open only with a non-zero rate, a method other than one-off and value
        // still left to depreciate; starting from the next month also needs a monthly frequency.
        const bool open =
            f.rateEditable && m_facts->method(k) != kMethodOneOff && !m_facts->fullyDepreciated(k);
        f.nextMonthEnabled = open && p.frequency == 'M';
        f.monthsAllowed = open;
        f.initial = InitialSide(*m_facts, k);
        f.methods = MethodChoices(f.initial.method);
        (k == Kind::Book ? m_form.book : m_form.tax) = f;
    }
}

bool ValueChange::Cancel(const ValueChangeInput& input)
{
    // Closes at once when nothing differs from the form; otherwise only on Yes, with No as the
    // default answer.
    return !ValueChangeTyped(m_form, input) ||
           m_place.messages.question(kUnsavedDataQuestion, DefaultAnswer::No);
}

ValueChangeCheck ValueChange::Check(const ValueChangeInput& input)
{
    ValueChangeChecker checker(m_place, m_run, *m_facts, m_form);
    return checker.Check(input);
}

} // namespace vorn
