/*
 * Returns the footer note for a page position, then clears both flags, so only the first call
 * after a flag is set returns the text.
 */
#include "reports/PageText.h"

namespace vorn {

QString PageText(PagePosition& position)
{
    QString text;
    if (position.first && position.last)
        text = QStringLiteral("PIERWSZA I OSTATNIA STRONA WYDRUKU");
    else if (position.last)
        text = QStringLiteral("OSTATNIA STRONA WYDRUKU");
    else if (position.first)
        text = QStringLiteral("PIERWSZA STRONA WYDRUKU");
    position.first = false;
    position.last = false;
    return text;
}

} // namespace vorn
