#include "store/IdLists.h"

#include <QStringList>
#include <algorithm>

namespace vorn {

QString IdParameters(const QList<qint64>& ids, QVariantMap* params)
{
    QStringList names;
    names.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString name = QStringLiteral("i%1").arg(i);
        names << QLatin1Char(':') + name;
        params->insert(name, ids.at(i));
    }
    return names.join(QLatin1Char(','));
}

QString IdCondition(const QString& column, const QList<qint64>& ids, QVariantMap* params)
{
    // Identifiers close together (a whole register, a run of marked assets) are read as
    // their range and the others left out after reading; a long list of parameters costs
    // the database more than the few rows between them.
    if (ids.isEmpty())
        return QStringLiteral("1 = 0");
    const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
    if (*hi - *lo < 2 * qint64(ids.size())) {
        params->insert(QStringLiteral("lo"), *lo);
        params->insert(QStringLiteral("hi"), *hi);
        return column + QStringLiteral(" BETWEEN :lo AND :hi");
    }
    return column + QStringLiteral(" IN (") + IdParameters(ids, params) + QLatin1Char(')');
}

QList<qint64> InIdOrder(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace vorn
