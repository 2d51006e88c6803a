#pragma once

#include "common/Dates.h"
#include "common/FiscalYear.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <vector>

namespace vorn {

// One stored plan row (F00006ST) of the copied past: its period in the plan year, amount
// and state letter.
struct StoredPlanMonth
{
    int period = 0;
    double amount = 0; // KWOTA
    char state = 0;    // STAN
};

// One plan year of the stored past: the year's plan event gives method, rate and coefficient.
struct StoredPlanYear
{
    int rok = 0;
    int method = 0;             // KWOTA7 of the plan event: 0 L, 1 D, 2 J
    double rate = 0;            // KWOTA1
    double coefficient = 0;     // KWOTA2
    int lastWriteOffPeriod = 0; // period of the kind's latest write-off in the year, 0 without
    QList<StoredPlanMonth> rows;
};

// A change of initial value (events 6 and 7) as the copy of the past reads it.
struct PlanValueChange
{
    int type = 0;
    QDate data1;
    QDate data2;
    double newValue = 0; // KWOTA20 book, KWOTA19 tax
    double change = 0;   // KWOTA3 book, KWOTA10 tax
};

// An impairment write-down (14) or its reversal (15).
struct PlanWriteDown
{
    int type = 0;
    QDate data1;
    double amount = 0;   // KWOTA1 book, KWOTA13 tax
    double newValue = 0; // KWOTA5 book, KWOTA17 tax
};

// Everything the whole-life plan of one asset and kind is computed from.
struct GlobalPlanInput
{
    KindParameters parameters;
    double openingBalance = 0; // KWOTABOB / KWOTABOP
    double relief = 0;         // ULGA / POD_ULGA
    bool planDetermined = false;
    double firstYearNet = 0; // KWOTA13 of the kind's first plan-determination event
    QList<StoredPlanYear> past;
    std::vector<PlanValueChange> valueChanges;
    std::vector<PlanWriteDown> writeDowns;
    QList<FiscalYearRow> fiscalYears;
};

struct GlobalPlanMonth
{
    int rok = 0;
    int miesiac = 0;
    int rokob = 0;
    double kwota = 0;
    double kwotaDoUmorz = 0;
    int metoda = 0;
    double stawka = 0;
    double wspolczynnik = 0;
    char check = 0; // state of a stored month, 0 for a projected one
};

struct GlobalPlanTotal
{
    int rok = 0;
    double kwota = 0;
    double umorz = 0;
    double kwotaDoUmorz = 0;
    int metoda = 0;
    double stawka = 0;
    double wspolczynnik = 0;
};

struct GlobalPlan
{
    QList<GlobalPlanMonth> months;
    QList<GlobalPlanTotal> calendarYears;
    QList<GlobalPlanTotal> fiscalYears;
    double sum() const;
};

} // namespace vorn
