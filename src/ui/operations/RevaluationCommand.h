#pragma once

#include "postings/AccountingOrders.h"

#include <QList>
#include <optional>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Aktualizacja wartości": the marked assets, or the current one when none is marked, through
// the shared check and then the window "AKTUALIZACJA WARTOŚCI"; the accounting order is
// offered as the answers say. Refusals and failures are told; nothing is left locked. The
// order saved with the revaluation, if one was.
std::optional<IssuedOrder> RunRevaluationCommand(Workplace& place, qint64 current,
                                                 const QList<qint64>& marked, QWidget* parent,
                                                 const OrderAnswers& orders = {});

// Binds "Aktualizacja wartości" of the main window to the active asset browser.
void BindRevaluationCommand(TfrmMainST& window, Session& session);

} // namespace vorn
