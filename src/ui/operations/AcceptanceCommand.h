#pragma once

#include "postings/AccountingOrders.h"

#include <QList>
#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Przyjęcie środka trwałego do programu": with marked assets the date dialog and then the
// list of them, otherwise the dialog of the current asset; the accounting order is offered as
// the answers say. Refusals and failures are told; nothing is left locked. The order saved
// with the acceptance, if one was.
std::optional<IssuedOrder> RunAcceptanceCommand(Workplace& place, qint64 current,
                                                const QList<qint64>& marked, QWidget* parent,
                                                const OrderAnswers& orders = {});

// Binds the operation commands of the main window to the active asset browser.
void BindOperationCommands(TfrmMainST& window, Session& session);

} // namespace vorn
