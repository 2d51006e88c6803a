#pragma once

class QWidget;

namespace vorn {

// What every dialog of the program shares: the dialog keys (Enter to the next field,
// Ctrl+Enter to "btnOK", Esc to "btnAnuluj", Up and Down, F12 to the grid) and the underlined
// label of the focused field. Called once from the dialog's constructor.
void PrepareDataEntryDialog(QWidget* dialog);

} // namespace vorn
