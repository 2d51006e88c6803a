/*
 * Scans the statement once for ":name" placeholders. Every match is counted, and each new name is
 * added to the list in the order it first appears. The set makes repeat checks cheap.
 */
#include "store/SqlParameters.h"

#include <QRegularExpression>
#include <QSet>

namespace vorn {

QStringList SqlParameterNames(const QString& sql, int* occurrences)
{
    // The lookbehind rejects a colon or word character before the colon, so "a::int" and "x:y"
    // give no name.
    static const QRegularExpression placeholder(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList names;
    QSet<QString> seen; // a list of identifiers binds hundreds of names
    int count = 0;
    for (auto m = placeholder.globalMatch(sql); m.hasNext();) {
        const QString name = m.next().captured(1);
        ++count;
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    if (occurrences)
        *occurrences = count;
    return names;
}

} // namespace vorn
