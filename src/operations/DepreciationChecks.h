#pragma once

#include <QList>

namespace vorn {

class OperationRun;

// Monthly depreciation of one asset: refused when locked by another user, liquidated, sold,
// not accepted, or when neither kind has anything left to write off this year. A refusal is
// shown in a box, or with `collect` listed after the asset's name with the asset in the
// run's error set. An asset that passes is locked with "U".
bool CheckDepreciationAsset(OperationRun& run, qint64 asset, bool collect);

// The same over marked assets, in ID order, with the progress box and the information
// window at the end. Gives the assets that passed.
QList<qint64> CheckDepreciationAssets(OperationRun& run, const QList<qint64>& marked);

// Whether an impairment write-down or its reversal may go on for the asset (after the shared
// check with "O" or "T" passed), and which kinds are closed to it. Each closed kind was told.
struct WriteDownGate
{
    bool go = false;
    bool bookBlocked = false;
    bool taxBlocked = false;
};
WriteDownGate WriteDownTest(OperationRun& run, qint64 asset);
WriteDownGate ReversalTest(OperationRun& run, qint64 asset);

} // namespace vorn
