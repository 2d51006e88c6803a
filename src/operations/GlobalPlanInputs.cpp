/*
 * Assembles the whole-life depreciation plan input for one asset and one kind from the asset's
 * register row, its events, its stored plan rows and the firm's fiscal years. The public readers
 * fetch these from the firm and pass them to GlobalPlanInputFromRows. That function takes
 * kind-specific asset columns, detects whether a plan was determined, groups the stored plan rows
 * into past years when one was, and gathers value changes and write-downs. ReadOpeningAdjustment
 * feeds the computed plan to OpeningAdjustment. Order matters throughout: the first plan event
 * wins and plan rows must arrive grouped by year.
 */
#include "operations/GlobalPlanInputs.h"

#include "common/Domain.h"
#include "operations/EventQueries.h"
#include "operations/PlanRows.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <algorithm>

namespace vorn {

namespace {

QString kwota(int n)
{
    // kwota(7), for example, gives the column name "KWOTA7".
    return QStringLiteral("KWOTA%1").arg(n);
}

bool isBook(Kind kind)
{
    return kind == Kind::Book;
}

int planType(Kind kind)
{
    return isBook(kind) ? EventType::BookPlan : EventType::TaxPlan;
}

int writeOffType(Kind kind)
{
    return isBook(kind) ? EventType::BookWriteOff : EventType::TaxWriteOff;
}

// Linear search giving the first row with that year, or nullptr; the pointer is into `table` and
// lives only as long as it does.
const FiscalYearRow* yearOf(const QList<FiscalYearRow>& table, int rok)
{
    for (const FiscalYearRow& row : table)
        if (row.rok == rok)
            return &row;
    return nullptr;
}

// The plan event of the year: the one its rows were made by, else the kind's plan event
// of that year.
const Row* planEventOf(const QList<Row>& events, Kind kind, int rok, qint64 madeBy)
{
    // The event that made the rows returns at once; otherwise the first event of that year in list
    // order is kept. A madeBy of 0 never matches, leaving only the year test.
    const Row* found = nullptr;
    for (const Row& e : events) {
        if (e.integer(QStringLiteral("TYP")) != planType(kind))
            continue;
        if (madeBy != 0 && e.integer(QStringLiteral("ID")) == madeBy)
            return &e;
        if (!found && e.integer(QStringLiteral("LONG3")) == rok)
            found = &e;
    }
    return found;
}

// Period of the kind's latest write-off dated in the year (at least 1), 0 without one.
int lastWriteOffPeriod(const QList<Row>& events, Kind kind, const FiscalYearRow& row)
{
    const FiscalYearContext c = FiscalYearContext::fromRow(row);
    QDate latest;
    for (const Row& e : events) {
        const QDate d = e.date(QStringLiteral("DATA1"));
        if (e.integer(QStringLiteral("TYP")) == writeOffType(kind) && d.isValid() &&
            c.StartDate <= d && d <= c.EndDate && (!latest.isValid() || d > latest))
            latest = d;
    }
    // The period is raised to at least 1, so any write-off found is told apart from the 0 that
    // means none.
    return latest.isValid() ? std::max(c.periodOf(latest), 1) : 0;
}

StoredPlanYear plannedYear(const QList<Row>& events, Kind kind, const FiscalYearRow& fy,
                           const QList<Row>& rows)
{
    StoredPlanYear year;
    year.rok = fy.rok;
    year.lastWriteOffPeriod = lastWriteOffPeriod(events, kind, fy);
    // storedPast passes only non-empty groups, so rows.first() exists; its ID_WYDARZENIE names the
    // event that made the year's rows.
    const qint64 madeBy = rows.first().integer(QStringLiteral("ID_WYDARZENIE"));
    if (const Row* e = planEventOf(events, kind, fy.rok, madeBy)) {
        // Without a matching plan event, method, rate and coefficient keep their StoredPlanYear
        // defaults.
        year.method = int(e->num(kwota(7)));
        year.rate = e->num(kwota(1));
        year.coefficient = e->num(kwota(2));
    }
    for (const Row& r : rows)
        year.rows.append({int(r.integer(QStringLiteral("MIESIAC"))), r.num(QStringLiteral("KWOTA")),
                          r.chr(QStringLiteral("UMORZENIE")).toLatin1()});
    return year;
}

QList<StoredPlanYear> storedPast(const QList<Row>& events, const QList<Row>& planRows,
                                 const QList<FiscalYearRow>& fiscalYears, Kind kind)
{
    QList<StoredPlanYear> past;
    qsizetype i = 0;
    // A year's rows must be contiguous, since a year split into two runs gives two entries. A run
    // whose year is not in the fiscal table is dropped.
    while (i < planRows.size()) {
        const int rok = int(planRows[i].integer(QStringLiteral("ROK")));
        QList<Row> rows;
        for (; i < planRows.size() && planRows[i].integer(QStringLiteral("ROK")) == rok; ++i)
            rows.append(planRows[i]);
        if (const FiscalYearRow* fy = yearOf(fiscalYears, rok))
            past.append(plannedYear(events, kind, *fy, rows));
    }
    return past;
}

void readValueEvents(GlobalPlanInput& in, const QList<Row>& events, Kind kind)
{
    for (const Row& e : events) {
        const int type = int(e.integer(QStringLiteral("TYP")));
        if (type == EventType::Revaluation || type == EventType::InitialValueChange) {
            // For the tax kind an event with a null KWOTA7 is skipped; the book kind takes every
            // such event.
            if (!isBook(kind) && e.isNull(kwota(7)))
                continue;
            // The book kind reads KWOTA20 and KWOTA3, the tax kind KWOTA19 and KWOTA10;
            // write-downs read KWOTA1 and KWOTA5 for book, KWOTA13 and KWOTA17 for tax.
            in.valueChanges.push_back(
                {type, e.date(QStringLiteral("DATA1")), e.date(QStringLiteral("DATA2")),
                 e.num(kwota(isBook(kind) ? 20 : 19)), e.num(kwota(isBook(kind) ? 3 : 10))});
        } else if (type == EventType::WriteDown || type == EventType::WriteDownReversal) {
            in.writeDowns.push_back({type, e.date(QStringLiteral("DATA1")),
                                     e.num(kwota(isBook(kind) ? 1 : 13)),
                                     e.num(kwota(isBook(kind) ? 5 : 17))});
        }
    }
}

} // namespace

GlobalPlanInput GlobalPlanInputFromRows(const Row& asset, const QList<Row>& events,
                                        const QList<Row>& planRows,
                                        const QList<FiscalYearRow>& fiscalYears, Kind kind)
{
    GlobalPlanInput in;
    in.parameters = KindParameters::fromRow(asset, kind);
    in.openingBalance =
        asset.num(isBook(kind) ? QStringLiteral("KWOTABOB") : QStringLiteral("KWOTABOP"));
    in.relief = asset.num(isBook(kind) ? QStringLiteral("ULGA") : QStringLiteral("POD_ULGA"));
    in.fiscalYears = fiscalYears;
    // Only the first event of the kind's plan type is used here: it sets planDetermined and gives
    // its KWOTA13 as the first year's net value.
    for (const Row& e : events) {
        if (e.integer(QStringLiteral("TYP")) == planType(kind)) {
            in.planDetermined = true;
            in.firstYearNet = e.num(kwota(13));
            break;
        }
    }
    // Without a plan event the stored plan rows are ignored and `past` stays empty.
    if (in.planDetermined)
        in.past = storedPast(events, planRows, fiscalYears, kind);
    readValueEvents(in, events, kind);
    return in;
}

std::optional<GlobalPlanInput> ReadGlobalPlanInput(Database& firm, qint64 asset, Kind kind)
{
    const auto row =
        firm.firstRow(QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::Assets),
                      {{QStringLiteral("id"), asset}}, FindTable(tables::Assets));
    if (!row)
        return std::nullopt;
    // The register row is handed to the overload below, which reads the asset's history by its ID.
    return ReadGlobalPlanInput(firm, *row, kind);
}

GlobalPlanInput ReadGlobalPlanInput(Database& firm, const Row& asset, Kind kind)
{
    const qint64 id = asset.integer(QStringLiteral("ID"));
    // The input expects events in identifier order and plan rows in period order, as the header
    // states; AssetEventRows and StoredPlanRows supply them.
    return GlobalPlanInputFromRows(asset, AssetEventRows(firm, id), StoredPlanRows(firm, id, kind),
                                   FirmFiscalYears(firm).fiscalYears(), kind);
}

double ReadOpeningAdjustment(Database& firm, qint64 asset, Kind kind, int rokob, const QDate& date)
{
    const std::optional<GlobalPlanInput> in = ReadGlobalPlanInput(firm, asset, kind);
    // An asset not in the register gives 0.0 instead of a computed adjustment.
    return in ? OpeningAdjustment(ComputeGlobalPlan(*in), rokob, date) : 0.0;
}

} // namespace vorn
