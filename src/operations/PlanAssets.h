#pragma once

#include "common/Row.h"
#include "depreciation/AssetEvents.h"
#include "depreciation/KindParameters.h"
#include "store/IdLists.h"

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

} // namespace vorn
