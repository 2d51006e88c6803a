#pragma once

#include "common/FiscalYear.h"
#include "depreciation/GlobalPlan.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

class ProgressSink;
struct Workplace;

// Which years the printout of the whole-life plans adds up: fiscal ("Obrachunkowe") or
// calendar ("Kalendarzowe").
enum class PlanYears
{
    Fiscal,
    Calendar
};

// What the printout "GLOBALNE PLANY AMORTYZACJI" prints: the kind, the years, and either the
// plan or the depreciation made.
struct GlobalPlansOptions
{
    Kind kind = Kind::Book;
    PlanYears years = PlanYears::Fiscal;
    bool made = false;
};

// One year of an asset's whole-life plan as printed. In the plan, ODPIS is the year's planned
// write-off and DO_UMORZ what is left at its end; for the depreciation made, ODPIS is the part
// already written off and DO_UMORZ also holds the rest of the year's plan.
struct GlobalPlanPrintRow
{
    int ROK = 0; // the fiscal year's number or the calendar year
    QDate POCZ;  // the year's first day
    QDate KON;   // and its last day
    int METODA = 0;
    double STAWKA = 0;
    double WSPOLCZYNNIK = 0;
    double ODPIS = 0;
    double DO_UMORZ = 0;
};

// An asset of the printout: what its block header shows, and its years.
struct GlobalPlansAsset
{
    qint64 id = 0;
    QString okreslenie;
    QString numerEwid;
    double wartoscPocz = 0;    // initial value of the kind
    double wartoscZakt = 0;    // gross value of the kind
    double bilansOtwarcia = 0; // opening-balance amount of the kind (KWOTABOB / KWOTABOP)
    QList<GlobalPlanPrintRow> rows;
};

struct GlobalPlansData
{
    GlobalPlansOptions options;
    QList<GlobalPlansAsset> assets;
};

// The printed years of one whole-life plan: its fiscal-year or calendar-year totals, each with
// its first and last day (a fiscal year beyond the table continues it in 12-month years).
QList<GlobalPlanPrintRow> GlobalPlanPrintRows(const GlobalPlan& plan,
                                              const QList<FiscalYearRow>& fiscalYears,
                                              PlanYears years, bool made);

// The whole-life plans of the assets (already past the report check), read from the register
// a few hundred at a time, in the order of the browser's sort column or of their identifiers.
// Throws DataError when the register cannot be read.
GlobalPlansData BuildGlobalPlans(Workplace& workplace, const GlobalPlansOptions& options,
                                 const QList<qint64>& assets, const QString& sortColumn = {},
                                 bool sortDescending = false, ProgressSink* progress = nullptr);

} // namespace vorn
