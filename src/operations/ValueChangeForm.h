#pragma once

#include "depreciation/KindParameters.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vorn {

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

} // namespace vorn
