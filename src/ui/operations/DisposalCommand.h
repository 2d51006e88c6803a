#pragma once

#include "operations/Disposal.h"
#include "postings/OrderOffer.h"

#include <functional>
#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Likwidacja środka" of the current asset: the right and the checks, then the dialog
// "LIKWIDACJA" until it is confirmed or left, with the busy flag set all the while; the
// accounting order is offered as `orders` answers it. Refusals and failures are told; the
// lock "L" is released when the command ends. The outcome of the last confirmation, if any.
std::optional<DisposalOutcome> RunLiquidationCommand(Workplace& place, qint64 current,
                                                     QWidget* parent,
                                                     const OrderAnswers& orders = {});

// "Sprzedaż środka" of the current asset with the dialog "SPRZEDAŻ", likewise (lock "S").
std::optional<DisposalOutcome> RunSaleCommand(Workplace& place, qint64 current, QWidget* parent,
                                              const OrderAnswers& orders = {});

// Prints the liquidation document (F00011ST.ID) the user asked for in "LIKWIDACJA", after the
// accounting order's printout.
using LiquidationDocumentPrint = std::function<void(Workplace& place, qint64 document)>;

// Binds the main window's "Likwidacja środka" and "Sprzedaż środka" to the active asset
// browser's current asset. Without `printDocument` the liquidation document is not printed
// whatever the user chose.
void BindDisposalCommands(TfrmMainST& window, Session& session,
                          LiquidationDocumentPrint printDocument = {});

} // namespace vorn
