/*
 * Finds each asset's book and tax depreciation over a period of the working fiscal year, from
 * either the write-off events made or the planned amounts. CheckDepreciationPeriod validates the
 * dates, and PlanPeriodsOf turns them into plan period numbers. BuildPeriodDepreciation removes
 * duplicate asset identifiers and queries names and sums in batches of kIdBatch, collecting them
 * in two hashes keyed by identifier. It then emits one rounded line for each asset that has a name
 * row.
 */
#include "reports/PeriodDepreciation.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Money.h"
#include "operations/PlanAssets.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QHash>
#include <algorithm>

namespace vorn {

namespace {

// The book and tax sums of one asset.
struct KindSums
{
    // Sums are kept in long double and rounded only when the line is built.
    long double book = 0;
    long double tax = 0;
};

// The written-off amounts of the assets dated within the days, per asset and kind.
void addWriteOffs(Database& db, const QList<qint64>& ids, const QDate& from, const QDate& to,
                  QHash<qint64, KindSums>& sums)
{
    // Both dates are inclusive. IdParameters adds the identifier placeholders to this same map,
    // which is why it takes a pointer to it.
    QVariantMap params{{QStringLiteral("DataOd"), from},
                       {QStringLiteral("DataDo"), to},
                       {QStringLiteral("typB"), EventType::BookWriteOff},
                       {QStringLiteral("typP"), EventType::TaxWriteOff}};
    const QString sql =
        QStringLiteral("SELECT ID_SRODKA, TYP, SUM(KWOTA1) AS SUMAUMORZ FROM %1 "
                       "WHERE ID_SRODKA IN (%2) AND (DATA1 >= :DataOd AND DATA1 <= :DataDo) "
                       "AND TYP IN (:typB, :typP) GROUP BY ID_SRODKA, TYP")
            .arg(tables::Events, IdParameters(ids, &params));
    for (const Row& r : db.rows(sql, params)) {
        // operator[] starts an asset at zero sums. Because the query keeps only the two write-off
        // types, any row whose type is not the book type is tax.
        KindSums& s = sums[r.integer(QStringLiteral("ID_SRODKA"))];
        (r.integer(QStringLiteral("TYP")) == EventType::BookWriteOff ? s.book : s.tax) +=
            r.num(QStringLiteral("SUMAUMORZ"));
    }
}

// The planned amounts of the assets in the working year's periods, per asset and kind; all
// periods without a span.
void addPlanned(Database& db, const QList<qint64>& ids, int rok, const PeriodSpan* span,
                QHash<qint64, KindSums>& sums)
{
    // Without a span, every period of the year is summed.
    QVariantMap params{{QStringLiteral("rok"), rok}};
    QString months;
    if (span) {
        months = QStringLiteral(" AND (MIESIAC >= :miesOd AND MIESIAC <= :miesDo)");
        params.insert(QStringLiteral("miesOd"), span->first);
        params.insert(QStringLiteral("miesDo"), span->last);
    }
    const QString sql =
        QStringLiteral("SELECT ID_SRODKA, RODZAJ_AMORT, SUM(KWOTA) AS SUMAUMORZ FROM %1 "
                       "WHERE ID_SRODKA IN (%2) AND ROK = :rok%3 "
                       "GROUP BY ID_SRODKA, RODZAJ_AMORT")
            .arg(tables::PlanRows, IdParameters(ids, &params), months);
    for (const Row& r : db.rows(sql, params)) {
        // The kind is trimmed before it is compared. Plan rows of any other kind are ignored.
        const QString kind = r.str(QStringLiteral("RODZAJ_AMORT")).trimmed();
        KindSums& s = sums[r.integer(QStringLiteral("ID_SRODKA"))];
        if (kind == QString(kBookKind))
            s.book += r.num(QStringLiteral("SUMAUMORZ"));
        else if (kind == QString(kTaxKind))
            s.tax += r.num(QStringLiteral("SUMAUMORZ"));
    }
}

// The assets of the register among the identifiers, with their number and name.
void readNames(Database& db, const QList<qint64>& ids, QHash<qint64, Row>& names)
{
    // The only parameters are the identifier placeholders that IdParameters fills in.
    QVariantMap params;
    const QString sql = QStringLiteral("SELECT ID, NUMER_EWID, OKRESLENIE FROM %1 WHERE ID IN (%2)")
                            .arg(tables::Assets, IdParameters(ids, &params));
    // Identifiers missing from the asset table give no name row, so BuildPeriodDepreciation emits
    // no line for them.
    for (const Row& r : db.rows(sql, params))
        names.insert(r.integer(QStringLiteral("ID")), r);
}

} // namespace

// The first check that fails is the one returned. Checks on the end date set atEnd, so the focus
// goes to that editor.
std::optional<PeriodRefusal> CheckDepreciationPeriod(const FiscalYearContext& year,
                                                     const DepreciationPeriod& period)
{
    if (period.all)
        return std::nullopt;
    if (!period.from.isValid())
        return PeriodRefusal{kBadPeriodDateText, false};
    if (!period.to.isValid())
        return PeriodRefusal{kBadPeriodDateText, true};
    // The order of the range is checked before the year bounds, so a reversed range gets the range
    // message even when a date is also outside the year.
    if (period.from > period.to)
        return PeriodRefusal{kBadPeriodRangeText, false};
    if (period.from < year.StartDate)
        return PeriodRefusal{kPeriodOutsideYearText, false};
    if (period.to > year.EndDate)
        return PeriodRefusal{kPeriodOutsideYearText, true};
    return std::nullopt;
}

// MonthSpan counts inclusively. For a year starting on 1 January, 15 March falls in period 3, and
// any date before the year's first month is raised to period 1.
PeriodSpan PlanPeriodsOf(const FiscalYearContext& year, const DepreciationPeriod& period)
{
    // Months from the year's start to the date, counted inclusively; within the first month
    // (or before it) that is period 1.
    return {std::max(1, MonthSpan(year.StartDate, period.from)),
            std::max(1, MonthSpan(year.StartDate, period.to))};
}

PeriodDepreciationData BuildPeriodDepreciation(Workplace& workplace, bool made,
                                               const DepreciationPeriod& period,
                                               const QList<qint64>& assets, ProgressSink* progress)
{
    Database& db = workplace.firm;
    const FiscalYearContext& year = workplace.year;
    // Sorting and removing duplicates gives each asset one line, in ascending identifier order,
    // and keeps identifiers from repeating across batches.
    QList<qint64> ids = assets;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    QHash<qint64, Row> names;
    QHash<qint64, KindSums> sums;
    // A span is computed only for a range. For "Wszystkie", addPlanned gets a null pointer
    // instead.
    const PeriodSpan span = period.all ? PeriodSpan{} : PlanPeriodsOf(year, period);
    // Each query's IN list is limited to kIdBatch identifiers.
    for (qsizetype i = 0; i < ids.size(); i += kIdBatch) {
        const QList<qint64> batch = ids.mid(i, kIdBatch);
        readNames(db, batch, names);
        // For "Wszystkie", the write-offs are taken between the working year's start and end
        // dates.
        if (made)
            addWriteOffs(db, batch, period.all ? year.StartDate : period.from,
                         period.all ? year.EndDate : period.to, sums);
        else
            addPlanned(db, batch, year.Year, period.all ? nullptr : &span, sums);
    }

    PeriodDepreciationData data{made, period, {}};
    if (progress)
        progress->start(QStringLiteral("Zestawienie umorzeń"),
                        QStringLiteral("Przygotowywanie danych"), int(ids.size()));
    // Progress advances for every identifier, including skipped ones, so it reaches the count it
    // was started with.
    for (qint64 id : ids) {
        const auto found = names.constFind(id);
        if (progress)
            progress->step();
        if (found == names.constEnd())
            continue;
        if (progress)
            progress->setText(found->str(QStringLiteral("OKRESLENIE")));
        // An asset with nothing in the period gets the default zero sums, so its line shows 0.
        const KindSums s = sums.value(id);
        data.lines << PeriodDepreciationLine{id, found->str(QStringLiteral("NUMER_EWID")),
                                             found->str(QStringLiteral("OKRESLENIE")),
                                             RoundAmount(2, s.book), RoundAmount(2, s.tax)};
    }
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
