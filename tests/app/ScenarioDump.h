#pragma once

#include <QString>

namespace vorn {
class Database;
}

namespace vorn::test {

// The firm's state as a scenario compares it: every asset with its code (and the date it was
// liquidated or sold), its accumulated fields, its acceptance document, its plan rows and its
// events, then the liquidation documents, then the accounting orders with their lines. Amounts are
// fixed two-decimal figures, dates "dd-mm-yyyy", in a stable order.
QString DumpFirm(Database& firm);

} // namespace vorn::test
