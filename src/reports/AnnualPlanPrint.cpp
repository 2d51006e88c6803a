/*
 * Gathers the data of the annual depreciation plan printout for a set of assets. BuildAnnualPlan
 * reads, in bulk, the register rows of the assets, their acceptance events and their plan rows of
 * the chosen kind and working fiscal year. It orders the assets by the browser's sort column and
 * turns each one into an AnnualPlanRow through rowOf. PlanPeriodAmounts maps an asset's plan rows
 * onto at most kPlanPeriods period amounts, with kNoPeriod marking the periods that have no row,
 * and rowOf sums the other periods into the annual write-off. PlanPeriodHeadings labels the
 * periods month by month from the start of the fiscal year.
 */
#include "reports/AnnualPlanPrint.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

// The number of asset identifiers in one IN list, which keeps each query's list bounded; for
// example, 1200 assets are read in three queries of 500, 500 and 200.
constexpr qsizetype kBatch = 500;

// The plan rows of the kind and fiscal year of the assets, each asset's in identifier order.
QHash<qint64, QList<Row>> readYearPlanRows(Database& db, const QList<qint64>& ids, Kind kind,
                                           int rok)
{
    QHash<qint64, QList<Row>> out;
    const TableDef* table = FindTable(tables::PlanRows);
    const QVariantMap params{
        {QStringLiteral("r"), rok},
        {QStringLiteral("k"), QString(kind == Kind::Book ? kBookKind : kTaxKind)}};
    // The batches cover disjoint assets, so appending per batch never mixes rows from two queries
    // within one asset's list. PlanPeriodAmounts numbers periods by position in that list.
    for (qsizetype i = 0; i < ids.size(); i += kBatch) {
        const QString sql =
            QStringLiteral("SELECT ID, ID_SRODKA, KWOTA, UMORZENIE FROM %1 WHERE ID_SRODKA IN "
                           "(%2) AND ROK = :r AND RODZAJ_AMORT = :k ORDER BY ID_SRODKA, ID")
                .arg(tables::PlanRows, IdList(ids.mid(i, kBatch)));
        for (const Row& row : db.rows(sql, params, table))
            out[row.integer(QStringLiteral("ID_SRODKA"))].append(row);
    }
    return out;
}

AnnualPlanRow rowOf(const Row& a, Kind kind, const QList<Row>& acceptance,
                    const QList<Row>& planRows, bool made)
{
    // Selects the register columns that belong to the book kind or the tax kind, so the same code
    // reads either kind.
    const KindColumns& k = KindColumns::of(kind);
    AnnualPlanRow r;
    r.id = a.integer(QStringLiteral("ID"));
    r.NREWID = a.str(QStringLiteral("NUMER_EWID"));
    r.NAZWA = a.str(QStringLiteral("OKRESLENIE"));
    r.KRST = a.str(QStringLiteral("KRST"));
    // An asset without an acceptance event keeps an invalid DATAPRZYJ, which AnnualPlanTable turns
    // into an empty cell.
    if (!acceptance.isEmpty())
        r.DATAPRZYJ = acceptance.first().date(QStringLiteral("DATA2"));
    r.STAWKA = a.num(k.rate);
    r.WSPOLCZ = a.num(k.coefficient);
    // Only the first character of the stored method is kept.
    r.METODA = a.str(k.method).left(1);
    r.WARTPOCZ = a.num(k.grossValue);
    r.DOTUMORZ = a.num(k.accumulated);
    r.KWOTA = PlanPeriodAmounts(planRows, made);
    // The sum is accumulated in long double and rounded to two decimals only once at the end.
    // kNoPeriod slots are skipped, so a missing period does not subtract 1 from the total.
    long double sum = 0;
    for (double v : r.KWOTA)
        if (v != kNoPeriod)
            sum += v;
    r.ROCZNYODPIS = RoundAmount(2, sum);
    return r;
}

} // namespace

