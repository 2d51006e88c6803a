/*
 * Installs the shared dialog keys and the focused-field label marker on one dialog.
 */
#include "ui/grid/DataEntryDialog.h"

#include "ui/grid/DialogKeys.h"
#include "ui/grid/FocusLabels.h"

namespace vorn {

void PrepareDataEntryDialog(QWidget* dialog)
{
    DialogKeys::install(dialog);
    FieldLabelMarker::install(dialog);
}

} // namespace vorn
