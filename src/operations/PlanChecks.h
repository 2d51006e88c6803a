#pragma once

#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>

namespace vorn {

class Database;
class FiscalYearTable;
class OperationRun;
struct AssetFacts;
struct FiscalYearContext;

// Whether every write-off of the kind was made in the fiscal year before the working one.
// When the asset had no plan of the kind in that year but had one earlier, the years
// between are a gap: complete only when a change of initial value or a reversal of a
// write-down since the year after its last plan explains it (unless `skipGapTest`).
bool PreviousYearComplete(Database& firm, const FiscalYearTable& years,
                          const FiscalYearContext& working, qint64 asset, Kind kind,
                          bool skipGapTest);

// Plan determination for the asset the user works on. Each kind refused is marked in the
// run's planB or planP and told in a box; with at least one kind left the asset is locked
// with "P" and the result is true.
bool CheckPlanAsset(OperationRun& run, qint64 asset);

// "Dla bieżącego roku obrachunkowego plan amortyzacji księgowej|podatkowej już istnieje."
QString PlanExistsText(Kind kind);

// Plan determination for marked assets: one line per refusal, refused kinds marked in planB
// and planP, each plan to determine locked with its kind's code. Gives the assets with at
// least one plan to determine.
QList<qint64> CheckPlanDetermination(OperationRun& run, const QList<qint64>& marked);

// Plan correction for the asset the user works on (as CheckPlanAsset).
bool CheckCorrectionAsset(OperationRun& run, qint64 asset);

// Plan correction for marked assets. Gives the assets with at least one plan to correct.
QList<qint64> CheckPlanCorrection(OperationRun& run, const QList<qint64>& marked);

// The date of a plan correction against the later events of the assets (`marked` empty:
// the current asset, which is also held against its next planned write-off, asked).
// Refused assets are marked in both planB and planP. True when at least one passed.
bool CheckPlanOperationDate(OperationRun& run, const QDate& date, const QList<qint64>& marked,
                            qint64 current);

// The date of a plan determination per asset: an asset that had plans before may get the
// year's plan only in the year's first month (a later date would leave the months before
// it without write-offs); an asset without plans not after the start of its depreciation.
// Refused assets are marked in both planB and planP. True when at least one passed.
bool CheckPlanDeterminationDate(OperationRun& run, const QDate& date, const QList<qint64>& marked,
                                qint64 current);

} // namespace vorn
