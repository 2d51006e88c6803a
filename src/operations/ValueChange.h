#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
#include "operations/ValueChangeForm.h"
#include "postings/AccountingOrders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

class RowSet;
struct PlanYear;
struct Workplace;

// Whether a kind's one-off write-off is still to be made, so that it follows the new value.
struct OneOffStatus
{
    bool writeOffsEver = false;  // a write-off of the kind at any date
    bool planBeforeYear = false; // a plan of the kind dated before the working year
    bool yearDone = false;       // the kind's year is done
};

// The asset's columns the change sets: both values by the amount, what the dialog let the
// user change (method, rate, coefficient, frequency, months), the one-off amount in
// proportion to the new value while it is still to be made, and the starts the user agreed
// to move.
Row ValueChangeAssetChanges(const Row& stored, const ValueChangeCheck& check,
                            const ValueChangeForm& form, const OneOffStatus& book,
                            const OneOffStatus& tax);

// Whether a decrease takes all the kind's value left to depreciate: for monthly and
// quarterly plans less what the plan gives the months before the change.
bool UsesUpRemaining(double remaining, double plannedBefore, char frequency, double amount);

struct ValueChangeOutcome
{
    bool saved = false;
    ValueChangeField focus = ValueChangeField::None;
    qint64 event = 0; // the change's event, once saved
    std::optional<IssuedOrder> order;
};

// The change of initial value of the asset the user works on ("Zmiana wartości
// początkowej"): right 16, the shared check and lock "Z", the dialog's form and the checks of
// its confirmation in their order, the first failure told.
class ValueChange
{
public:
    explicit ValueChange(Workplace& place);

    bool Begin(qint64 asset);
    const ValueChangeForm& form() const { return m_form; }
    const AssetFacts& facts() const { return *m_facts; }

    // The checks of the confirmation; questions are asked through the workplace's messages.
    ValueChangeCheck Check(const ValueChangeInput& input);
    // The checks, then the asset's new values, its event, the plans of the year rewritten
    // (or determined when the year has none), the accounting order offered; one save.
    ValueChangeOutcome Confirm(const ValueChangeInput& input);
    // Whether the dialog may close without saving: at once when nothing was typed, otherwise
    // on Yes to "Niezapisane dane. Czy chcesz kontynuować wyjście?".
    bool Cancel(const ValueChangeInput& input);

    OperationRun& run() { return m_run; }

private:
    void fillForm();
    OneOffStatus oneOffStatus(Kind k) const;
    bool usesUpRemaining(Kind k, const ValueChangeCheck& check) const;
    bool replan(const ValueChangeCheck& check, const Row& edited, const Row& event,
                const PlanYear& year, const QList<Row>& storedEvents, RowSet& events,
                RowSet& planRows, RowSet& snapshots);

    Workplace& m_place;
    OperationRun m_run;
    std::optional<AssetFacts> m_facts;
    ValueChangeForm m_form;
};

} // namespace vorn
