#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace vorn {

// Statements over a list of identifiers ("ID IN (...)") are run over parts of the list no
// longer than this, each identifier bound as a parameter.
constexpr int kIdBatch = 500;

// The identifiers as bound parameters of one "IN (...)" list: ":i0,:i1,...".
QString IdParameters(const QList<qint64>& ids, QVariantMap* params);
// A condition that holds for every identifier of `ids` in `column`: their list,
// or their range when they lie close together; the rows read then include those between.
QString IdCondition(const QString& column, const QList<qint64>& ids, QVariantMap* params);

// The identifiers in ascending order, each once.
QList<qint64> InIdOrder(QList<qint64> ids);

} // namespace vorn
