#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;

// "Miesięczne", "Kwartalne", "Roczne" for M, K, R; empty for anything else.
QString FrequencyName(const QString& code);

// One period of the asset's stored plan in the working year, as "Roczny plan amortyzacji"
// lists it.
struct CardPlanPeriod
{
    bool writtenOff = false; // "U": written off (T) or posted (Z)
    QString month;           // "DATA": month.year, "03.2024"
    double amount = 0;       // "KWOTA ODPISU"
};

struct CardPlan
{
    QList<CardPlanPeriod> periods;
    double yearTotal = 0;  // "Roczny odpis :"
    double writtenOff = 0; // "Umorzono :"
};

// The plan rows of one kind of the asset in the working year, in their order.
CardPlan CardYearPlan(Database& firm, qint64 asset, Kind kind, int year,
                      const QList<FiscalYearRow>& fiscalYears);

// One line of "Wydarzenia": the event, whether its accounting order is booked ("Z"), and the
// amount it moved for each kind ("KWOTA KS.", "KWOTA POD."), where the type has one.
struct CardEventLine
{
    Row event;
    bool booked = false;
    std::optional<double> book;
    std::optional<double> tax;
};

QList<CardEventLine> CardEventLines(Database& firm, const QList<Row>& events);

} // namespace vorn
