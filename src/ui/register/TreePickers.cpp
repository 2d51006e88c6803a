/*
 * Opens the tree or classification window modally for one card choice and turns it into a result:
 * an accepted window gives its chosen key or symbol, and any other ending gives an empty result.
 */
#include "ui/register/TreePickers.h"

#include "ui/register/TfrmStawki.h"
#include "ui/register/TfrmWyborMiejsca.h"

namespace vorn {

namespace {

// Choosing a place and choosing a kind differ only in the window mode; the current key is passed
// as the window's start key.
std::optional<qint64> chooseNode(const RegisterWindowEnv& env, PlaceWindowMode mode,
                                 QWidget* parent, qint64 current)
{
    TfrmWyborMiejsca window(env, mode, current, parent);
    window.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // Only an accepted window returns its key, and chosenKey is itself an optional, so an accepted
    // window can still give no key.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.chosenKey();
}

} // namespace

std::optional<qint64> TreePickers::choosePlace(QWidget* parent, qint64 current)
{
    return chooseNode(m_env, PlaceWindowMode::CardPlace, parent, current);
}

std::optional<qint64> TreePickers::chooseKind(QWidget* parent, qint64 current)
{
    return chooseNode(m_env, PlaceWindowMode::CardKind, parent, current);
}

std::optional<QString> TreePickers::chooseSymbol(QWidget* parent, const QString& current)
{
    TfrmStawki window(m_env, m_version, ClassificationWindowMode::ChooseForCard, current, parent);
    window.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.chosenSymbol();
}

} // namespace vorn
