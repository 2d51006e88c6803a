#pragma once

#include "postings/AccountingOrders.h"

#include <QList>
#include <functional>
#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Przyjęcie środka trwałego do programu": with marked assets the date dialog and then the
// list of them, otherwise the dialog of the current asset; the accounting order is offered as
// the answers say. Refusals and failures are told; nothing is left locked. The order saved
// with the acceptance, if one was. `printDocument`, when given, is set to whether the current
// asset was accepted with "Drukuj dokument przyjęcia" ticked.
std::optional<IssuedOrder> RunAcceptanceCommand(Workplace& place, qint64 current,
                                                const QList<qint64>& marked, QWidget* parent,
                                                const OrderAnswers& orders = {},
                                                bool* printDocument = nullptr);

// Prints the acceptance document of the asset just accepted, after the accounting order's
// printout.
using AcceptanceDocumentPrint = std::function<void(Workplace& place, qint64 asset)>;

// Binds the operation commands of the main window to the active asset browser. Without
// `printDocument` the acceptance document is not printed whatever the user chose.
void BindOperationCommands(TfrmMainST& window, Session& session,
                           AcceptanceDocumentPrint printDocument = {});

} // namespace vorn
