#pragma once

#include "register/ClassificationSymbol.h"
#include "ui/register/CardPickers.h"

namespace vorn {

class Database;

// Plain lists to choose from where the tree windows are not at hand: the live places of use,
// the kinds and the classification symbols, each as a flat list of names.
class ListPickers : public CardPickers
{
public:
    ListPickers(Database& firm, Database* dictionaries, ClassificationTable table)
        : m_firm(firm), m_dictionaries(dictionaries), m_table(table)
    {
    }
    std::optional<qint64> choosePlace(QWidget* parent, qint64 current) override;
    std::optional<qint64> chooseKind(QWidget* parent, qint64 current) override;
    std::optional<QString> chooseSymbol(QWidget* parent, const QString& current) override;

private:
    Database& m_firm;
    Database* m_dictionaries;
    ClassificationTable m_table;
};

} // namespace vorn
