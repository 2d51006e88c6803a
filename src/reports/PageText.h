#pragma once

#include <QString>

namespace vorn {

// Where a page stands in its printout, for the footer of every report. The report sets
// `first` when it starts and `last` once its summary has printed; each call consumes the
// flags it reports, so only the page that meets them shows the text.
struct PagePosition
{
    bool first = true;
    bool last = false;
};

// "PIERWSZA I OSTATNIA STRONA WYDRUKU", "PIERWSZA STRONA WYDRUKU", "OSTATNIA STRONA WYDRUKU"
// or an empty text.
QString PageText(PagePosition& position);

} // namespace vorn
