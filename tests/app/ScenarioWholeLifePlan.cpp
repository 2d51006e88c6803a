/*
 * Checks an asset's recorded write-offs against the whole-life plan computed for it at one moment.
 * TakeWholeLifePlans builds the book and tax plans along with the value each must write off, and
 * LatestEvent supplies the cutoff that limits a plan to events made before it was replaced.
 * WriteOffsAgainstPlan checks the plan's own ending, groups the events by fiscal year and trims
 * them at a liquidation or sale. It then compares each year with the plan in whole grosze,
 * returning one fault per line.
 */
#include "ScenarioWholeLifePlan.h"

#include "common/Domain.h"
#include "common/Row.h"
#include "operations/GlobalPlanInputs.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace vorn::test {

namespace {

// For example, 12.34 becomes 1234 grosze.
qint64 grosze(long double amount)
{
    return qRound64(static_cast<double>(amount * 100));
}

// Numbers months consecutively across years, so 2024-12 is 24299 and 2025-01 is 24300, and
// comparisons cross year ends correctly.
int monthIndex(int year, int month)
{
    return year * 12 + month - 1;
}

// The write-offs of one fiscal year: their total and the latest month written off.
struct YearWrittenOff
{
    long double total = 0;
    int lastMonth = 0;
    QDate lastDay;
};

// Type 4 events are taken for the book kind and type 5 for the tax kind. A non-zero lastEvent
// keeps only events whose ID is at most that value, and each event is filed under the fiscal year
// its calendar month falls in.
QMap<int, YearWrittenOff> writtenOffByYear(Database& firm, const WholeLifePlan& p)
{
    QVariantMap params{{QStringLiteral("id"), p.asset},
                       {QStringLiteral("typ"), p.kind == Kind::Book ? 4 : 5}};
    QString upTo;
    if (p.lastEvent != 0) {
        upTo = QStringLiteral(" AND ID <= :last");
        params.insert(QStringLiteral("last"), p.lastEvent);
    }
    const QList<Row> events =
        firm.rows(QStringLiteral("SELECT DATA1, KWOTA1 FROM %1 WHERE ID_SRODKA = :id AND TYP = "
                                 ":typ%2 ORDER BY ID")
                      .arg(tables::Events, upTo),
                  params);
    QMap<int, YearWrittenOff> years;
    for (const Row& e : events) {
        const QDate day = e.value(QStringLiteral("DATA1")).toDate();
        const int rok = ProjectedFiscalYear(p.fiscalYears, day.year(), day.month()).rok;
        YearWrittenOff& y = years[rok];
        y.total += e.num(QStringLiteral("KWOTA1"));
        y.lastMonth = std::max(y.lastMonth, monthIndex(day.year(), day.month()));
        y.lastDay = std::max(y.lastDay, day);
    }
    return years;
}

// Sums the plan months assigned to fiscal year `rokob` whose calendar month index is not past
// lastMonth.
long double plannedUpTo(const GlobalPlan& plan, int rokob, int lastMonth)
{
    long double total = 0;
    for (const GlobalPlanMonth& m : plan.months)
        if (m.rokob == rokob && monthIndex(m.rok, m.miesiac) <= lastMonth)
            total += m.kwota;
    return total;
}

std::string label(const WholeLifePlan& p)
{
    return QStringLiteral("asset %1 kind %2")
        .arg(p.asset)
        .arg(QLatin1Char(static_cast<char>(p.kind)))
        .toStdString();
}

// A plan with no months passes only when the value to depreciate rounds to 0 gr. Otherwise the
// months must add up to that value and the last month must leave 0 gr, and both faults can be
// reported together.
std::string planEndFaults(const WholeLifePlan& p)
{
    if (p.plan.months.isEmpty())
        return grosze(p.depreciable) == 0 ? std::string() : label(p) + ": the plan has no months\n";
    std::string out;
    long double sum = 0;
    for (const GlobalPlanMonth& m : p.plan.months)
        sum += m.kwota;
    if (grosze(sum) != grosze(p.depreciable))
        out += label(p) + ": the months total " + std::to_string(grosze(sum)) +
               " gr, the value to depreciate is " + std::to_string(grosze(p.depreciable)) + " gr\n";
    const GlobalPlanMonth& last = p.plan.months.last();
    if (grosze(last.kwotaDoUmorz) != 0)
        out += label(p) + ": the last month leaves " + std::to_string(grosze(last.kwotaDoUmorz)) +
               " gr\n";
    return out;
}

// The date the asset was liquidated or sold, invalid while it is in use.
QDate disposalDate(Database& firm, const WholeLifePlan& p)
{
    const QList<Row> disposals = firm.rows(
        QStringLiteral("SELECT DATA1 FROM %1 WHERE ID_SRODKA = :id AND TYP IN (:liquidation, "
                       ":sale) ORDER BY DATA1")
            .arg(tables::Events),
        {{QStringLiteral("id"), p.asset},
         {QStringLiteral("liquidation"), EventType::Liquidation},
         {QStringLiteral("sale"), EventType::Sale}});
    // When several disposal events exist, the earliest by DATA1 is used.
    return disposals.isEmpty() ? QDate() : disposals.first().date(QStringLiteral("DATA1"));
}

// A life ended by a liquidation or a sale: nothing is written off after the disposal, and its
// fiscal year is due up to the month before it (and the month itself when its write-off
// was made before the disposal), also when the year had no write-off at all.
std::string endAtDisposal(const WholeLifePlan& p, const QDate& disposed,
                          QMap<int, YearWrittenOff>& years)
{
    std::string out;
    const int month = monthIndex(disposed.year(), disposed.month());
    for (auto it = years.cbegin(); it != years.cend(); ++it)
        if (it->lastDay > disposed)
            out += label(p) + ": written off in fiscal year " + std::to_string(it.key()) +
                   " after its disposal on " + disposed.toString(Qt::ISODate).toStdString() + "\n";
    const int rok = ProjectedFiscalYear(p.fiscalYears, disposed.year(), disposed.month()).rok;
    YearWrittenOff& last = years[rok];
    // The disposal month itself counts only when that year's last write-off fell in that month on
    // or before the disposal day; otherwise the year is due up to the month before. For a sale on
    // 15-06, a write-off on 10-06 keeps June, while one on 31-05 stops at May. years[rok] creates
    // a zero-total entry when the year had no write-off.
    last.lastMonth =
        std::max(last.lastMonth == month && last.lastDay <= disposed ? month : 0, month - 1);
    // Years after the disposal's fiscal year are dropped; any write-offs in them were already
    // reported above.
    for (auto it = years.begin(); it != years.end();)
        it = it.key() > rok ? years.erase(it) : std::next(it);
    return out;
}

} // namespace

