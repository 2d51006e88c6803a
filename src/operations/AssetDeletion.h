#pragma once

#include "operations/OperationRun.h"

#include <QList>

namespace vorn {

class ProgressSink;
struct Workplace;

inline const QString kDeleteMarkedQuestion = QStringLiteral("Czy chcesz usunąć wybrane środki ?");
inline const QString kDeleteOneQuestion = QStringLiteral("Czy chcesz usunąć środek ?");
inline const QString kEventsNotEmptyText =
    QStringLiteral("Kartoteka wydarzeń dla tego środka nie jest pusta.");
inline const QString kDeletionFailedText = QStringLiteral("Błąd podczas usuwania danych.");

// "&Usuń" of the asset browser: only an asset never accepted may go, and it goes whole, with
// its purchase documents and its memberships of groups. The right 3 is checked first. Each
// asset that passes is locked "D" for the deletion; the locks go when the deletion ends,
// whichever way it ends.
class AssetDeletion
{
public:
    explicit AssetDeletion(Workplace& place, ProgressSink* progress = nullptr);

    // The marked assets: "Czy chcesz usunąć wybrane środki ?" (No by default), then the
    // check of each (refused ones listed under "Usuwanie środków"), then one removal of all
    // that passed. The assets removed.
    QList<qint64> DeleteMarked(const QList<qint64>& marked);
    // The current asset: refused with "Kartoteka wydarzeń dla tego środka nie jest pusta."
    // once accepted, or with the status of another user's lock; otherwise locked and, after
    // "Czy chcesz usunąć środek ?" (No by default), removed. True when it was removed.
    bool DeleteCurrent(qint64 asset);

private:
    OperationRun m_run;
};

// Removes the assets with their purchase documents and memberships in one save, all or
// nothing. Inside the save it makes sure no event was written for any of them meanwhile, so
// an asset accepted at another workstation keeps its history. A failure keeps everything
// and tells "Błąd podczas usuwania danych."; false then.
bool RemoveAssets(Workplace& place, const QList<qint64>& assets);

} // namespace vorn
