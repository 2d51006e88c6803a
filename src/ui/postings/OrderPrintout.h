#pragma once

#include <QtGlobal>

namespace vorn {

class Database;
class TfrmMainST;
class TV2Preview1;

// "Wydruk polecenia księgowania" of the order in the preview, as a child window of the main
// window; nullptr (and "Błąd podczas tworzenia zestawienia.") when it cannot be made, for
// example when the order was deleted meanwhile.
TV2Preview1* ShowOrderPrintout(TfrmMainST& window, Database& firm, qint64 order);

} // namespace vorn
