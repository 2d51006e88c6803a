#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace vorn {

class ProgressSink;
struct Workplace;

// The printout has room for the longest fiscal year.
inline constexpr int kPlanPeriods = 24;
// A period amount the printout leaves empty: the year has no such period, or the asset's plan
// has no row for it.
inline constexpr double kNoPeriod = -1.0;

// Which annual plans "PLANY AMORTYZACJI" prints: the kind, and the plan or the depreciation
// made ("Amortyzacja księgowa wykonana").
struct AnnualPlanOptions
{
    Kind kind = Kind::Book;
    bool made = false;
};

// One printed asset (`mtblPlanyAmort`): its identification, its values of the kind and the
// amounts of the periods of the working year.
struct AnnualPlanRow
{
    qint64 id = 0;
    QString NREWID;
    QString NAZWA;
    QString KRST;
    QDate DATAPRZYJ; // DATA2 of the acceptance
    double STAWKA = 0;
    double WSPOLCZ = 0;
    QString METODA; // "L", "D" or "J"
    double WARTPOCZ = 0;
    double DOTUMORZ = 0;
    double ROCZNYODPIS = 0; // the sum of the period amounts written
    std::array<double, kPlanPeriods> KWOTA{};
};

struct AnnualPlanData
{
    AnnualPlanOptions options;
    int year = 0;               // the working fiscal year's number
    int monthCount = 12;        // its periods
    QStringList periodHeadings; // kPlanPeriods texts, empty after the year's last period
    QList<AnnualPlanRow> rows;
};

// "7/2024" for each period of the fiscal year from its first month on, one month a period;
// kPlanPeriods texts, those after the year's last period empty.
QStringList PlanPeriodHeadings(const FiscalYearContext& year);

// The period amounts of one asset from its plan rows of the kind and year, in the rows'
// identifier order: the n-th row gives period n. For the depreciation made a row neither
// written off ("T") nor posted ("Z") gives 0. The periods after the last row are kNoPeriod.
std::array<double, kPlanPeriods> PlanPeriodAmounts(const QList<Row>& planRows, bool made);

// The annual plans of the working year of the assets (already past the report check), read a
// few hundred at a time, in the order of the browser's sort column or of their identifiers.
// Throws DataError when the register cannot be read.
AnnualPlanData BuildAnnualPlan(Workplace& workplace, const AnnualPlanOptions& options,
                               const QList<qint64>& assets, const QString& sortColumn = {},
                               bool sortDescending = false, ProgressSink* progress = nullptr);

} // namespace vorn
