#pragma once

#include "postings/AccountingOrders.h"
#include "postings/OrderOffer.h"

#include <QList>

class QWidget;

namespace vorn {

class Session;
class TfrmMainST;
struct Workplace;

// "Umorzenie miesięczne": the checks of the marked assets (or the current one), the date
// "UMORZENIE MIESIĘCZNE", then the list "UMORZENIA ŚRODKÓW", each confirmation offering its
// accounting order as `orders` answers it; the orders saved go to `issued`. True when a
// write-off was saved.
bool RunMonthlyWriteOff(Workplace& place, qint64 current, const QList<qint64>& marked,
                        QWidget* parent, const OrderAnswers& orders = {},
                        QList<IssuedOrder>* issued = nullptr);

// Binds the main window's "Umorzenie miesięczne" to the active asset browser.
void BindWriteOffCommand(TfrmMainST& window, Session& session);

} // namespace vorn
