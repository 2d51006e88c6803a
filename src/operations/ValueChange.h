#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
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

namespace valuechange {
inline const QString kNothingChanged =
    QStringLiteral("Nie zmieniono żadnego z parametrów zmiany wartości.");
inline const QString kBeforeAcceptanceMonth = QStringLiteral(
    "Zmiana wartości nie może nastąpić wcześniej\r\nniż w miesiącu przyjęcia środka.");
inline const QString kLaterEvents =
    QStringLiteral("Data zmiany wartości poprzedza daty kolejnych wydarzeń.");
inline const QString kBothKindsWithoutPlans =
    QStringLiteral("Przy braku planów amortyzacji na dany rok obrachunkowy\r\nnależy zmienić "
                   "parametry obu rodzajów amortyzacji.");
inline const QString kAfterFirstMonth =
    QStringLiteral("Data zmiany wartości przekracza datę końca\r\npierwszego miesiąca wybranego "
                   "roku obrachunkowego.");
inline const QString kAfterNextWriteOff =
    QStringLiteral("Data zmiany wartości przekracza datę kolejnego planowanego umorzenia.");
inline const QString kBeforeAcceptance =
    QStringLiteral("Data zmiany wartości poprzedza datę przyjęcia środka do użytkowania.");
} // namespace valuechange

// One kind's column of the dialog "Zmiana wartości początkowej".
struct ValueChangeColumn
{
    double amount = 0; // signed: added to the initial and the updated value
    QString method;    // as shown or typed
    QString rate;
    QString coefficient;
    bool fromNextMonth = false; // "Następny miesiąc amortyzacji" instead of "Miesiąc zmiany"
    QChar frequency;            // 'M', 'K' or 'R' when the kind's frequency may be chosen
    int months = 4095;          // depreciation months, bit n-1 for month n
};

struct ValueChangeInput
{
    QDate date;
    ValueChangeColumn book;
    ValueChangeColumn tax;
    const ValueChangeColumn& side(Kind k) const { return k == Kind::Book ? book : tax; }
    ValueChangeColumn& side(Kind k) { return k == Kind::Book ? book : tax; }
};

// What the dialog offers for one kind when it opens.
struct ValueChangeKindForm
{
    bool enabled = false;          // the tax column only for an asset with tax depreciation
    bool rateEditable = false;     // method, rate and coefficient: only with a rate
    bool nextMonthEnabled = false; // monthly, not one-off, not fully depreciated
    bool monthsAllowed = false;    // frequency and depreciation months may be chosen
    QStringList methods;           // the method codes offered, the asset's own among them
    ValueChangeColumn initial;     // the texts shown first, to tell what was changed
};

struct ValueChangeForm
{
    QDate proposedDate;
    ValueChangeKindForm book;
    ValueChangeKindForm tax;
    const ValueChangeKindForm& kind(Kind k) const { return k == Kind::Book ? book : tax; }
};

// Whether the dialog holds anything the user typed or chose beyond what it showed first:
// another date, an amount, a method, rate or coefficient, the first month after the change,
// the frequency or the months, each only where the form lets the user change it.
bool ValueChangeTyped(const ValueChangeForm& form, const ValueChangeInput& input);

// Where the dialog puts the focus after a refusal.
enum class ValueChangeField
{
    None,
    Date,
    BookAmount,
    TaxAmount,
};

// The outcome of the dialog's checks: passed or not, and what the user's answers decided.
struct ValueChangeCheck
{
    bool passed = false;
    ValueChangeField focus = ValueChangeField::None;
    bool bookChanged = false;
    bool taxChanged = false;
    ValueChangeInput input; // with the first month moved on the user's answer
    Row startChanges;       // POCZ_AMORTYZACJI / POD_POCZ_AMORT moved to the date
};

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