QList<WholeLifePlan> TakeWholeLifePlans(Database& firm, qint64 asset)
{
    const std::optional<Row> row = firm.firstRow(
        QStringLiteral("SELECT WART_ZAKT, KWOTABOB, ULGA, ODPISY_AKT, POD_WARTOSC_ZAKT, KWOTABOP, "
                       "POD_ULGA, POD_ODPISY_AKT FROM %1 WHERE ID = :id")
            .arg(tables::Assets),
        {{QStringLiteral("id"), asset}});
    // An unknown asset yields no plans.
    if (!row)
        return {};
    QList<WholeLifePlan> plans;
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        const bool book = kind == Kind::Book;
        const GlobalPlanInput input = *ReadGlobalPlanInput(firm, asset, kind);
        WholeLifePlan p;
        p.asset = asset;
        p.kind = kind;
        p.plan = ComputeGlobalPlan(input);
        // A revaluation raises the accumulated depreciation along with the value, and the
        // impairment write-downs lower what is left: neither part is written off month by
        // month.
        const double revalued =
            firm.scalar(QStringLiteral("SELECT COALESCE(SUM(%1 - %2), 0) FROM %3 WHERE "
                                       "ID_SRODKA = :id AND TYP = :revaluation")
                            .arg(book ? QStringLiteral("KWOTA3") : QStringLiteral("KWOTA9"),
                                 book ? QStringLiteral("KWOTA4") : QStringLiteral("KWOTA10"),
                                 tables::Events),
                        {{QStringLiteral("id"), asset},
                         {QStringLiteral("revaluation"), EventType::Revaluation}})
                .toDouble();
        // This is computed in long double from the asset's own columns, with the revaluation share
        // subtracted last.
        p.depreciable = static_cast<double>(
            static_cast<long double>(
                row->num(book ? QStringLiteral("WART_ZAKT") : QStringLiteral("POD_WARTOSC_ZAKT"))) -
            row->num(book ? QStringLiteral("KWOTABOB") : QStringLiteral("KWOTABOP")) -
            row->num(book ? QStringLiteral("ULGA") : QStringLiteral("POD_ULGA")) -
            row->num(book ? QStringLiteral("ODPISY_AKT") : QStringLiteral("POD_ODPISY_AKT")) -
            revalued);
        // The plan's fiscal calendar is kept, so writtenOffByYear files events under the same
        // years the plan uses.
        p.fiscalYears = input.fiscalYears;
        plans.append(p);
    }
    return plans;
}

// Returns the asset's highest event ID, used as the cutoff for plans taken before a replanning.
qint64 LatestEvent(Database& firm, qint64 asset)
{
    return firm
        .scalar(QStringLiteral("SELECT MAX(ID) FROM %1 WHERE ID_SRODKA = :id").arg(tables::Events),
                {{QStringLiteral("id"), asset}})
        .toLongLong();
}

std::string WriteOffsAgainstPlan(Database& firm, const WholeLifePlan& p)
{
    std::string out = planEndFaults(p);
    QMap<int, YearWrittenOff> years = writtenOffByYear(firm, p);
    // Disposal trimming happens before the comparison, so the last year compared is the disposal's
    // fiscal year.
    if (const QDate disposed = disposalDate(firm, p); disposed.isValid())
        out += endAtDisposal(p, disposed, years);
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        // A year the scenario went past is compared whole; the last one up to where it stopped.
        const int upTo = std::next(it) == years.cend() ? it->lastMonth : monthIndex(9999, 12);
        const long double planned = plannedUpTo(p.plan, it.key(), upTo);
        // Comparing whole grosze ignores floating-point differences smaller than one grosz.
        if (grosze(planned) != grosze(it->total))
            out += label(p) + ": fiscal year " + std::to_string(it.key()) + " planned " +
                   std::to_string(grosze(planned)) + " gr, written off " +
                   std::to_string(grosze(it->total)) + " gr\n";
    }
    return out;
}

} // namespace vorn::test
