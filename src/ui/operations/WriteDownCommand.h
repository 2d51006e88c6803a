#pragma once

#include "operations/WriteDown.h"

#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Odpis aktualizujący" or "Storno odpisu" of the current asset: the checks, then the dialog
// until it is confirmed or left. Refusals and failures are told; nothing is left locked. The
// outcome of the last confirmation, if there was one.
std::optional<WriteDownOutcome> RunWriteDownCommand(Workplace& place, qint64 current,
                                                    WriteDownMode mode, QWidget* parent);

// Binds the main window's "Odpis aktualizujący" and "Storno odpisu" to the active asset
// browser.
void BindWriteDownCommands(TfrmMainST& window, Session& session);

} // namespace vorn
