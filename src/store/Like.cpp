/*
 * Puts a backslash before each backslash, "%" and "_" (the escape kLikeEscape names), then adds
 * wildcards: "50%" with Prefix gives "50\%%".
 */
#include "store/Like.h"

namespace vorn {

QString LikePattern(const QString& typed, LikeMatch match)
{
    QString pattern;
    pattern.reserve(typed.size() + 2);
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    switch (match) {
    case LikeMatch::Whole:
        return pattern;
    case LikeMatch::Prefix:
        return pattern + QLatin1Char('%');
    case LikeMatch::Contains:
        return QLatin1Char('%') + pattern + QLatin1Char('%');
    }
    // Reached only with a value outside LikeMatch.
    return pattern;
}

} // namespace vorn
