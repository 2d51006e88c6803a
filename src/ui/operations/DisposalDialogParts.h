#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace vorn {

struct AssetFacts;
class DateField;

// The frame "Środek trwały" at the top of the liquidation and sale dialogs: the asset's name
// and inventory number.
QGroupBox* DisposedAssetBox(const AssetFacts& facts);

// A text shown in a sunken panel, wide enough for a document number.
QLabel* ShownText(const QString& name);

// The date field of a disposal dialog with its calendar.
DateField* DisposalDateField(const QString& calendarTitle);

// Puts the focus on the field a refusal names.
void FocusField(QWidget* field);

} // namespace vorn
