#pragma once

#include "register/ClassificationVersions.h"
#include "ui/register/CardPickers.h"
#include "ui/register/RegisterWindowEnv.h"

namespace vorn {

// The card's choices through the tree windows: "MIEJSCA UŻYTKOWANIA" for the place,
// "RODZAJE KSIĘGOWE" for the kind and "KLASYFIKACJA ŚRODKÓW TRWAŁYCH" for the symbol of the
// classification in force.
class TreePickers : public CardPickers
{
public:
    TreePickers(RegisterWindowEnv env, ClassificationTable version)
        : m_env(std::move(env)), m_version(version)
    {
    }
    std::optional<qint64> choosePlace(QWidget* parent, qint64 current) override;
    std::optional<qint64> chooseKind(QWidget* parent, qint64 current) override;
    std::optional<QString> chooseSymbol(QWidget* parent, const QString& current) override;

private:
    RegisterWindowEnv m_env;
    ClassificationTable m_version;
};

} // namespace vorn
