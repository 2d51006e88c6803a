#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "register/CardFields.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

// Texts of the asset card.
namespace cardtext {
inline const QString kNameMissing = QStringLiteral("Musisz podać określenie środka.");
inline const QString kBadDate = QStringLiteral("Błędna data.");
inline const QString kPurchaseAfterYear =
    QStringLiteral("Data nabycia środka przekracza datę końca wybranego roku obrachunkowego.");
inline const QString kNumberMissing = QStringLiteral("Musisz podać numer ewidencyjny środka.");
inline const QString kNumberNotUnique = QStringLiteral("Numer ewidencyjny musi być unikalny.");
inline const QString kAnalyticMissing = QStringLiteral("Musisz podać numer analityki środka.");
inline const QString kQuantityMissing = QStringLiteral("Musisz podać ilość egzemplarzy środka.");
inline const QString kAcceptedBeforePurchase =
    QStringLiteral("Data przyjęcia środka poprzedza datę nabycia.");
inline const QString kInitialValueMissing =
    QStringLiteral("Musisz podać wartość początkową środka.");
inline const QString kRateMissing = QStringLiteral("Musisz podać stawkę amortyzacji środka.");
inline const QString kCoefficientMissing =
    QStringLiteral("Musisz podać współczynnik modyfikujący.");
inline const QString kTaxStartTooEarly =
    QStringLiteral("Rozpoczęcie amortyzacji podatkowej nie może nastąpić wcześniej\r\nniż jeden "
                   "miesiąc po przyjęciu środka.");
inline const QString kOneOffWithOpeningBalance =
    QStringLiteral("Odpis początkowy 30% dotyczy jedynie nowo nabytych środków.\r\nEdytowany "
                   "środek posiada bilans otwarcia.");
inline const QString kOneOffAboveValue =
    QStringLiteral("Kwota odpisu początkowego 30% przekracza wartość środka.");
inline const QString kOneOffNegative =
    QStringLiteral("Kwota odpisu początkowego 30% nie może być ujemna.");
inline const QString kOneOffForOneOffMethod =
    QStringLiteral("Odpis początkowy 30% nie dotyczy środków\r\namortyzowanych jednorazową metodą "
                   "amortyzacji.");
inline const QString kOpeningAboveValue =
    QStringLiteral("Suma kwot bilansu otwarcia przekracza wartość zaktualizowaną środka.");
inline const QString kOpeningNotEqualValue =
    QStringLiteral("Suma kwot bilansu otwarcia musi być równa wartości zaktualizowanej środka.");
inline const QString kCurrentNotInitial =
    QStringLiteral("Zaktualizowana wartość początkowa środka nieprzyjętego do programu musi być "
                   "równa wartości początkowej.");
inline const QString kUsedByAnother =
    QStringLiteral("Dane środka są używane przez innego użytkownika.");
inline const QString kSoldOrLiquidated =
    QStringLiteral("Środek został sprzedany lub zlikwidowany.");
inline const QString kRateNotPositive = QStringLiteral("Stawka amortyzacji musi być dodatnia.");
inline const QString kSaveFailed = QStringLiteral("Błąd podczas zapisu danych.");
inline const QString kNoSuchAsset = QStringLiteral("Nie ma środka o numerze %1.");
inline const QString kNoSuchPlace = QStringLiteral("Nie ma miejsca użytkowania o numerze %1.");
inline const QString kNoSuchKind = QStringLiteral("Nie ma rodzaju środka o numerze %1.");
inline const QString kNoSuchGroup = QStringLiteral("Nie ma grupy o numerze %1.");
inline const QString kNewCaption = QStringLiteral("WPROWADZANIE");
inline const QString kEditSuffix = QStringLiteral(" - [EDYCJA]");
inline const QString kViewSuffix = QStringLiteral(" - [PRZEGLĄD]");
} // namespace cardtext

// The texts that name the depreciation kind ("księgowej" / "podatkowej").
struct CardKindTexts
{
    QString startBeforeRealStart;
    QString startOutsideYears;
    QString startNotFirstMonth;
    QString startInClosedMonth;
    QString startBeforeEvents;
    QString startBeforeAcceptance; // an accepted asset: the start precedes DATA_PRZYJ
    QString acceptanceAfterStart;  // DATA_PRZYJ after the start
    QString monthsMissing;
    QString oneOffNoMonth;
    QString negativeRate;
    QString coefficientNotPositive;
    QString productAbove100;
    QString initialValueNotPositive;
    QString dropOpeningQuestion;
    QString globalPlanParametersMissing;

