#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace vorn {

class AssetCard;
class UserMessages;

// The card's tab "Dane do JPK_ST_KR": what the tax office's control file needs of the asset
// and its register row does not hold. It shows the card's values and hands each choice to
// the card, which keeps the lists and the checks; a refused value is told and the field
// shows the card's value again.
class CardTaxFilePanel : public QWidget
{
    Q_OBJECT

public:
    CardTaxFilePanel(AssetCard& card, UserMessages& messages, QWidget* parent = nullptr);

    // The control of a column of AssetTaxFileColumns.
    QWidget* field(const QString& column) const { return m_fields.value(column); }
    // Re-reads the values from the card; nothing can be changed on a read-only card.
    void showCard();

private:
    QComboBox* choiceField(const QString& column);
    QLineEdit* lineField(const QString& column, int maxLength);
    void take(const QString& column, const QVariant& value);

    AssetCard& m_card;
    UserMessages& m_messages;
    QHash<QString, QWidget*> m_fields;
};

} // namespace vorn
