#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vorn {

// The windows the asset card opens to choose a place of use ("MIEJSCA UŻYTKOWANIA"), a kind
// (the same window retitled "RODZAJE KSIĘGOWE") and a classification symbol ("KLASYFIKACJA
// ŚRODKÓW TRWAŁYCH"). Each starts on the card's current value and gives the choice, or
// nothing when the user closed it without choosing.
class CardPickers
{
public:
    virtual ~CardPickers() = default;
    virtual std::optional<qint64> choosePlace(QWidget* parent, qint64 current) = 0;
    virtual std::optional<qint64> chooseKind(QWidget* parent, qint64 current) = 0;
    virtual std::optional<QString> chooseSymbol(QWidget* parent, const QString& current) = 0;
};

} // namespace vorn
