#pragma once

#include "postings/AccountingOrders.h"

#include <QList>
#include <optional>

class QWidget;

namespace vorn {

struct Workplace;

// "&PK" of the events browser: the order of the marked events, or of the current one without
// marks, through "POLECENIE KSIĘGOWANIA" over `parent`; saved on its own. Refusals are told.
// The order saved, if one was: the caller prints it when its print box was checked
// (ShowOrderPrintout) and reads its lists again.
std::optional<IssuedOrder> RunEventsOrder(Workplace& place, const QList<qint64>& marked,
                                          std::optional<qint64> current, QWidget* parent);

} // namespace vorn
