#pragma once

#include "common/Row.h"
#include "depreciation/GlobalPlan.h"

#include <QList>
#include <optional>

namespace vorn {

class Database;

// The whole-life plan's inputs from the asset's register row, its events in identifier order,
// its plan rows of the kind in period order and the firm's fiscal years.
GlobalPlanInput GlobalPlanInputFromRows(const Row& asset, const QList<Row>& events,
                                        const QList<Row>& planRows,
                                        const QList<FiscalYearRow>& fiscalYears, Kind kind);

// The same read from the firm; nothing when the asset is not in the register.
std::optional<GlobalPlanInput> ReadGlobalPlanInput(Database& firm, qint64 asset, Kind kind);
// With the asset's values as the card holds them, its history read from the firm.
GlobalPlanInput ReadGlobalPlanInput(Database& firm, const Row& asset, Kind kind);

// The opening adjustment of the asset's plan of the kind recomputed by an operation dated
// `date` in fiscal year `rokob`, from its whole-life plan as stored now (0 for an asset not
// in the register).
double ReadOpeningAdjustment(Database& firm, qint64 asset, Kind kind, int rokob, const QDate& date);

} // namespace vorn
