#pragma once

#include "common/Row.h"
#include "register/AssetCardRules.h"

#include <QString>
#include <optional>

namespace vorn {

class AssetCard;

namespace inputtext {
inline const QString kNotOnCard = QStringLiteral("Pole %1 nie występuje na karcie środka.");
inline const QString kCannotChange = QStringLiteral("Pole %1 nie może być zmienione.");
inline const QString kTaxSwitchedOff =
    QStringLiteral("Pole %1 należy do amortyzacji podatkowej, a środek jej nie ma "
                   "(POD_METODA_AMORT).");
inline const QString kComputed = QStringLiteral("Pole %1 jest wyliczane przez kartę środka: %2.");
inline const QString kTooLong = QStringLiteral("Tekst w polu %1 jest dłuższy niż %2 znaków.");
inline const QString kNotMoney =
    QStringLiteral("Kwota w polu %1 musi mieć najwyżej dwa miejsca po przecinku i nie może "
                   "przekraczać 999 999 999 999,99.");
inline const QString kControlCharacter =
    QStringLiteral("Tekst w polu %1 zawiera znak sterujący (podział wiersza, tabulację, znak "
                   "zmiany kierunku pisma).");
inline const QString kUnknownMethod = QStringLiteral("Nieznana metoda amortyzacji w polu %1: %2.");
inline const QString kOneOffNotOffered =
    QStringLiteral("Metoda jednorazowa nie jest dostępna dla środka, którego wartość "
                   "początkowa była zmieniana.");
inline const QString kUnknownFrequency =
    QStringLiteral("Nieznana częstotliwość odpisów w polu %1: %2.");
inline const QString kBadMonths = QStringLiteral("Pole %1 przyjmuje maskę miesięcy od 0 do 4095.");
inline const QString kBadFlag = QStringLiteral("Pole %1 przyjmuje \"T\" albo \"N\".");
inline const QString kBadMode = QStringLiteral("Pole %1 przyjmuje 0, 1 albo 2.");
inline const QString kOpeningKept =
    QStringLiteral("Rezygnacja z bilansu otwarcia nie została potwierdzona.");
} // namespace inputtext

// Columns of the register given from outside the window, by the command line or a file:
// each goes through the same control of the card as the user's typing, in the card's order,
// so every field reacts as on the screen. A value equal to the card's own changes nothing;
// the tax column follows POD_METODA_AMORT (a method switches it on, an empty one off); the
// columns the card only shows must agree with what it works out. The refusal of the card's
// rules (a field it does not let change, a value a field refuses), or none. Throws
// ValidationError for what the card cannot take at all: a column it lacks, an unknown code, a
// text longer than its column or holding a control character, an amount that is not a sum of
// money.
std::optional<CardRefusal> ApplyCardColumns(AssetCard& card, const Row& given);

} // namespace vorn