    static const CardKindTexts& of(Kind kind);
};

// Which controls of the card can be edited, decided when the card opens from the asset's
// state: new or entered, accepted, planned in the working year, fully depreciated.
struct KindAccess
{
    bool parameters = true; // method, rate, coefficient, frequency, months, initial write-off
    bool startDates = true; // both start dates
    bool values = true;     // initial and current value
};

struct CardAccess
{
    bool readOnly = false;
    bool accepted = false;      // the asset has events: registration data is fixed
    bool registration = true;   // the fields of the first tab
    bool classification = true; // KRST
    bool place = true;          // the places button
    bool kindButton = true;     // the kinds button
    bool taxSwitch = true;      // "Amortyzacja Podatkowa"
    bool openingBalance = true; // both "Bilans Otwarcia" boxes
    bool oneOffMethod = true;   // "Jednorazowa" offered in the method lists
    KindAccess book, tax;
    bool yearPlanTab = false;
    bool eventsTab = false;

    const KindAccess& of(Kind kind) const { return kind == Kind::Book ? book : tax; }
    // Nothing can be edited.
    static CardAccess none();
};

// The values being edited: the register row and the tax switch. The check boxes of the
// opening balance are BOB and BOP, the month boxes the masks, the lists their columns.
struct CardState
{
    Row asset;
    bool taxOn = false;
};

// Whether the control of a column can be edited in this state: the opening access narrowed
// by the choices made since (a one-off method fixes its rate and coefficient, the months
// belong to the monthly frequency, the opening amounts to their check box, the initial
// write-off amount to its mode, the tax column to its switch).
bool FieldEnabled(const CardState& state, const CardAccess& access, const QString& column);

// What the save check reads besides the card: the working year, the firm's years, the
// asset's events and its stored row, and who else uses an inventory number.
struct CardFacts
{
    FiscalYearContext year;
    QList<FiscalYearRow> fiscalYears;
    QList<Row> events; // F00007ST of the asset in ID order; none for a new asset
    Row stored;        // the asset as read; empty for a new asset
    std::function<bool(const QString& number)> numberTaken; // by another asset
};

// A refusal of the card: its message and the field (a column of the register) that gets the
// focus, on its tab.
struct CardRefusal
{
    QString message;
    QString field;
    CardTab tab = CardTab::Registration;
};

// The whole check of "&Zapisz", in its order; the first failure, or none.
std::optional<CardRefusal> CheckCard(const CardState& state, const CardAccess& access,
                                     const CardFacts& facts);

// The check before a kind's whole-life plan is computed on the card; the first failure, or none.
std::optional<CardRefusal> GlobalPlanRefusal(const CardState& state, const CardAccess& access,
                                             const CardFacts& facts, Kind kind);

// A value of the card's amounts and rates as it is entered (typed, given on the command line,
// read from a file): an amount the register can hold, in whole grosze and not negative; a
// rate not negative; and, for an asset not yet accepted, a current value equal to the initial
// value of its kind. The refusal, or none; other columns and empty values pass.
std::optional<QString> EnteredValueRefusal(const Row& asset, const QString& column, bool accepted);

// A coefficient left empty, or one that rounds (half to even) to 0 or less, becomes 1.
QVariant CoefficientOnLeave(const QVariant& value);

// The opening-balance amounts of a kind: each not negative, their sum not above the current
// value, and for the one-off method equal to it (to the grosz). The refusal, or none.
std::optional<QString> OpeningBalanceRefusal(const Row& asset, Kind kind);

// Whether the kind's first fiscal year (the one holding the start in the program) has a month
// of depreciation: monthly, a chosen month from the start to that year's end; quarterly,
// the start lies in a defined year; yearly, always.
bool FirstYearHasDepreciationMonth(const Row& asset, Kind kind,
                                   const QList<FiscalYearRow>& fiscalYears);

// "Przelicz": the greater of 30 % of the current value and the first year's write-off by the
// kind's method, at most the current value, rounded to the grosz.
double InitialWriteOffAmount(const Row& asset, Kind kind, const QList<FiscalYearRow>& fiscalYears);
// The refusal of "Przelicz" for the kind, or none.
std::optional<QString> InitialWriteOffRefusal(const Row& asset, Kind kind,
                                              const QList<FiscalYearRow>& fiscalYears);

} // namespace vorn
