#pragma once

#include "depreciation/KindParameters.h"
#include "register/RecordRights.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

// Changing the classification symbol of an asset already accepted.
constexpr int kRightClassifyAccepted = 74;

// The tabs of the asset card, in their order.
enum class CardTab
{
    Registration, // "Dane ewidencyjne"
    Depreciation, // "Amortyzacja"
    YearPlan,     // "Roczny plan amortyzacji"
    Events        // "Wydarzenia"
};

// Every column of one depreciation kind that the card shows; the tax twins carry "POD_".
struct CardKindColumns
{
    Kind kind;
    QString realStart;     // POCZ_AMORT_R: the real start of depreciation
    QString start;         // POCZ_AMORTYZACJI: the start kept by this program
    QString initialValue;  // WARTOSC_POCZ
    QString currentValue;  // WART_ZAKT
    QString method;        // METODA_AMORT
    QString rate;          // STAWKA
    QString coefficient;   // WSPOLCZYNNIK
    QString accumulated;   // DOTYCHCZAS_UMORZ: before revaluations
    QString revalued;      // ZAKTUAL_UMORZ: after revaluations
    QString openingFlag;   // BOB
    QString openingAmount; // KWOTABOB
    QString relief;        // ULGA
    QString writeDowns;    // ODPISY_AKT
    QString oneOffMode;    // ODPIS_JEDN_TRYB
    QString oneOffAmount;  // ODPIS_JEDN
    QString frequency;     // CZESTOTL_ODPISOW
    QString months;        // MIESIACE_UZYTK

    static const CardKindColumns& of(Kind kind);
};

// How a column is edited on the card.
enum class CardControl
{
    Text,
    Date,
    Amount,
    Number,      // rate, coefficient
    Integer,     // quantity
    Symbol,      // KRST, typed or chosen from the classification
    Place,       // chosen from the places of use
    KindOfAsset, // chosen from the kinds
    Method,      // the list of methods
    Frequency,   // the radio group
    Months,      // the twelve check boxes
    OpeningFlag, // the check box "Bilans Otwarcia"
    OneOffMode,  // the list "Odpis początkowy 30% :"
    Computed     // shown only: accumulated depreciation, write-downs, KST_VER, RODZ
};

struct CardField
{
    QString column;
    CardControl control;
    CardTab tab;
    std::optional<Kind> kind; // the depreciation kind of a column of the second tab
};

// The card's fields in the order the user meets them: the registration tab, the book column,
// the tax column, then the fields the card only shows. Input from files and the command line
// is applied in this order, so that each field's reaction sees the fields before it.
const QList<CardField>& CardFieldOrder();
// The field of a column; none for a column of the register that the card does not show.
std::optional<CardField> CardFieldOf(const QString& column);

// The months of use: all twelve.
constexpr int kAllMonths = 4095;

} // namespace vorn
