#pragma once

#include "operations/ValueChange.h"
#include "postings/OrderOffer.h"

#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Zmiana wartości początkowej" of the current asset: the right and the checks, then the
// dialog "ZMIANA WARTOŚCI POCZĄTKOWEJ" until it is confirmed or left; the accounting order is
// offered as `orders` answers it. Refusals and failures are told; nothing is left locked.
// The outcome of the last confirmation (saved, with its order), if there was one.
std::optional<ValueChangeOutcome> RunValueChangeCommand(Workplace& place, qint64 current,
                                                        QWidget* parent,
                                                        const OrderAnswers& orders = {});

// Binds the main window's "Zmiana wartości początkowej" to the active asset browser.
void BindValueChangeCommand(TfrmMainST& window, Session& session);

} // namespace vorn
