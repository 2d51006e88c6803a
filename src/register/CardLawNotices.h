#pragma once

#include "common/Row.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class UserMessages;

// The notices of the corporate income tax act (ustawa o CIT) that the asset card gives when it
// is saved. None of them refuses: the act lets a firm raise the rates of the Wykaz, use
// individual rates, and some taxpayers write off more at once, so the user is told the rule
// and decides.
namespace lawtext {
inline const QString kRateAboveTable =
    QStringLiteral("Stawka amortyzacji %1 %2% przekracza stawkę %3% z Wykazu stawek "
                   "amortyzacyjnych dla symbolu KŚT %4 (art. 16i ust. 1 ustawy o CIT). Wyższą "
                   "stawkę dopuszczają jej podwyższenie (art. 16i ust. 2 ustawy o CIT) i stawki "
                   "indywidualne (art. 16j ustawy o CIT).");
inline const QString kDegressiveBuilding =
    QStringLiteral("Metoda degresywna nie dotyczy budynków i budowli (art. 16k ustawy o CIT).");
inline const QString kDegressiveCar =
    QStringLiteral("Metoda degresywna nie dotyczy samochodów osobowych (art. 16k ustawy o CIT).");
inline const QString kOneOffAboveLimit =
    QStringLiteral("Jednorazowy odpis amortyzacyjny dotyczy środków o wartości początkowej do "
                   "10 000 zł (art. 16d ust. 1 ustawy o CIT); wartość początkowa środka wynosi "
                   "%1 zł.");
inline const QString kSaveAnyway = QStringLiteral("Czy mimo to zapisać środek?");
} // namespace lawtext

// The low-value limit: an asset of an initial value up to it may be written off at once.
inline constexpr double kLowValueLimit = 10000.0;

// One notice: its text and the field of the card it concerns.
struct LawNotice
{
    QString text;
    QString field;

    bool operator==(const LawNotice&) const = default;
};

// The notices an asset calls for, book column first, each told once: a rate above the maximum
// rate of its KŚT symbol (maxRate, none when the symbol has none), the degressive method for
// a building or structure (KŚT groups 1 and 2) or a passenger car (KŚT 741), the one-off
// method above the low-value limit. The tax column counts only while taxOn.
QList<LawNotice> LawNotices(const Row& asset, bool taxOn, std::optional<double> maxRate);

// Asks, as Yes/No questions, the notices that hold now and did not hold before (for the asset
// as it was stored, when it was): the first declined, or none when each was confirmed.
std::optional<LawNotice> ConfirmLawNotices(UserMessages& messages, const QList<LawNotice>& now,
                                           const QList<LawNotice>& before);

} // namespace vorn
