/*
 * Checks a name by first rejecting unpaired surrogates and then classifying each code point rather
 * than each UTF-16 unit, so characters outside the Basic Multilingual Plane are judged whole.
 */
#include "common/TextChecks.h"

#include <QList>
#include <QStringView>

namespace vorn {

bool IsPlainLine(const QString& text)
{
    if (!QStringView(text).isValidUtf16())
        return false;
    for (const uint c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace vorn
