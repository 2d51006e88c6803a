#pragma once

#include <QString>

class QComboBox;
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

// "Przyczyna wykreślenia :" for the control file JPK_ST_KR: the reasons with their names
// (the register's list), nothing chosen first; the chosen code is the item's data.
QComboBox* RemovalReasonField();

// Puts the focus on the field a refusal names.
void FocusField(QWidget* field);

} // namespace vorn