QStringList PlanPeriodHeadings(const FiscalYearContext& year)
{
    QStringList headings;
    int month = year.StartMonth;
    int y = year.StartYear;
    // The loop always produces kPlanPeriods texts. For example, StartMonth 11 with MonthCount 14
    // gives 11/Y, 12/Y, 1/Y+1 … 12/Y+1, and then ten empty texts.
    for (int period = 1; period <= kPlanPeriods; ++period) {
        headings << (period <= year.MonthCount ? QStringLiteral("%1/%2").arg(month).arg(y)
                                               : QString());
        // After December the month wraps to January and the year advances, so a fiscal year that
        // starts in the middle of a calendar year is labelled correctly.
        if (++month > 12) {
            month = 1;
            ++y;
        }
    }
    return headings;
}

std::array<double, kPlanPeriods> PlanPeriodAmounts(const QList<Row>& planRows, bool made)
{
    std::array<double, kPlanPeriods> amounts;
    // The array is pre-filled so that periods after the asset's last row print as empty cells
    // instead of zeros.
    amounts.fill(kNoPeriod);
    // Rows beyond kPlanPeriods are ignored; an asset with no rows keeps kNoPeriod in every slot.
    for (int n = 0; n < planRows.size() && n < kPlanPeriods; ++n) {
        const Row& row = planRows[n];
        const QString state = row.str(QStringLiteral("UMORZENIE")).trimmed();
        // The flag is compared after trimming, so padding around the stored letter does not change
        // the outcome.
        const bool writtenOff = state == QLatin1String("T") || state == QLatin1String("Z");
        // A row that is not written off gives zero rather than kNoPeriod, so in the
        // depreciation-made view that period shows an amount of zero instead of an empty cell.
        amounts[n] = made && !writtenOff ? 0.0 : row.num(QStringLiteral("KWOTA"));
    }
    return amounts;
}

AnnualPlanData BuildAnnualPlan(Workplace& workplace, const AnnualPlanOptions& options,
                               const QList<qint64>& assets, const QString& sortColumn,
                               bool sortDescending, ProgressSink* progress)
{
    Database& db = workplace.firm;
    // Every column is read, so both kinds' KindColumns and any chosen sort column are present in
    // the rows.
    const QHash<qint64, Row> rows = ReadAssets(db, assets, QStringLiteral("*"));
    const QHash<qint64, QList<Row>> acceptance =
        ReadEvents(db, assets, {EventType::Acceptance}, QStringLiteral("ID, ID_SRODKA, DATA2"));
    const QHash<qint64, QList<Row>> planRows =
        readYearPlanRows(db, assets, options.kind, workplace.year.Year);

    const QList<Row> ordered =
        OrderedAssetRows(rows, RegisterSortColumn(sortColumn), sortDescending);

    AnnualPlanData data;
    data.options = options;
    data.year = workplace.year.Year;
    // Keeps the period count within 1…kPlanPeriods; for example, a MonthCount of 0 becomes 1 and a
    // MonthCount of 30 becomes 24.
    data.monthCount = std::clamp<int>(workplace.year.MonthCount, 1, kPlanPeriods);
    data.periodHeadings = PlanPeriodHeadings(workplace.year);
    // The progress sink is optional, and every call on it is guarded by a null check.
    if (progress)
        progress->start(QStringLiteral("Zestawienie planów amortyzacji"),
                        QStringLiteral("Trwa przygotowywanie zestawienia..."), int(ordered.size()));
    for (const Row& a : ordered) {
        const qint64 id = a.integer(QStringLiteral("ID"));
        if (progress)
            progress->step();
        // value() returns an empty list for an asset that has no acceptance or no plan rows. Such
        // an asset gets an invalid date, all periods at kNoPeriod and an annual write-off of 0.
        data.rows << rowOf(a, options.kind, acceptance.value(id), planRows.value(id), options.made);
    }
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
