/*
 * Gathers the whole-life depreciation plans of a list of assets for printing. BuildGlobalPlans
 * first reads the assets, their plan-related events, their plan rows and the firm's fiscal years,
 * then orders the assets. For each asset it computes the plan with ComputeGlobalPlan and turns its
 * yearly totals into print rows through GlobalPlanPrintRows. The kind in the options picks book or
 * tax columns and event types throughout.
 */
#include "reports/GlobalPlans.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Money.h"
#include "operations/GlobalPlanInputs.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

// The events the whole-life plan of a kind is computed from.
QList<int> planEventTypes(Kind kind)
{
    // Kind-specific plan and write-off events, plus four event types read for either kind.
    const bool book = kind == Kind::Book;
    return {book ? EventType::BookPlan : EventType::TaxPlan,
            book ? EventType::BookWriteOff : EventType::TaxWriteOff,
            EventType::Revaluation,
            EventType::InitialValueChange,
            EventType::WriteDown,
            EventType::WriteDownReversal};
}

// The first and last day of the fiscal year numbered `rok`, found through its first month.
DateRange fiscalDays(const GlobalPlan& plan, const QList<FiscalYearRow>& fiscalYears, int rok)
{
    // Three sources, in order: the stored fiscal-year table; then a year projected by
    // ProjectedFiscalYear from the first plan month whose rokob is `rok`, using that month's rok
    // and miesiac; and last, the calendar year `rok`.
    for (const FiscalYearRow& y : fiscalYears)
        if (y.rok == rok)
            return {y.dataPocz, y.dataKonca};
    for (const GlobalPlanMonth& m : plan.months)
        if (m.rokob == rok) {
            const FiscalYearRow y = ProjectedFiscalYear(fiscalYears, m.rok, m.miesiac);
            return {y.dataPocz, y.dataKonca};
        }
    return {QDate(rok, 1, 1), QDate(rok, 12, 31)};
}

GlobalPlansAsset assetOf(const Row& a, const GlobalPlansOptions& options, const QList<Row>& events,
                         const QList<Row>& planRows, const QList<FiscalYearRow>& fiscalYears)
{
    const bool book = options.kind == Kind::Book;
    const KindColumns& k = KindColumns::of(options.kind);
    GlobalPlansAsset entry;
    entry.id = a.integer(QStringLiteral("ID"));
    entry.okreslenie = a.str(QStringLiteral("OKRESLENIE"));
    entry.numerEwid = a.str(QStringLiteral("NUMER_EWID"));
    // Book and tax read different columns for the initial value and the opening balance; the gross
    // value comes from KindColumns.
    entry.wartoscPocz =
        a.num(book ? QStringLiteral("WARTOSC_POCZ") : QStringLiteral("POD_WARTOSC_POCZ"));
    entry.wartoscZakt = a.num(k.grossValue);
    entry.bilansOtwarcia = a.num(book ? QStringLiteral("KWOTABOB") : QStringLiteral("KWOTABOP"));
    const GlobalPlan plan =
        ComputeGlobalPlan(GlobalPlanInputFromRows(a, events, planRows, fiscalYears, options.kind));
    entry.rows = GlobalPlanPrintRows(plan, fiscalYears, options.years, options.made);
    return entry;
}

} // namespace

QList<GlobalPlanPrintRow> GlobalPlanPrintRows(const GlobalPlan& plan,
                                              const QList<FiscalYearRow>& fiscalYears,
                                              PlanYears years, bool made)
{
    const bool fiscal = years == PlanYears::Fiscal;
    QList<GlobalPlanPrintRow> rows;
    for (const GlobalPlanTotal& t : fiscal ? plan.fiscalYears : plan.calendarYears) {
        GlobalPlanPrintRow r;
        r.ROK = t.rok;
        const DateRange days = fiscal ? fiscalDays(plan, fiscalYears, t.rok)
                                      : DateRange{QDate(t.rok, 1, 1), QDate(t.rok, 12, 31)};
        r.POCZ = days.first;
        r.KON = days.last;
        r.METODA = t.metoda;
        r.STAWKA = t.stawka;
        r.WSPOLCZYNNIK = t.wspolczynnik;
        // With `made`, ODPIS is what was written off, and the unwritten rest of the year's plan
        // moves into DO_UMORZ. For example, kwotaDoUmorz 1000, kwota 300 and umorz 200 print 200
        // and 1100. The sum is done in long double and rounded to 2 places.
        r.ODPIS = made ? t.umorz : t.kwota;
        r.DO_UMORZ =
            made ? RoundAmount(2, static_cast<long double>(t.kwotaDoUmorz) + t.kwota - t.umorz)
                 : t.kwotaDoUmorz;
        rows << r;
    }
    return rows;
}

GlobalPlansData BuildGlobalPlans(Workplace& workplace, const GlobalPlansOptions& options,
                                 const QList<qint64>& assets, const QString& sortColumn,
                                 bool sortDescending, ProgressSink* progress)
{
    Database& db = workplace.firm;
    // All data is read before the loop, so the loop does no database work. An asset with no events
    // or plan rows gets empty lists from value().
    const QHash<qint64, Row> rows = ReadAssets(db, assets, QStringLiteral("*"));
    const QHash<qint64, QList<Row>> events =
        ReadEvents(db, assets, planEventTypes(options.kind), QStringLiteral("*"));
    const QHash<qint64, QList<Row>> planRows = ReadPlanRows(db, assets, options.kind);
    const QList<FiscalYearRow> fiscalYears = FirmFiscalYears(db).fiscalYears();

    const QList<Row> ordered =
        OrderedAssetRows(rows, RegisterSortColumn(sortColumn), sortDescending);

    GlobalPlansData data;
    data.options = options;
    // Progress is optional. start gets the count of ordered assets, and each step shows the
    // asset's name.
    if (progress)
        progress->start(QStringLiteral("Globalne plany amortyzacji"),
                        QStringLiteral("Przygotowywanie danych"), int(ordered.size()));
    for (const Row& a : ordered) {
        const qint64 id = a.integer(QStringLiteral("ID"));
        if (progress) {
            progress->setText(a.str(QStringLiteral("OKRESLENIE")));
            progress->step();
        }
        data.assets << assetOf(a, options, events.value(id), planRows.value(id), fiscalYears);
    }
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
