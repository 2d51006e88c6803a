#pragma once

#include <QList>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Przyjęcie środka trwałego do programu": with marked assets the date dialog and then the
// list of them, otherwise the dialog of the current asset. Refusals and failures are told;
// nothing is left locked.
void RunAcceptanceCommand(Workplace& place, qint64 current, const QList<qint64>& marked,
                          QWidget* parent);

// Binds the operation commands of the main window to the active asset browser.
void BindOperationCommands(TfrmMainST& window, Session& session);

} // namespace vorn
