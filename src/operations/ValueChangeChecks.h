#pragma once

#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
#include "operations/ValueChangeForm.h"

#include <QByteArray>
#include <QList>

namespace vorn {

class Database;
struct Workplace;

// The messages of the checks that name the kind ("księgowej" / "podatkowej").
QString OverNetValueText(Kind k, double net);
QString YearlyOverNetQuestion(Kind k);
QString QuarterlyOverNetQuestion(Kind k);
QString NextMonthOverNetText(Kind k);
QString WriteOffInMonthQuestion(Kind k);
QString NoEarlierWriteOffsText(Kind k);

// Gross value less accumulated depreciation and write-downs, each to the grosz.
double NetValue(const KindParameters& p);

// The kind's plan rows of the working year, by period from 1.
struct PlanYearRows
{
    QList<double> amounts;
    QByteArray states;         // UMORZENIE of each row
    int firstPeriod = 1;       // the period depreciation starts in
    int lastWrittenPeriod = 0; // the last row written off, 0 without one
};

// The kind's plan rows of the working year as stored; none without a plan of the year.
PlanYearRows ReadPlanYearRows(Database& firm, const FiscalYearContext& year,
                              const AssetFacts& facts, Kind k);

// What the plan gives the months before the change's first month and was not yet written off:
// monthly plans their rows' amounts; quarterly and yearly plans, which book at the quarter's
// or year's end, the year's amount in proportion to the months from the last write-off (or
// the start) to the change.
double PlannedBeforeChange(const PlanYearRows& plan, char frequency, int firstPeriod);

// The checks of the dialog's confirmation in their order; the first failure is told.
class ValueChangeChecker
{
public:
    ValueChangeChecker(Workplace& place, OperationRun& run, const AssetFacts& facts,
                       const ValueChangeForm& form);
    ValueChangeCheck Check(const ValueChangeInput& input);

private:
    bool changed(Kind k, const ValueChangeColumn& s) const;
    bool kindChanged(Kind k) const;
    bool fullyDepreciated(Kind k) const;
    bool hasRate(Kind k) const;
    QDate firstMonth(Kind k) const;
    static ValueChangeField amountField(Kind k);
    bool refuse(const QString& text, ValueChangeField focus);

    bool checkChanged();
    bool checkDate();
    bool checkStarts();
    bool checkLaterEvents();
    bool checkDecrease(Kind k);
    bool checkStartInProgram(Kind k);
    bool checkPlansOfYear();
    bool checkFirstMonth(Kind k);
    bool checkNextWriteOff();
    bool checkAcceptance();
    bool checkWriteOffMonth(Kind k);

    Workplace& m_place;
    OperationRun& m_run;
    const AssetFacts& m_facts;
    const ValueChangeForm& m_form;
    ValueChangeCheck m_out;
};

} // namespace vorn
