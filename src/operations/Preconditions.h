#pragma once

#include "common/OperationRights.h"
#include "store/IdLists.h"
#include "store/OperationLocks.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class OperationRun;
class Row;
struct AssetFacts;

// The shared precondition check of an operation on assets.
struct AssetCheck
{
    bool checkAcceptance = true;      // test whether the asset was accepted
    bool acceptanceOperation = false; // the operation accepts: an accepted asset is refused
    QChar code;                       // the operation's lock
    bool needsPlace = false;          // the operation needs a place of use
};

// An operation that starts with the shared check: its right, its check and, when it works
// on marked assets too, the caption of the progress box over them.
struct OperationKind
{
    int right = 0; // 0: none
    AssetCheck check;
    QString progressCaption; // empty: the current asset only
};

namespace operations {
inline const OperationKind Acceptance{OperationRight::Acceptance,
                                      {true, true, QLatin1Char('J'), false},
                                      QStringLiteral("Przyjęcie środków do programu")};
inline const OperationKind ValueChange{
    OperationRight::ValueChange, {true, false, QLatin1Char('Z'), false}, {}};
inline const OperationKind Revaluation{OperationRight::Revaluation,
                                       {true, false, QLatin1Char('A'), false},
                                       QStringLiteral("Aktualizacja wartości")};
inline const OperationKind Liquidation{
    OperationRight::Liquidation, {true, false, QLatin1Char('L'), false}, {}};
inline const OperationKind Sale{OperationRight::Sale, {true, false, QLatin1Char('S'), false}, {}};
inline const OperationKind PlaceChange{OperationRight::PlaceChange,
                                       {true, false, QLatin1Char('M'), true},
                                       QStringLiteral("Zmiana miejsca użytkowania")};
inline const OperationKind WriteDown{0, {true, false, QLatin1Char('O'), false}, {}};
inline const OperationKind WriteDownReversal{0, {true, false, QLatin1Char('T'), false}, {}};
} // namespace operations

// The asset the user works on: the first failing test is shown in a message box and the
// result is false; an asset that passes is locked with the check's code.
bool CheckCurrentAsset(OperationRun& run, qint64 asset, const AssetCheck& check);

// The marked assets, in ascending ID order: each refused asset gets one line (its name and
// the reason) and goes into the run's error set; assets not in the register are passed over.
// Those that pass are locked. With lines the information window "Wydarzenia" follows. Gives
// the assets that passed, in ID order.
QList<qint64> CheckMarkedAssets(OperationRun& run, const QList<qint64>& marked,
                                const AssetCheck& check, const QString& progressCaption);

// Deletion of marked assets: an accepted asset and an asset locked by another user are
// refused; the others are locked with "D". Gives the assets that passed.
QList<qint64> CheckDeletion(OperationRun& run, const QList<qint64>& marked);

// Marked assets are read before their locks are written together, and another workstation
// may end its operation on one and let its lock go in between (a liquidation saved meanwhile).
// Once the locks are written, an asset whose register row now differs from `judged` (its ID and
// what JudgedState gave when it was read) is read again and given to `refusal`: a line it
// gives refuses the asset (its lock goes with the run). Gives the assets that still pass.
using RefusalLine = std::function<std::optional<QString>(const AssetFacts&)>;
QString JudgedState(const Row& asset);

// The marked assets whose lock another workstation took between the look and the batch's
// write (MarkedLocks::finish): each lost lock gets a line, the asset's name and that
// workstation's status. Gives `passed` without the assets that `givesUp` gives up (without
// it: every asset with a lost lock).
using LostLockGivesUp = std::function<bool(const LostLock&)>;
QList<qint64> WithoutLostLocks(OperationRun& run, const QList<LostLock>& lost,
                               const QList<qint64>& passed, const LostLockGivesUp& givesUp = {});
QList<qint64> JudgedAgainUnderLocks(OperationRun& run, const QHash<qint64, QString>& judged,
                                    const QList<qint64>& passed, const RefusalLine& refusal);

} // namespace vorn
