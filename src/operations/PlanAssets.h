#pragma once

#include "common/Row.h"
#include "depreciation/AssetEvents.h"
#include "depreciation/KindParameters.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

class Database;

// One kind's values of an asset that a plan and its event are made of.
struct PlanKindValues
{
    KindParameters parameters;
    double initialValue = 0;      // WARTOSC_POCZ / POD_WARTOSC_POCZ
    double accumulatedBefore = 0; // DOTYCHCZAS_UMORZ / POD_DOT_UMORZ
};

// What the annual plans read of an asset: its name, both kinds' values and its events, as
// stored when the plans were made.
struct PlanAsset
{
    qint64 id = 0;
    QString name;            // OKRESLENIE
    QString inventoryNumber; // NUMER_EWID
    bool hasTax = false;     // POD_METODA_AMORT not empty
    PlanKindValues book;
    PlanKindValues tax;
    AssetEvents events;

    const PlanKindValues& kind(Kind k) const { return k == Kind::Book ? book : tax; }
};

// One asset as an operation holds it (its values maybe not yet stored), with its events.
PlanAsset PlanAssetFromRow(const Row& row, const QList<Row>& events);

// The assets named that are in the register, in identifier order, each with its events. Read
// a few hundred assets at a time, whatever their number.
QList<PlanAsset> ReadPlanAssets(Database& firm, const QList<qint64>& ids);

// Statements over a list of identifiers ("ID IN (...)") are run over parts of the list no
// longer than this, each identifier bound as a parameter.
constexpr int kIdBatch = 500;

// The identifiers as bound parameters of one "IN (...)" list: ":i0,:i1,...".
QString IdParameters(const QList<qint64>& ids, QVariantMap* params);
// A condition that holds for every identifier of `ids` in `column`: their list,
// or their range when they lie close together; the rows read then include those between.
QString IdCondition(const QString& column, const QList<qint64>& ids, QVariantMap* params);

} // namespace vorn
