/*
 * Applies a set of register columns to an AssetCard as if the user had typed them field by field,
 * so callers without the window go through the card's own reactions and checks. ApplyCardColumns
 * first validates every given column. It then feeds the changed ones to applyField in
 * CardFieldOrder, deciding the tax switch before the first tax field. Finally it requires the
 * computed columns to match what the card worked out. Bad input throws ValidationError; a field
 * the card refuses ends the run with a CardRefusal naming the field and its tab.
 */
#include "register/AssetCardInput.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "common/TextChecks.h"
#include "register/AssetCard.h"
#include "store/TableDef.h"
#include "store/Tables.h"

namespace vorn {

namespace {

bool sameValue(const QVariant& given, const QVariant& held, CardControl control)
{
    const bool amount = control == CardControl::Amount || control == CardControl::Number ||
                        control == CardControl::Computed;
    if (given.isNull() || !given.isValid())
        return held.isNull() || !held.isValid() || held.toString().isEmpty() ||
               (amount && held.toDouble() == 0); // an empty amount is 0 on the card
    switch (control) {
    case CardControl::Amount:
    case CardControl::Number:
    case CardControl::Computed:
        if (given.typeId() == QMetaType::QString)
            return given.toString() == held.toString();
        return !held.isNull() &&
               RoundAmount(4, given.toDouble()) == RoundAmount(4, held.toDouble());
    case CardControl::Date:
        return given.toDate() == held.toDate();
    case CardControl::Integer:
    case CardControl::Place:
    case CardControl::KindOfAsset:
    case CardControl::Months:
    case CardControl::OneOffMode:
        // A null held value never matches here, so a given 0 against a null held integer counts as
        // a change.
        return !held.isNull() && given.toLongLong() == held.toLongLong();
    default:
        return given.toString() == held.toString();
    }
}

// Comparison for columns that have no card field, which may only repeat what the asset holds. A
// double on either side compares after RoundAmount to 4, a date on either side as dates, the rest
// as text.
bool sameStored(const QVariant& given, const QVariant& held)
{
    if (given.isNull() || !given.isValid())
        return held.isNull() || !held.isValid();
    if (given.typeId() == QMetaType::Double || held.typeId() == QMetaType::Double)
        return RoundAmount(4, given.toDouble()) == RoundAmount(4, held.toDouble());
    if (held.typeId() == QMetaType::QDate || given.typeId() == QMetaType::QDate)
        return given.toDate() == held.toDate();
    return given.toString() == held.toString();
}

QString code(const QVariant& value)
{
    // Codes match regardless of case and surrounding spaces: " l " becomes "L".
    return value.toString().trimmed().toUpper();
}

// One field of the card takes its value; the refusal, or none.
std::optional<QString> applyField(AssetCard& card, const CardField& f, const QVariant& value)
{
    const QString& column = f.column;
    // A tax-kind field while tax depreciation is off, or a field the card disables, is refused
    // rather than thrown.
    if (f.kind == Kind::Tax && !card.taxOn())
        return inputtext::kTaxSwitchedOff.arg(column);
    if (!card.enabled(column))
        return inputtext::kCannotChange.arg(column);
    switch (f.control) {
    case CardControl::Method: {
        // Only the first letter counts. A letter outside the three methods is bad input and
        // throws; a method the card does not offer, such as one-off once the initial value
        // changed, is a refusal.
        const QString c = code(value).left(1);
        if (c != QString(kMethodLinear) && c != QString(kMethodDegressive) &&
            c != QString(kMethodOneOff))
            throw ValidationError(inputtext::kUnknownMethod.arg(column, value.toString()));
        if (!card.methodCodes().contains(c))
            return inputtext::kOneOffNotOffered;
        card.setMethod(*f.kind, c);
        return std::nullopt;
    }
    case CardControl::Frequency: {
        const QString c = code(value).left(1);
        if (c != QString(kMonthly) && c != QString(kQuarterly) && c != QString(kYearly))
            throw ValidationError(inputtext::kUnknownFrequency.arg(column, value.toString()));
        card.setFrequency(*f.kind, c);
        return std::nullopt;
    }
    case CardControl::Months: {
        bool ok = false;
        const int mask = value.toString().toInt(&ok);
        // The mask is accepted from 0 up to kAllMonths inclusive.
        if (!ok || mask < 0 || mask > kAllMonths)
            throw ValidationError(inputtext::kBadMonths.arg(column));
        card.setMonths(*f.kind, mask);
        return std::nullopt;
    }
    case CardControl::OpeningFlag: {
        const QString c = code(value);
        if (c != QLatin1String("T") && c != QLatin1String("N"))
            throw ValidationError(inputtext::kBadFlag.arg(column));
        // setOpeningBalance returns false when the user, asked about unchecking, keeps the opening
        // balance; that becomes a refusal.
        if (!card.setOpeningBalance(*f.kind, c == QLatin1String("T")))
            return inputtext::kOpeningKept;
        return std::nullopt;
    }
    case CardControl::OneOffMode: {
        bool ok = false;
        const int mode = value.toString().toInt(&ok);
        if (!ok || mode < 0 || mode > 2)
            throw ValidationError(inputtext::kBadMode.arg(column));
        card.setOneOffMode(*f.kind, mode);
        return std::nullopt;
    }
    case CardControl::Place:
        card.choosePlace(value.toLongLong());
        return std::nullopt;
    case CardControl::KindOfAsset:
        card.chooseKind(value.toLongLong());
        return std::nullopt;
    case CardControl::Symbol:
        return card.chooseSymbol(value.toString().trimmed());
    default:
        // Every other control goes through set and then leave, in the order of typing and then
        // leaving the field, so the field's reaction runs.
        card.set(column, value);
        return card.leave(column);
    }
}

// What no field of the card could hold as typed: a text longer than its column or broken by
// a control character, an amount that is not a sum of money.
void checkValue(const QString& column, const QVariant& value)
{
    const ColumnDef* def = FindTable(tables::Assets)->column(column);
    // Unknown columns and null values pass here; the caller throws for an unknown column.
    if (!def || value.isNull())
        return;
    if (def->type == ColumnType::Text && value.toString().size() > def->length)
        throw ValidationError(inputtext::kTooLong.arg(column).arg(def->length));
    if (def->type == ColumnType::Text && !IsPlainLine(value.toString()))
        throw ValidationError(inputtext::kControlCharacter.arg(column));
    const std::optional<CardField> field = CardFieldOf(column);
    if (field && field->control == CardControl::Amount && !IsMoney(value.toDouble()))
        throw ValidationError(inputtext::kNotMoney.arg(column));
}

CardRefusal refusalOf(const QString& message, const QString& column)
{
    const auto field = CardFieldOf(column);
    // A column with no card field is reported on the Registration tab.
    return {message, column, field ? field->tab : CardTab::Registration};
}

} // namespace

std::optional<CardRefusal> ApplyCardColumns(AssetCard& card, const Row& given)
{
    const TableDef* assets = FindTable(tables::Assets);
    // Every given column is checked before any is applied, so bad input throws before the card
    // changes.
    for (const QString& column : given.columns()) {
        if (!assets->column(column))
            throw ValidationError(inputtext::kNotOnCard.arg(column));
        checkValue(column, given.value(column));
        // A column the card has no field for is accepted only when it repeats the value the asset
        // holds.
        if (!CardFieldOf(column) && !sameStored(given.value(column), card.asset().value(column)))
            throw ValidationError(inputtext::kNotOnCard.arg(column));
    }
    const QString taxMethod = QStringLiteral("POD_METODA_AMORT");
    bool taxDecided = false;
    for (const CardField& f : CardFieldOrder()) {
        // The tax switch is decided once, just before the first tax field, so tax fields given in
        // the same call meet the switch already set. A non-empty POD_METODA_AMORT switches it on,
        // an empty one off.
        if (f.kind == Kind::Tax && !taxDecided && given.has(taxMethod)) {
            taxDecided = true;
            const bool on = !given.str(taxMethod).trimmed().isEmpty();
            if (on != card.taxOn()) {
                if (!card.access().taxSwitch || card.readOnly())
                    return refusalOf(inputtext::kCannotChange.arg(taxMethod), taxMethod);
                card.setTaxOn(on);
            }
        }
        // Computed fields are not applied; they are compared after all inputs, once the card has
        // worked them out.
        if (!given.has(f.column) || f.control == CardControl::Computed)
            continue;
        const QVariant value = given.value(f.column);
        if (f.column == taxMethod && code(value).isEmpty())
            continue; // the switch above
        // Unchanged values are skipped, so repeating the current value of a disabled field is not
        // refused.
        if (sameValue(value, card.asset().value(f.column), f.control))
            continue;
        // The first refusal ends the run; fields applied before it stay set on the card.
        if (auto refusal = applyField(card, f, value))
            return refusalOf(*refusal, f.column);
    }
    // What the card only shows must be what it worked out.
    for (const CardField& f : CardFieldOrder()) {
        if (f.control != CardControl::Computed || !given.has(f.column))
            continue;
        const QVariant held = card.asset().value(f.column);
        // A given 100 against a held 100.00004 matches after rounding. On a mismatch the message
        // carries the held value, or an empty text when it is null.
        if (!sameValue(given.value(f.column), held, CardControl::Computed))
            return refusalOf(
                inputtext::kComputed.arg(f.column, held.isNull() ? QString() : held.toString()),
                f.column);
    }
    return std::nullopt;
}

} // namespace vorn
