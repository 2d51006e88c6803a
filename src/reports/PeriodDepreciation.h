#pragma once

#include "common/FiscalYear.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;

// The dates of "WYDRUK UMORZEŃ": the whole working fiscal year ("Wszystkie") or a range of
// days inside it, both bounds inclusive.
struct DepreciationPeriod
{
    bool all = true;
    QDate from;
    QDate to;
};

inline const QString kBadPeriodDateText = QStringLiteral("Błędna data.");
inline const QString kBadPeriodRangeText = QStringLiteral("Niepoprawny przedział dat umorzeń.");
inline const QString kPeriodOutsideYearText =
    QStringLiteral("Data spoza bieżącego roku obrachunkowego.");

// Why the dates of "WYDRUK UMORZEŃ" cannot be confirmed, and which date editor gets the focus.
struct PeriodRefusal
{
    QString text;
    bool atEnd = false; // the "&Do" editor; otherwise "&Od"
};

// The check of "&Zatwierdź": nothing for "Wszystkie"; else, in this order, an empty date, the
// start after the end, a date outside the working fiscal year.
std::optional<PeriodRefusal> CheckDepreciationPeriod(const FiscalYearContext& year,
                                                     const DepreciationPeriod& period);

// The first and last period of the working year the dates fall into (the first month is
// period 1; a date before it counts as period 1).
struct PeriodSpan
{
    int first = 1;
    int last = 1;
};
PeriodSpan PlanPeriodsOf(const FiscalYearContext& year, const DepreciationPeriod& period);

// One asset of "ZESTAWIENIE UMORZEŃ": its book and tax depreciation of the dates.
struct PeriodDepreciationLine
{
    qint64 id = 0;
    QString numerEwid;    // NUMER_EWID
    QString srodek;       // OKRESLENIE
    double ksiegowe = 0;  // UMORZ_KSIEG
    double podatkowe = 0; // UMORZ_PODAT
};

struct PeriodDepreciationData
{
    bool made = true; // written off (events) or planned (plan rows)
    DepreciationPeriod period;
    QList<PeriodDepreciationLine> lines;
};

// The depreciation of the assets over the dates: the write-offs made (types 4 and 5 dated
// within them; "Wszystkie": within the working year) or the planned amounts of the working
// year's periods they span (every period for "Wszystkie"). Every asset found in the register
// has its line, in identifier order, 0 when nothing falls in. Read a few hundred assets at a
// time. Throws DataError when the register cannot be read.
PeriodDepreciationData BuildPeriodDepreciation(Workplace& workplace, bool made,
                                               const DepreciationPeriod& period,
                                               const QList<qint64>& assets,
                                               ProgressSink* progress = nullptr);

} // namespace vorn
