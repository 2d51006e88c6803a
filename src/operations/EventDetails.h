#pragma once

#include "common/Row.h"

#include <QList>
#include <QString>

namespace vorn {

class Database;

inline const QString kPlanAmountsFailed = QStringLiteral("Błąd prezentacji kwot amortyzacji.");
inline const QString kPlanMonthsFailed = QStringLiteral("Błąd prezentacji miesięcy amortyzacji.");

// One line of the detail panel of the events browser. A period line of a plan or a
// correction is `done` when its month is written off or closed (shown green; the others
// show the month in blue). Amounts carry " PLN".
struct EventDetailLine
{
    enum class Kind
    {
        Field,   // label and value
        Heading, // a group's title in `label`; over the correction's columns `value`, `second`
        Period,  // a plan's month: label, amount, and the correction in `second`
        Sum      // "SUMA :", "UMORZENIE :"
    };
    Kind kind = Kind::Field;
    QString label;
    QString value;
    QString second;
    bool done = false;

    bool operator==(const EventDetailLine&) const = default;
};

// The panel under the grid for an event (joined with its asset's name): "Nazwa środka:"
// first, then the fields of its type. Reads the documents' numbers and the plan rows; plan
// rows that cannot be read fail with kPlanAmountsFailed (a plan) or kPlanMonthsFailed (a
// correction).
QList<EventDetailLine> EventDetailLines(Database& firm, const Row& event, const QString& asset);

// "I/2024": the Roman month and the year of the n-th month (from 0) of a plan starting on
// the day.
QString PlanMonthLabel(const QDate& start, int n);

} // namespace vorn
